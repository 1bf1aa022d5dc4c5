// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Side-bar places found in fake homes built on disk, and the Steam library
// list read from the text of its file.
#include "gameplaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <utility>

namespace
{

// A folder tree under a scratch root; @ROOT@ in file texts, links and the
// environment stands for the root's path. The home is always <root>/home.
struct Tree {
    QStringList dirs;
    QList<std::pair<QString, QByteArray>> files;
    QList<std::pair<QString, QString>> links; // link, target
    QStringList pipes;
    QStringList env; // NAME=value
};

QByteArray libraryList(const QStringList& libraries)
{
    QByteArray vdf = "\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"-1\"\n";
    for (qsizetype i = 0; i < libraries.size(); ++i)
        vdf += "\t\"" + QByteArray::number(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
               libraries[i].toUtf8() + "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n" +
               "\t\t\t\"228980\"\t\t\"1234\"\n\t\t}\n\t}\n";
    return vdf + "}\n";
}

// Library-list text written with ' for ", to keep the rows readable.
QByteArray vdfText(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

const QString steam = QStringLiteral("home/.local/share/Steam");

QString proton(const QString& library, const char* app)
{
    return library + QLatin1String("/steamapps/compatdata/") + QLatin1String(app) +
           QLatin1String("/pfx/drive_c");
}

} // namespace

Q_DECLARE_METATYPE(Tree)

class TestGamePlaces : public QObject
{
    Q_OBJECT

private slots:
    void findsPlaces_data()
    {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QStringList>("expected"); // label|path under the root

        const QString vdf = steam + QLatin1String("/steamapps/libraryfolders.vdf");

        QTest::newRow("nothing but the home") << Tree{{"home"}, {}, {}, {}, {}} << QStringList{};

        QTest::newRow("plain ~/.wine") << Tree{{"home/.wine/drive_c"}, {}, {}, {}, {}}
                                       << QStringList{"Wine .wine|home/.wine/drive_c"};

        QTest::newRow("WINEPREFIX before ~/.wine; a prefix without drive_c left out")
            << Tree{{"home/.wine/drive_c", "pfx/game/drive_c", "pfx/empty"},
                    {},
                    {},
                    {},
                    {"WINEPREFIX=@ROOT@/pfx/game/"}}
            << QStringList{"Wine game|pfx/game/drive_c", "Wine .wine|home/.wine/drive_c"};

        QTest::newRow("relative WINEPREFIX ignored")
            << Tree{{"home/.wine/drive_c", "home/pfx/drive_c"}, {}, {}, {}, {"WINEPREFIX=pfx"}}
            << QStringList{"Wine .wine|home/.wine/drive_c"};

        // ~/.steam/steam is a separate root here and names the second library
        // too; only the second library's own list is absent.
        QTest::newRow("two Steam libraries, three Proton prefixes")
            << Tree{{proton(steam, "1234560"), proton(steam, "70"),
                     steam + "/steamapps/compatdata/99", proton("mnt/lib2", "500"),
                     "home/.steam/steam/steamapps"},
                    {{vdf, libraryList({"@ROOT@/" + steam, "@ROOT@/mnt/lib2"})},
                     {"home/.steam/steam/steamapps/libraryfolders.vdf",
                      libraryList({"@ROOT@/mnt/lib2/"})}},
                    {},
                    {},
                    {}}
            << QStringList{"Proton 500|" + proton("mnt/lib2", "500"),
                           "Proton 70|" + proton(steam, "70"),
                           "Proton 1234560|" + proton(steam, "1234560")};

        QTest::newRow("symlinked Steam root listed once")
            << Tree{{proton(steam, "7")},
                    {{vdf, libraryList({"@ROOT@/home/.steam/steam"})}},
                    {{"home/.steam/steam", "@ROOT@/" + steam}},
                    {},
                    {}}
            << QStringList{"Proton 7|" + proton(steam, "7")};

        QTest::newRow("broken list, list that is a pipe")
            << Tree{{proton(steam, "7"), proton("mnt/lib2", "500")},
                    {{vdf, "}{ \"path\" \"@ROOT@/mnt/lib2\""}},
                    {},
                    {steam + "/config/libraryfolders.vdf"},
                    {}}
            << QStringList{"Proton 7|" + proton(steam, "7")};

        QByteArray huge = libraryList({"@ROOT@/mnt/lib2"});
        huge += "// " + QByteArray(1024 * 1024, 'x') + "\n";
        QTest::newRow("list over 1 MiB ignored")
            << Tree{{proton(steam, "7"), proton("mnt/lib2", "500")}, {{vdf, huge}}, {}, {}, {}}
            << QStringList{"Proton 7|" + proton(steam, "7")};

        QTest::newRow("Lutris and Bottles")
            << Tree{{"home/Games/witcher/drive_c", "home/Games/notes", "mnt/lutris/foo/drive_c",
                     "conf/lutris/games", "home/.local/share/bottles/bottles/Office/drive_c",
                     "home/.var/app/com.usebottles.bottles/data/bottles/bottles/Gaming/drive_c"},
                    {{"conf/lutris/games/foo-1700000000.yml",
                      "game:\n  exe: foo.exe\n  prefix: '@ROOT@/mnt/lutris/foo'\nwine: {}\n"},
                     {"home/.config/lutris/games/witcher-1.yml",
                      "game:\n  prefix: ~/Games/witcher\n"},
                     {"home/.config/lutris/games/native-2.yml", "game:\n  exe: /usr/bin/true\n"}},
                    {},
                    {},
                    {"XDG_CONFIG_HOME=@ROOT@/conf"}}
            << QStringList{"Lutris witcher|home/Games/witcher/drive_c",
                           "Lutris foo|mnt/lutris/foo/drive_c",
                           "Bottles Office|home/.local/share/bottles/bottles/Office/drive_c",
                           "Bottles Gaming|home/.var/app/com.usebottles.bottles/data/bottles/"
                           "bottles/Gaming/drive_c"};
    }

    void findsPlaces()
    {
        QFETCH(Tree, tree);
        QFETCH(QStringList, expected);

        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString root = QDir(scratch.path()).canonicalPath();
        const QDir dir(root);
        auto expand = [&](QString text) { return text.replace(QLatin1String("@ROOT@"), root); };

        QVERIFY(dir.mkpath(QStringLiteral("home")));
        for (const QString& path : tree.dirs)
            QVERIFY2(dir.mkpath(path), qPrintable(path));
        for (const auto& [path, text] : tree.files) {
            QVERIFY(dir.mkpath(QFileInfo(path).path()));
            QFile file(dir.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray(text).replace("@ROOT@", root.toUtf8())) >= 0);
        }
        for (const auto& [link, target] : tree.links) {
            QVERIFY(dir.mkpath(QFileInfo(link).path()));
            QVERIFY(QFile::link(expand(target), dir.filePath(link)));
        }
        for (const QString& pipe : tree.pipes) {
#ifdef Q_OS_UNIX
            QVERIFY(dir.mkpath(QFileInfo(pipe).path()));
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(pipe)).constData(), 0600), 0);
#else
            QSKIP(qPrintable(pipe + QStringLiteral(": named pipes are made the Unix way here")));
#endif
        }
        QProcessEnvironment env;
        for (const QString& setting : tree.env)
            env.insert(setting.section(u'=', 0, 0), expand(setting.section(u'=', 1)));

        // Run from inside the home, where a relative prefix would be found if
        // it were taken.
        const QString workingDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("home"))));
        const QList<Place> places = findGamePlaces(dir.filePath(QStringLiteral("home")), env);
        QVERIFY(QDir::setCurrent(workingDir));

        QStringList found;
        for (const Place& place : places)
            found << place.label + u'|' + dir.relativeFilePath(place.path);
        QCOMPARE(found, expected);
    }

    void readsSteamLibraryList_data()
    {
        QTest::addColumn<QByteArray>("vdf");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("current layout") << libraryList({"/home/u/.local/share/Steam", "/mnt/games"})
                                        << QStringList{"/home/u/.local/share/Steam", "/mnt/games"};
        QTest::newRow("old flat layout")
            << QByteArray("\"LibraryFolders\" { \"TimeNextStatsReport\" \"1700000000\" "
                          "\"ContentStatsID\" \"-42\" \"1\" \"/mnt/old\" }")
            << QStringList{"/mnt/old"};
        QTest::newRow("escapes")
            << vdfText("'libraryfolders' { '0' { 'path' '/mnt/a \\'b\\' c\\\\d' } }")
            << QStringList{"/mnt/a \"b\" c\\d"};
        QTest::newRow("comments, bare words, conditions")
            << QByteArray("// made by hand\nlibraryfolders\n{\n 0 { label x [$LINUX] // one\n"
                          "  path /mnt/bare }\n 1 { \"PATH\" \"/mnt/upper\" } }")
            << QStringList{"/mnt/bare", "/mnt/upper"};
        QTest::newRow("relative and empty dropped")
            << libraryList({"", "games", "/mnt/kept"}) << QStringList{"/mnt/kept"};
        QTest::newRow("truncated keeps what came before")
            << vdfText("'libraryfolders' { '0' { 'path' '/a' } '1' { 'path' '/b")
            << QStringList{"/a"};
        QTest::newRow("stray close stops")
            << vdfText("'libraryfolders' { } } '0' { 'path' '/a' }") << QStringList{};
        QTest::newRow("binary") << vdfText("'libraryfolders' { '0' { 'path' '/a' ") + '\0' + " } }"
                                << QStringList{};
        QTest::newRow("path outside a library block")
            << vdfText("'path' '/top' 'x' { 'path' '/one-deep' '1' '/numbered' }") << QStringList{};
    }

    void readsSteamLibraryList()
    {
        QFETCH(QByteArray, vdf);
        QFETCH(QStringList, expected);
        QCOMPARE(steamLibraryFolders(vdf), expected);
    }
};

QTEST_GUILESS_MAIN(TestGamePlaces)
#include "tst_gameplaces.moc"
