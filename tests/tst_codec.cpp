#include "codec.h"

#include <QTest>

#include <optional>

using namespace kelmora::settings;

Q_DECLARE_METATYPE(std::optional<std::int32_t>)

namespace
{
constexpr std::uint8_t Untouched = 0xAA; // what each output byte holds before a split
}

class TestCodec : public QObject
{
    Q_OBJECT

private slots:
    void composeValue_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("middle");
        QTest::addColumn<int>("high");
        QTest::addColumn<std::optional<std::int32_t>>("expected");

        auto row = [](const char* name, int l, int m, int h, std::optional<std::int32_t> e) {
            QTest::newRow(name) << l << m << h << e;
        };
        row("1024", 0, 4, 0, 1024);
        row("800", 32, 3, 0, 800);
        row("65535", 255, 255, 0, 65535);
        row("single byte", 7, 0, 0, 7);
        row("three full bytes", 255, 255, 255, 16777215);
        row("middle step overflows", 0, 8388608, 0, std::nullopt);
        row("high step overflows", 0, 0, 32768, std::nullopt);
        row("final sum overflows", 0, 0x7FFF, 32767, std::nullopt);
        row("largest that fits", 65535, 0, 32767, 2147483647);
        row("negative inputs add up", -1, -1, 0, -257);
    }
    void composeValue()
    {
        QFETCH(int, low);
        QFETCH(int, middle);
        QFETCH(int, high);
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

        const int u = Untouched;
        auto row = [](const char* name, std::int32_t v, bool ok, QList<int> b) {
            QTest::newRow(name) << v << ok << b;
        };
        row("1024", 1024, true, {0, 4, 0});
        row("768", 768, true, {0, 3, 0});
        row("300", 300, true, {44, 1, 0});
        row("65536", 65536, true, {0, 0, 1});
        row("70000", 70000, true, {112, 17, 1});
        row("16777216 drops bit 24", 16777216, true, {0, 0, 0});
        row("16777217", 16777217, true, {1, 0, 0});
        row("int max", 2147483647, true, {255, 255, 255});
        row("zero", 0, true, {0, 0, 0});
        row("-1 fails at once", -1, false, {u, u, u});
        row("-300 fails at once", -300, false, {u, u, u});
        row("-256 stores low", -256, false, {0, u, u});
        row("-65536 stores low and middle", -65536, false, {0, 0, u});
        row("-16777216", -16777216, true, {0, 0, 0});
        row("int min", -2147483647 - 1, true, {0, 0, 0});
    }
    void splitValue()
    {
        QFETCH(std::int32_t, value);
        QFETCH(bool, ok);
        QFETCH(QList<int>, bytes);
        std::uint8_t low = Untouched, middle = Untouched, high = Untouched;
        QCOMPARE(SplitValue(value, low, middle, high), ok);
        QCOMPARE((QList<int>{low, middle, high}), bytes);
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<std::int32_t>>("expected");

        auto row = [](const char* text, std::optional<std::int32_t> e) {
            QTest::newRow(text) << QString::fromUtf8(text) << e;
        };
        row("", 0);
        row("abc", 0);
        row("12abc", 12);
        row(" 1 0\t2 4\n ", 1024);
        row("1,5", 1);
        row("1.5", 2);
        row("2.5", 2);
        row("3.5", 4);
        row("0.5", 0);
        row("-0.5", 0);
        row("-0.6", -1);
        row("-2.5", -2);
        row("-0", 0);
        row("+42", 42);
        row("-", 0);
        row("+", 0);
        row(".", 0);
        row(".6", 1);
        row("7.", 7);
        row("1.2.3", 1);
        row("1e3", 1000);
        row("1E3", 1000);
        row("1e+2", 100);
        row("25e-1", 2);
        row("1e", 1);
        row("1e+", 1);
        row("1 e 3", 1000);
        row("1d3", 1);
        row("0x1F", 0);
        row("010", 10);
        row("- 5", -5);
        row("--5", 0);
        row("2147483647", 2147483647);
        row("-2147483648", -2147483647 - 1);
        row("2147483647.4", 2147483647);
        row("2147483647.5", std::nullopt);
        row("2147483648", std::nullopt);
        row("-2147483649", std::nullopt);
        row("99999999999", std::nullopt);
        row("1e400", std::nullopt);
        row("-1e400", std::nullopt);
        row("1e-400", 0);
        row("0e999999999999999999999", 0);
        row("0.000000000000000000000000000000000000000001e-400", 0);
        row("１２", 0); // full-width digits are not digits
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
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("1024") << 1024 << "1024";
        QTest::newRow("negative") << -5 << "-5";
        QTest::newRow("int min") << (-2147483647 - 1) << "-2147483648";
    }
    void decimalText()
    {
        QFETCH(std::int32_t, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(DecimalText(value)), text);
        QCOMPARE(ReadNumber(DecimalText(value)), std::optional<std::int32_t>(value));
    }
};

QTEST_APPLESS_MAIN(TestCodec)
#include "tst_codec.moc"
