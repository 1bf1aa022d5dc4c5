// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The bundled font has every character the program shows: its own texts as lupdate finds them in
// editor/ at build time, the captions of a real window, Qt's Chinese texts of the dialogs the
// program opens, and what the Chinese locale writes into the open dialog's columns, with the names
// of every time zone as the Qt the suite runs with writes them.
#include "assets/zonetexts.h"
#include "editor/appearance.h"
#include "editor/money.h"
#include "editor/texts.h"
#include "tests/captions.h"
#include "tests/scriptedplatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QRawFont>
#include <QTest>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace
{

// Where a text comes from, and the text.
using Shown = std::pair<QString, QString>;
using ShownList = QList<Shown>;

struct Message {
    QString context;
    QString source;
    QStringList shown; // the translations, or the source where there is none
};

// Every message of a Qt Linguist .ts file.
QList<Message> readTs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    QList<Message> out;
    QString context;
    QXmlStreamReader xml(&file);
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement()) {
            continue;
        }
        const auto tag = xml.name();
        if (tag == u"TS" || tag == u"context") {
            continue; // descend
        }
        if (tag == u"name") {
            context = xml.readElementText();
        } else if (tag == u"message") {
            Message m{context, {}, {}};
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    m.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    // Either the text itself or one <numerusform> per plural form.
                    QString text;
                    while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
                        if (xml.isCharacters()) {
                            text += xml.text();
                        } else if (xml.isStartElement()) {
                            m.shown << xml.readElementText();
                        }
                    }
                    m.shown << text;
                    m.shown.removeIf([](const QString& t) { return t.trimmed().isEmpty(); });
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (m.shown.isEmpty()) {
                m.shown << m.source;
            }
            out << m;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    }
    return out;
}

bool containsText(const ShownList& list, const QString& text)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const Shown& s) { return s.second == text; });
}

} // namespace

class TestFontCoverage : public QObject
{
    Q_OBJECT

    QRawFont font_;

    // The program's texts: lupdate's output over editor/, made when the test was built.
    static ShownList programTexts()
    {
        ShownList out;
        for (const Message& m : readTs(QStringLiteral(KELMORA_PROGRAM_TS))) {
            for (const QString& s : m.shown) {
                out.append({m.context, s});
            }
        }
        return out;
    }

    // Qt's translations of the contexts listed in assets/qt-texts.txt; every entry of the list
    // must still be translated, so a renamed context is noticed.
    static ShownList qtTexts(QStringList& unmatched)
    {
        QFile listFile(QStringLiteral(KELMORA_QT_TEXTS_LIST));
        if (!listFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qFatal("cannot read %s", qPrintable(listFile.fileName()));
        }
        QHash<QString, QSet<QString>> wanted; // empty set: the whole context
        for (const QByteArray& raw : listFile.readAll().split('\n')) {
            const QStringList words =
                QString::fromUtf8(raw).section(u'#', 0, 0).split(u' ', Qt::SkipEmptyParts);
            if (words.size() == 1) {
                wanted[words[0]];
            } else if (words.size() == 2) {
                wanted[words[0]].insert(words[1]);
            }
        }
        QSet<QString> matched;
        ShownList out;
        for (const Message& m : readTs(QStringLiteral(KELMORA_QT_TS))) {
            const auto it = wanted.constFind(m.context);
            if (it == wanted.cend() || (!it->isEmpty() && !it->contains(m.source))) {
                continue;
            }
            matched << m.context << m.context + u' ' + m.source;
            for (const QString& s : m.shown) {
                out.append({m.context + u'/' + m.source, s});
            }
        }
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            if (it->isEmpty() && !matched.contains(it.key())) {
                unmatched << it.key();
            }
            for (const QString& source : *it) {
                if (!matched.contains(it.key() + u' ' + source)) {
                    unmatched << it.key() + u' ' + source;
                }
            }
        }
        return out;
    }

    // What QLocale writes in the open dialog's date and size columns, the zones' names aside.
    static ShownList localeTexts()
    {
        const QLocale zh(QLocale::Chinese, QLocale::China);
        ShownList out;
        for (int month = 1; month <= 12; ++month) {
            for (auto format : {QLocale::LongFormat, QLocale::ShortFormat}) {
                out.append({QStringLiteral("month name"), zh.monthName(month, format)});
                const QDateTime when(QDate(2024, month, month + 10), QTime(month + 8, 5),
                                     QTimeZone::utc());
                out.append({QStringLiteral("date"), zh.toString(when, format)});
            }
        }
        for (int day = 1; day <= 7; ++day) {
            out.append({QStringLiteral("day name"), zh.dayName(day, QLocale::LongFormat)});
            out.append({QStringLiteral("day name"), zh.dayName(day, QLocale::ShortFormat)});
        }
        out.append({QStringLiteral("time of day"), zh.amText()});
        out.append({QStringLiteral("time of day"), zh.pmText()});
        for (qint64 size :
             {qint64{1}, qint64{900}, qint64{5'000}, qint64{7'000'000}, qint64{8'000'000'000}}) {
            out.append({QStringLiteral("file size"), zh.formattedDataSize(size)});
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        applyAppearance(*qApp); // the font and Qt's Chinese texts, as the program has them
        QFile file(QStringLiteral(":/assets/fonts/KelmoraUI.otf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        font_.loadFromData(file.readAll(), 12, QFont::PreferDefaultHinting);
        QVERIFY(font_.isValid());
        QCOMPARE(font_.familyName(), QStringLiteral("Noto Sans Mono CJK SC"));
    }

    // The sources of the texts below do find what they should.
    void sourcesAreRead()
    {
        const ShownList program = programTexts();
        QVERIFY2(containsText(program, texts::caution), "texts.h is not in lupdate's output");
        QVERIFY2(containsText(program, QStringLiteral("VBlank   (不建议开启)")),
                 "the form is not in lupdate's output");
        QStringList unmatched;
        QVERIFY(!qtTexts(unmatched).isEmpty());
        QVERIFY2(unmatched.isEmpty(),
                 qPrintable(QStringLiteral("not translated in Qt's Chinese texts: ") +
                            unmatched.join(u", ")));
        // The zones come from the system's time-zone data (tzdata), which the check needs.
        const QList<QByteArray> zones = QTimeZone::availableTimeZoneIds();
        QVERIFY2(zones.contains("Europe/Berlin") && zones.contains("Australia/Sydney"),
                 "Qt knows no time zones: install tzdata");
    }

    void everyCharacterIsInTheFont_data()
    {
        QTest::addColumn<ShownList>("shown");

        QTest::newRow("program texts") << programTexts();

        ScriptedPlatform platform;
        Money window(platform);
        ShownList captions{{QStringLiteral("window title"), window.windowTitle()}};
        for (const QWidget* w : window.findChildren<QWidget*>()) {
            captions.append({w->objectName(), captionOf(w)});
            captions.append({w->objectName() + QStringLiteral(" tool tip"), w->toolTip()});
        }
        QTest::newRow("window captions") << captions;

        QStringList unmatched;
        QTest::newRow("Qt's dialog texts") << qtTexts(unmatched);
        QTest::newRow("dates and sizes") << localeTexts();
        QTest::newRow("time zones") << zonetexts::all();
    }

    void everyCharacterIsInTheFont()
    {
        QFETCH(ShownList, shown);
        QVERIFY(!shown.isEmpty());
        // Each missing character once, with the first text that shows it.
        QMap<char32_t, QString> missing;
        for (const auto& [origin, text] : shown) {
            for (const char32_t c : text.toUcs4()) {
                if (zonetexts::drawn(c) && !font_.supportsCharacter(c) && !missing.contains(c)) {
                    missing.insert(
                        c, QStringLiteral("'%1' U+%2 in %3 \"%4\"")
                               .arg(QString::fromUcs4(&c, 1),
                                    QString::number(c, 16).toUpper().rightJustified(4, u'0'),
                                    origin, text));
                }
            }
        }
        QVERIFY2(
            missing.isEmpty(),
            qPrintable(QStringLiteral("not in the bundled font (rerun assets/make-assets.sh):\n") +
                       QStringList(missing.values()).join(u'\n')));
    }
};

QTEST_MAIN(TestFontCoverage)
#include "tst_fontcoverage.moc"
