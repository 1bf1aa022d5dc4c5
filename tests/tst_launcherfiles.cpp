// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The launchers' files read from their bytes: the KeyValues grammar under
// Steam's files, Steam's library list and app manifests, the game files of
// Lutris and Heroic and the Epic launcher's manifests. Each system reads each
// kind, whichever system's launcher writes it.
#include "places/keyvalues.h"
#include "places/launcherfiles.h"
#include "tests/launchertexts.h"

#include <QTest>

using namespace kelmora::places;

// Feeds each reader bytes held in memory and compares what it returns, so no launcher and no file
// on disk is needed. Each reader has a data method that lists the cases and a test method of the
// same name without _data, which Qt Test runs once for each row. The results are flattened to
// lists of strings, where an empty list means that nothing was accepted. A KeyValues text that is
// cut short keeps what came before the cut, while broken JSON gives nothing.
class TestLauncherFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsKeyValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        // An expected line carries the names of the open blocks, so a pair reported under the
        // wrong block fails as well as a wrong value.
        QTest::addColumn<QStringList>("expected"); // block/block/key=value, in text order

        // After the inner block closes, k2 must be back under a, and top under no block at all.
        QTest::newRow("nested blocks") << quoted("'a' { 'b' { 'k' 'v' } 'k2' 'v2' } 'top' 'x'")
                                       << QStringList{"a/b/k=v", "a/k2=v2", "top=x"};
        QTest::newRow("bare words, comments, blanks")
            << QByteArray("// head\nroot\r\n{\tkey value // tail\n\n other\t\"two words\" }")
            << QStringList{"root/key=value", "root/other=two words"};
        // The four known escapes become a quote, a backslash, a line feed and a tab. An unknown
        // one loses just its backslash, so \x gives x.
        QTest::newRow("escapes") << quoted("'k' 'a\\'b\\\\c\\nd\\te\\x'")
                                 << QStringList{"k=a\"b\\c\nd\tex"};
        // If the condition were kept as a word, it would be taken for the next key and k2 for its
        // value, shifting all pairs after it.
        QTest::newRow("condition after a value dropped")
            << quoted("'k' 'v' [$WIN32] 'k2' 'v2' [!$X360]") << QStringList{"k=v", "k2=v2"};
        // Two empty strings still make a pair, so the callback runs once.
        QTest::newRow("empty key and value") << quoted("'' ''") << QStringList{"="};
        QTest::newRow("value that is a block holds no string")
            << quoted("'k' { } 'after' 'yes'") << QStringList{"after=yes"};
        // The key "cut" is not reported with half a value.
        QTest::newRow("string the text ends inside")
            << quoted("'k' 'v' 'cut' 'no end") << QStringList{"k=v"};
        QTest::newRow("block without a key stops")
            << quoted("'k' 'v' { 'x' 'y' }") << QStringList{"k=v"};
        QTest::newRow("close without a block stops")
            << quoted("'k' 'v' } 'x' 'y'") << QStringList{"k=v"};
        // A key that meets a closing brace has no value. Reading ends there, so x=y after it is
        // not reported either.
        QTest::newRow("close after a key stops") << quoted("'a' { 'k' } 'x' 'y'") << QStringList{};
        // Pairs are handed over as they are read, so a closing brace that never comes costs
        // nothing.
        QTest::newRow("unclosed block keeps what came")
            << quoted("'a' { 'k' 'v'") << QStringList{"a/k=v"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void readsKeyValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QStringList read;
        // The blocks come outermost first, so joining them in order gives the path used in the
        // rows.
        readKeyValues(text, [&](const QList<QByteArray>& blocks, const QByteArray& key,
                                const QByteArray& value) {
            QByteArray line;
            for (const QByteArray& block : blocks) {
                line += block + '/';
            }
            read << QString::fromUtf8(line + key + '=' + value);
        });
        QCOMPARE(read, expected);
    }

    void readsSteamLibraryList_data()
    {
        QTest::addColumn<QByteArray>("vdf");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("current layout") << libraryList({"/home/u/.local/share/Steam", "/mnt/games"})
                                        << QStringList{"/home/u/.local/share/Steam", "/mnt/games"};
        // Here a numbered key holds the path itself in place of a block. The other keys of the
        // block must not be taken for libraries.
        QTest::newRow("old flat layout")
            << QByteArray("\"LibraryFolders\" { \"TimeNextStatsReport\" \"1700000000\" "
                          "\"ContentStatsID\" \"-42\" \"1\" \"/mnt/old\" }")
            << QStringList{"/mnt/old"};
        QTest::newRow("escapes")
            << quoted("'libraryfolders' { '0' { 'path' '/mnt/a \\'b\\' c\\\\d' } }")
            << QStringList{"/mnt/a \"b\" c\\d"};
        // Keys match in any case, and neither the comments nor the condition after label may throw
        // off the pair that follows.
        QTest::newRow("comments, bare words, conditions")
            << QByteArray("// made by hand\nlibraryfolders\n{\n 0 { label x [$LINUX] // one\n"
                          "  path /mnt/bare }\n 1 { \"PATH\" \"/mnt/upper\" } }")
            << QStringList{"/mnt/bare", "/mnt/upper"};
        QTest::newRow("relative and empty dropped")
            << libraryList({"", "games", "/mnt/kept"}) << QStringList{"/mnt/kept"};
        // The second path has no closing quote and is dropped rather than returned as "/b", which
        // might be another folder.
        QTest::newRow("truncated keeps what came before")
            << quoted("'libraryfolders' { '0' { 'path' '/a' } '1' { 'path' '/b")
            << QStringList{"/a"};
        // The second brace closes a block that was never opened, so the well-formed entry after it
        // is not reached.
        QTest::newRow("stray close stops")
            << quoted("'libraryfolders' { } } '0' { 'path' '/a' }") << QStringList{};
        // A zero byte rejects the whole text, even the path complete before it. It is appended as
        // a char, since a C string literal would end there.
        QTest::newRow("binary") << quoted("'libraryfolders' { '0' { 'path' '/a' ") + '\0' + " } }"
                                << QStringList{};
        // The outer block's name counts too: the numbered key in x looks like the old flat layout
        // but is not under libraryfolders.
        QTest::newRow("path outside a library block")
            << quoted("'path' '/top' 'x' { 'path' '/one-deep' '1' '/numbered' }") << QStringList{};
    }

    void readsSteamLibraryList()
    {
        QFETCH(QByteArray, vdf);
        QFETCH(QStringList, expected);
        QCOMPARE(steamLibraryFolders(vdf), expected);
    }

    void readsSteamAppManifest_data()
    {
        QTest::addColumn<QByteArray>("acf");
        QTest::addColumn<QStringList>("expected"); // id, name, folder; empty for none

        QTest::newRow("whole") << appManifest("1234560", "Some Game", "SomeGame")
                               << QStringList{"1234560", "Some Game", "SomeGame"};
        // The name stays empty here; choosing something else to show is left to the caller.
        QTest::newRow("no name") << appManifest("70", "", "Half") << QStringList{"70", "", "Half"};
        // The name and installdir inside UserConfig must not replace the app's own, which stand
        // one level up.
        QTest::newRow("other keys' blocks, any case")
            << quoted("'appstate' { 'AppID' '5' 'UserConfig' { 'name' 'Not it' 'installdir' "
                      "'no' } 'NAME' 'It' 'InstallDir' 'it' }")
            << QStringList{"5", "It", "it"};
        QTest::newRow("truncated keeps what came before")
            << quoted("'AppState' { 'appid' '5' 'name' 'Cut' 'installdir' 'c")
            << QStringList{"5", "Cut", ""};
        QTest::newRow("no id") << quoted("'AppState' { 'name' 'x' 'installdir' 'x' }")
                               << QStringList{};
        // The id must be a number, or there is no app at all, however good its name.
        QTest::newRow("id that is no number")
            << quoted("'AppState' { 'appid' '../5' 'name' 'x' }") << QStringList{};
        QTest::newRow("binary") << quoted("'AppState' { 'appid' '5' ") + '\0' + "}"
                                << QStringList{};
    }
    void readsSteamAppManifest()
    {
        QFETCH(QByteArray, acf);
        QFETCH(QStringList, expected);
        const std::optional<SteamApp> app = steamAppManifest(acf);
        // No app gives an empty list, which differs from an app with empty fields: that one still
        // gives three strings.
        const QStringList read =
            app ? QStringList{app->id, app->name, app->installDir} : QStringList{};
        QCOMPARE(read, expected);
    }

    void readsLutrisGameFile_data()
    {
        QTest::addColumn<QByteArray>("yml");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("as Lutris writes it")
            << QByteArray("game:\n  exe: /p/drive_c/x.exe\n  prefix: /home/u/Games/x\nwine: {}\n")
            << QStringList{"/home/u/Games/x"};
        // The quotes go but the ~ stays, as the reader is not told where the home is.
        QTest::newRow("single quotes, home left to the caller")
            << QByteArray("game:\n  prefix: '~/Games/some game'\n")
            << QStringList{"~/Games/some game"};
        // The carriage return must go before the quotes are matched, or the closing one would not
        // be the last character.
        QTest::newRow("double quotes, CRLF")
            << QByteArray("game:\r\n  prefix: \"/g/x\"\r\n") << QStringList{"/g/x"};
        QTest::newRow("an unmatched quote is kept")
            << QByteArray("prefix: '/g/x\n") << QStringList{"'/g/x"};
        // Only one prefix is returned even though a later section has a line of its own.
        QTest::newRow("the first prefix line counts")
            << QByteArray("game:\n  prefix: /first\nsystem:\n  prefix: /second\n")
            << QStringList{"/first"};
        QTest::newRow("empty prefix") << QByteArray("game:\n  prefix:\n") << QStringList{};
        QTest::newRow("a native game")
            << QByteArray("game:\n  exe: /usr/bin/true\n") << QStringList{};
        // The key has to match whole: neither a longer word nor one that ends in "prefix" will do.
        QTest::newRow("a key that only starts alike")
            << QByteArray("game:\n  prefixes: /no\n  wineprefix: /no\n") << QStringList{};
        // The length, 3 bytes and the 6 of "prefix", is given because the constructor would
        // otherwise stop at the zero byte.
        QTest::newRow("binary") << QByteArray("\xff\xfe\0prefix", 9) << QStringList{};
    }
    void readsLutrisGameFile()
    {
        QFETCH(QByteArray, yml);
        QFETCH(QStringList, expected);
        QCOMPARE(lutrisPrefixes(yml), expected);
    }

    void readsHeroicGameConfig_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("one game's block")
            << quoted("{'Witch': {'winePrefix': '~/Games/Heroic/Prefixes/default/Witch',"
                      " 'wineVersion': {'type': 'wine'}}, 'version': 'v0'}")
            << QStringList{"~/Games/Heroic/Prefixes/default/Witch"};
        // QJsonObject keeps its keys sorted, so /a comes before /b although the text has b first.
        QTest::newRow("at the top, then in blocks in key order")
            << quoted("{'winePrefix': '/top', 'b': {'winePrefix': '/b'}, 'a': {'winePrefix': "
                      "'/a'}}")
            << QStringList{"/top", "/a", "/b"};
        // The search goes one block deep, no further.
        QTest::newRow("deeper blocks are not looked into")
            << quoted("{'g': {'inner': {'winePrefix': '/deep'}}}") << QStringList{};
        QTest::newRow("not a string, empty")
            << quoted("{'g': {'winePrefix': 7}, 'h': {'winePrefix': ''}}") << QStringList{};
        QTest::newRow("broken") << quoted("{'g': {'winePrefix': '/p'") << QStringList{};
        QTest::newRow("an array") << quoted("[{'winePrefix': '/p'}]") << QStringList{};
    }
    void readsHeroicGameConfig()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, expected);
        QCOMPARE(heroicPrefixes(json), expected);
    }

    void readsEpicManifest_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QStringList>("expected"); // name, folder; empty for none

        QTest::newRow("as the launcher writes it")
            << quoted("{\n\t'FormatVersion': 0,\n\t'bIsIncompleteInstall': false,\n"
                      "\t'DisplayName': 'Some Game',\n\t'InstallLocation': "
                      "'C:\\\\Program Files\\\\Epic Games\\\\SomeGame',\n\t'AppName': 'Quail'\n}")
            << QStringList{"Some Game", "C:\\Program Files\\Epic Games\\SomeGame"};
        // Blanks around the name are trimmed, and the slashes of the folder are returned as
        // written.
        QTest::newRow("forward slashes, blanks around the name")
            << quoted("{'DisplayName': '  游戏 ', 'InstallLocation': 'D:/Games/X'}")
            << QStringList{"游戏", "D:/Games/X"};
        QTest::newRow("no name") << quoted("{'InstallLocation': 'D:/Games/X'}")
                                 << QStringList{"", "D:/Games/X"};
        // The folder is what makes an entry useful: without one there is no game, while a missing
        // name is accepted.
        QTest::newRow("no install location")
            << quoted("{'DisplayName': 'X', 'InstallLocation': ''}") << QStringList{};
        QTest::newRow("location that is no string")
            << quoted("{'DisplayName': 'X', 'InstallLocation': 5}") << QStringList{};
        // Unlike Heroic's files, this one is read at the top level alone.
        QTest::newRow("in a block of its own")
            << quoted("{'Game': {'DisplayName': 'X', 'InstallLocation': 'D:/X'}}") << QStringList{};
        QTest::newRow("broken") << quoted("{'DisplayName': 'X', 'InstallLocation': 'D:/X'")
                                << QStringList{};
        QTest::newRow("an array") << quoted("[{'InstallLocation': 'D:/X'}]") << QStringList{};
    }
    void readsEpicManifest()
    {
        QFETCH(QByteArray, item);
        QFETCH(QStringList, expected);
        const std::optional<InstalledGame> game = epicManifest(item);
        // An absent game becomes an empty list, so it cannot be mistaken for one with an empty
        // name.
        const QStringList read = game ? QStringList{game->name, game->folder} : QStringList{};
        QCOMPARE(read, expected);
    }
};

QTEST_GUILESS_MAIN(TestLauncherFiles)
#include "tst_launcherfiles.moc"
