// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "settings/codec.h"
#include "tests/codec_cases.h"

#include <QTest>

#include <optional>

using namespace kelmora::settings;
namespace cases = kelmora::codec_cases;

// Checks how numbers are composed from bytes, split into bytes, read from text and written as
// text, with rows taken from the tables in codec_cases.h. Qt Test runs a _data slot first and then
// its partner once per row, and QFETCH finds a column by its name, so names and types must match
// in both. Registering the optional as a metatype lets a row expect "no value" as a result
// distinct from 0.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)

class TestCodec : public QObject
{
    Q_OBJECT

private slots:
    void composeValue_data()
    {
        QTest::addColumn<std::int32_t>("low");
        QTest::addColumn<std::int32_t>("middle");
        QTest::addColumn<std::int32_t>("high");
        QTest::addColumn<std::optional<std::int32_t>>("expected");
        for (const auto& c : cases::composeCases) {
            QTest::newRow(c.name) << c.low << c.middle << c.high << c.expected;
        }
    }
    void composeValue()
    {
        QFETCH(std::int32_t, low);
        QFETCH(std::int32_t, middle);
        QFETCH(std::int32_t, high);
        QFETCH(std::optional<std::int32_t>, expected);
        QCOMPARE(ComposeValue(low, middle, high), expected);
    }

    // A failed split keeps what the steps before the failing one stored, so
    // every output starts out as a marker that no step writes.
    void splitValue_data()
    {
        QTest::addColumn<std::int32_t>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<int>>("bytes"); // low, middle, high after the call
        for (const auto& c : cases::splitCases) {
            QTest::newRow(c.name) << c.value << c.ok
                                  << QList<int>{c.bytes[0], c.bytes[1], c.bytes[2]};
        }
    }
    void splitValue()
    {
        QFETCH(std::int32_t, value);
        QFETCH(bool, ok);
        QFETCH(QList<int>, bytes);
        std::uint8_t low = cases::untouched, middle = cases::untouched, high = cases::untouched;
        QCOMPARE(SplitValue(value, low, middle, high), ok);
        // The outer parentheses keep the preprocessor from taking the commas in the braces as
        // separators between QCOMPARE's arguments.
        QCOMPARE((QList<int>{low, middle, high}), bytes);
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int32_t>>("expected");
        for (const auto& c : cases::readCases) {
            // The text is also the row's name. It goes through QString and back, so it must be
            // valid UTF-8 to reach ReadNumber unchanged.
            QTest::newRow(c.text) << QString::fromUtf8(c.text) << c.expected;
        }
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<std::int32_t>, expected);
        QCOMPARE(ReadNumber(text.toStdString()), expected);
    }

    void decimalText_data()
    {
        QTest::addColumn<std::int32_t>("value");
        QTest::addColumn<QString>("text");
        for (const auto& c : cases::decimalCases) {
            QTest::newRow(c.name) << c.value
                                  << QString::fromUtf8(c.text.data(),
                                                       static_cast<qsizetype>(c.text.size()));
        }
    }
    void decimalText()
    {
        QFETCH(std::int32_t, value);
        QFETCH(QString, text);
        // The full qualification is needed: inside this class the plain name finds the slot, which
        // takes no argument, and not the function under test.
        QCOMPARE(QString::fromStdString(kelmora::settings::decimalText(value)), text);
        QCOMPARE(ReadNumber(kelmora::settings::decimalText(value)),
                 std::optional<std::int32_t>(value));
    }
};

QTEST_APPLESS_MAIN(TestCodec)
#include "tst_codec.moc"
