// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The side bar's labels written from the parts a place was found by: names as
// they show, the label of each kind of place, their order, and labels that
// would read alike told apart.
#include "places/placelabels.h"

#include <QDir>
#include <QTest>

using namespace kelmora::places;

namespace
{

// label|path a line each, separators as written here.
QStringList shown(const QList<Place>& places)
{
    QStringList lines;
    for (const Place& place : places) {
        // Only the label goes through fromNativeSeparators, because a label can hold a whole path
        // written with the system's own separators. The path is compared just as it was given.
        lines << QDir::fromNativeSeparators(place.label) + u'|' + place.path;
    }
    return lines;
}

} // namespace

// Lets a list of found places be a column of the test data, stored by addColumn and taken back by
// QFETCH under the same type.
Q_DECLARE_METATYPE(QList<FoundPlace>)

class TestPlaceLabels : public QObject
{
    Q_OBJECT

private slots:
    void visibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("Half-Life 2") << QStringLiteral("Half-Life 2");
        // U+202E makes the text after it display from right to left, so this name would look like
        // "evilexe.jpg". With the control dropped, the letters show in their stored order and the
        // real ending is seen.
        QTest::newRow("override hides an ending")
            << QStringLiteral("evil\u202Egpj.exe") << QStringLiteral("evilgpj.exe");
        QTest::newRow("every direction control")
            << QStringLiteral(
                   "\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069h\u200Ei\u200Fj"
                   "\u061Ck")
            << QStringLiteral("abcdefghijk");
        // These vanish without leaving a blank or a mark, so the letters around them close up.
        QTest::newRow("zero-width")
            << QStringLiteral("a\u200Bb\u200Dc\uFEFFd\u2060e") << QStringLiteral("abcde");
        // A control character is replaced, not dropped, one U+FFFD for each. The line feed counts
        // as a control here and not as a blank to collapse.
        QTest::newRow("controls shown")
            << QStringLiteral("a\u0007b\nc") << QStringLiteral("a\uFFFDb\uFFFDc");
        // The ideographic space U+3000 and the no-break space U+00A0 count as blanks too. The run
        // of three in the middle becomes one plain space, and blanks at both ends go.
        QTest::newRow("blanks collapsed")
            << QStringLiteral("  a \u3000 b\u00A0") << QStringLiteral("a b");
        // When nothing would be left to see, the code points are listed instead, so a label never
        // comes out empty. U+3164 is a letter by its Unicode category but draws as a blank.
        QTest::newRow("nothing visible")
            << QStringLiteral("\u200B\u3164") << QStringLiteral("[U+200B U+3164]");
        QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("[U+0020 U+0020]");
    }
    void visibleNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(visibleName(name), shown);
    }

    void markedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("/a b/c") << QStringLiteral("/a b/c");
        // Unlike visibleName, markedPath writes the code point where the character stood, so paths
        // that differ only in such a character still read differently.
        QTest::newRow("invisible and direction characters")
            << QStringLiteral("/g\u200B/e\u202Ex") << QStringLiteral("/g[U+200B]/e[U+202E]x");
        // Controls get their code points here as well, not the U+FFFD that visibleName puts in.
        QTest::newRow("controls") << QStringLiteral("/a\nb\u0007")
                                  << QStringLiteral("/a[U+000A]b[U+0007]");
    }
    void markedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(QDir::fromNativeSeparators(markedPath(path)), shown);
    }

    void labelsPlaces_data()
    {
        QTest::addColumn<QList<FoundPlace>>("found");
        QTest::addColumn<QStringList>("expected"); // label|path

        QTest::newRow("nothing") << QList<FoundPlace>{} << QStringList{};

        // A place without a group is a game folder, labelled by its name or, lacking one, by its
        // id ("alpha"). A prefix reads "Proton: Some Game" with a name and "Proton 8" without.
        // Zeta was found first but sorts after alpha, while the prefixes keep their found order.
        QTest::newRow("each kind")
            << QList<FoundPlace>{{.path = "/s/common/Zeta",
                                  .name = "Zeta",
                                  .id = "Zeta",
                                  .where = "/s"},
                                 {.path = "/g/alpha", .id = "alpha", .where = "/g"},
                                 {.path = "/s/compatdata/7/pfx/drive_c",
                                  .group = "Proton",
                                  .name = "Some Game",
                                  .id = "7",
                                  .where = "/s"},
                                 {.path = "/s/compatdata/8/pfx/drive_c",
                                  .group = "Proton",
                                  .id = "8",
                                  .where = "/s"},
                                 {.path = "/h/.wine/drive_c",
                                  .group = "Wine",
                                  .id = ".wine",
                                  .where = "/h"}}
            << QStringList{"alpha|/g/alpha", "Zeta|/s/common/Zeta",
                           "Proton: Some Game|/s/compatdata/7/pfx/drive_c",
                           "Proton 8|/s/compatdata/8/pfx/drive_c", "Wine .wine|/h/.wine/drive_c"};

        // The last place has a name, though an invisible one, so it keeps the form with the colon
        // and shows the code point. It does not fall back to its id 9.
        QTest::newRow("names and ids as they show")
            << QList<FoundPlace>{{.path = "/g/1",
                                  .name = "evil\u202Egpj.exe",
                                  .id = "1",
                                  .where = "/g"},
                                 {.path = "/p/x/drive_c",
                                  .group = "Lutris",
                                  .id = "a\u200Bb",
                                  .where = "/p"},
                                 {.path = "/p/y/drive_c",
                                  .group = "Proton",
                                  .name = "\u200B",
                                  .id = "9",
                                  .where = "/p"}}
            << QStringList{"evilgpj.exe|/g/1", "Lutris ab|/p/x/drive_c",
                           "Proton: [U+200B]|/p/y/drive_c"};

        // Game folders by label, case aside and in found order among equals,
        // wherever they were found among the prefixes.
        QTest::newRow("game folders first, by label")
            << QList<FoundPlace>{{.path = "/p/z", .group = "Wine", .id = "z", .where = "/p"},
                                 {.path = "/g/b", .name = "beta", .where = "/g"},
                                 {.path = "/p/a", .group = "Wine", .id = "a", .where = "/p"},
                                 {.path = "/g/a", .name = "Alpha", .where = "/g"},
                                 {.path = "/g/c", .name = "gamma", .where = "/g"}}
            << QStringList{"Alpha|/g/a", "beta|/g/b", "gamma|/g/c", "Wine z|/p/z", "Wine a|/p/a"};

        // Both labels of an alike pair get the last folder of where, and the trailing slash of
        // "/mnt/lib2/" does not make that empty. "Game" and "GAME" match but keep their spelling
        // and found order. "Other" lies in /games too and stays plain, as no label is like it.
        QTest::newRow("alike, case aside: the folder they lie in")
            << QList<FoundPlace>{{.path = "/l1/c/70",
                                  .group = "Proton",
                                  .id = "70",
                                  .where = "/mnt/lib1"},
                                 {.path = "/l2/c/70",
                                  .group = "Proton",
                                  .id = "70",
                                  .where = "/mnt/lib2/"},
                                 {.path = "/g/x", .name = "Game", .where = "/games"},
                                 {.path = "/h/x", .name = "GAME", .where = "/home"},
                                 {.path = "/o/x", .name = "Other", .where = "/games"}}
            << QStringList{"Game (games)|/g/x", "GAME (home)|/h/x", "Other|/o/x",
                           "Proton 70 (lib1)|/l1/c/70", "Proton 70 (lib2)|/l2/c/70"};

        // All three begin as "Wine g". Their folders give x, x and y, so only the third is settled
        // by "(y)", and the first two take their whole paths instead. The label marks U+200B,
        // while the path beside it keeps the raw character and still leads to the folder.
        QTest::newRow("alike in their folders too: the path, marked")
            << QList<FoundPlace>{{.path = "/a/x/g/drive_c",
                                  .group = "Wine",
                                  .id = "g",
                                  .where = "/a/x"},
                                 {.path = "/b/x/g\u200B/drive_c",
                                  .group = "Wine",
                                  .id = "g",
                                  .where = "/b/x"},
                                 {.path = "/c/y/g/drive_c",
                                  .group = "Wine",
                                  .id = "g",
                                  .where = "/c/y"}}
            << QStringList{"Wine g (/a/x/g/drive_c)|/a/x/g/drive_c",
                           "Wine g (/b/x/g[U+200B]/drive_c)|/b/x/g\u200B/drive_c",
                           "Wine g (y)|/c/y/g/drive_c"};
    }
    void labelsPlaces()
    {
        QFETCH(QList<FoundPlace>, found);
        QFETCH(QStringList, expected);
        // The lists are compared in order, so a row fails on a wrong position as well as on a
        // wrong label.
        QCOMPARE(shown(labelledPlaces(found)), expected);
    }
};

QTEST_GUILESS_MAIN(TestPlaceLabels)
#include "tst_placelabels.moc"
