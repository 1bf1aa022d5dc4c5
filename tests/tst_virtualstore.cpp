// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where Windows keeps its copy of a file for old programs: the mapping of a
// path to the copy's path, on every system, and the copy found on disk (on
// Windows; Unix paths, Wine prefixes seen from Linux included, have none).
#include "system/virtualstore.h"
#include "tests/wholefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kelmora::system;

using OptionalPath = std::optional<QString>;
// The table columns and QFETCH carry values by meta type, so the optional is registered as one.
// "No copy" is then a value of its own, different from an empty path.
Q_DECLARE_METATYPE(OptionalPath)

namespace
{

// The same folder is spelled with backslashes here and with forward slashes in store, so every
// mapped row also checks that the separators are turned.
const QString localAppData = QStringLiteral("C:\\Users\\玩家 one\\AppData\\Local");
const QString store = QStringLiteral("C:/Users/玩家 one/AppData/Local/VirtualStore");

// The first root is the beginning of the second. A match must therefore end at a separator, or
// files of Program Files (x86) would be taken for files of Program Files.
QStringList windowsRoots()
{
    return {QStringLiteral("C:\\Program Files"), QStringLiteral("C:\\Program Files (x86)"),
            QStringLiteral("C:\\ProgramData"), QStringLiteral("C:\\Windows")};
}

} // namespace

// Two table-driven tests: mapping compares strings alone and needs nothing on disk, while twin
// lays out real folders and asks for the copy found there. Each _data slot fills the table for the
// slot of the same name, which runs once per row.
class TestVirtualStore : public QObject
{
    Q_OBJECT

    QStringList made_; // folders to remove after each test

private slots:
    // Qt Test calls this after every row, also after one that failed or was skipped, so a later
    // row never meets an earlier one's files. On Unix the folders went with twin's temporary
    // directory, and removing a missing folder does no harm.
    void cleanup()
    {
        for (const QString& folder : std::as_const(made_)) {
            QDir(folder).removeRecursively();
        }
        made_.clear();
    }

    void mapping_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("appData");
        QTest::addColumn<OptionalPath>("copy");

        const QStringList roots = windowsRoots();
        // Builds an expected result: "/Windows/game.ini" becomes store + "/Windows/game.ini". The
        // text goes through fromUtf8 because some rows hold Chinese names.
        const auto under = [](const char* rest) {
            return OptionalPath(store + QString::fromUtf8(rest));
        };
        const OptionalPath none;

        QTest::newRow("x86 game") << "C:\\Program Files (x86)\\Game\\game.cfg" << roots
                                  << localAppData << under("/Program Files (x86)/Game/game.cfg");
        QTest::newRow("forward slashes")
            << "C:/Program Files (x86)/Game/game.cfg" << roots << localAppData
            << under("/Program Files (x86)/Game/game.cfg");
        QTest::newRow("mixed separators, doubled")
            << "C:/Program Files (x86)\\\\Game/game.cfg" << roots << localAppData
            << under("/Program Files (x86)/Game/game.cfg");
        // The root as the system spells it, the rest as chosen.
        QTest::newRow("other case") << "c:\\PROGRAM FILES (X86)\\Game\\GAME.CFG" << roots
                                    << localAppData << under("/Program Files (x86)/Game/GAME.CFG");
        QTest::newRow("64-bit folder") << "C:\\Program Files\\Game\\game.cfg" << roots
                                       << localAppData << under("/Program Files/Game/game.cfg");
        QTest::newRow("ProgramData") << "C:\\ProgramData\\Game\\game.cfg" << roots << localAppData
                                     << under("/ProgramData/Game/game.cfg");
        QTest::newRow("Windows folder")
            << "C:\\Windows\\game.ini" << roots << localAppData << under("/Windows/game.ini");
        QTest::newRow("Chinese names")
            << "C:\\Program Files (x86)\\游戏 目录\\设置 文件.cfg" << roots << localAppData
            << under("/Program Files (x86)/游戏 目录/设置 文件.cfg");
        // The separator at the end is not carried over to the copy's path.
        QTest::newRow("the root itself") << "C:\\Program Files (x86)\\" << roots << localAppData
                                         << under("/Program Files (x86)");
        // Dots are resolved before the roots are compared: Games\.. cancels out and the single dot
        // vanishes, which leaves a path under Program Files (x86).
        QTest::newRow("into a root by ..")
            << "C:\\Games\\..\\Program Files (x86)\\.\\Game\\game.cfg" << roots << localAppData
            << under("/Program Files (x86)/Game/game.cfg");
        // The text begins with a root, yet resolves to C:\Games\game.cfg, so comparing the
        // unresolved path would map it wrongly.
        QTest::newRow("out of a root by ..")
            << "C:\\Program Files (x86)\\..\\Games\\game.cfg" << roots << localAppData << none;
        QTest::newRow("above the drive") << "C:\\..\\..\\Windows\\game.ini" << roots << localAppData
                                         << under("/Windows/game.ini");
        // A folder whose name only begins like a root's.
        QTest::newRow("name begins alike")
            << "C:\\Program Files (x86)\\Game\\game.cfg" << QStringList{"C:\\Program Files"}
            << localAppData << none;
        QTest::newRow("root's name longer")
            << "C:\\ProgramDataBackup\\game.cfg" << roots << localAppData << none;
        QTest::newRow("other folder")
            << "C:\\Games\\Game\\game.cfg" << roots << localAppData << none;
        // The roots name their own drive; the drive is dropped from the copy.
        QTest::newRow("root on D:")
            << "d:\\Program Files\\Game\\game.cfg" << QStringList{"D:\\Program Files"}
            << localAppData << under("/Program Files/Game/game.cfg");
        // The drive letter is missing from the copy's path but still counts in the match.
        QTest::newRow("root on D:, path on C:")
            << "C:\\Program Files\\Game\\game.cfg" << QStringList{"D:\\Program Files"}
            << localAppData << none;
        // An end separator on a root or on the app data folder must not be doubled in the result,
        // and an empty root must match nothing.
        QTest::newRow("roots with slashes and end separator")
            << "C:\\Program Files (x86)\\Game\\game.cfg"
            << QStringList{"C:/Program Files (x86)/", ""} << "C:/Users/玩家 one/AppData/Local/"
            << under("/Program Files (x86)/Game/game.cfg");
        QTest::newRow("a whole drive is no root")
            << "C:\\Games\\game.cfg" << QStringList{"C:\\", "C:", "Program Files"} << localAppData
            << none;
        // Not drive paths: never mapped.
        QTest::newRow("Linux path into a prefix")
            << "/home/player/.wine/drive_c/Program Files (x86)/Game/game.cfg" << roots
            << localAppData << none;
        // This does begin with a drive, but a root must match from the start of the path; a
        // Program Files further down does not count.
        QTest::newRow("prefix through Wine's Z:")
            << "Z:\\home\\player\\.wine\\drive_c\\Program Files (x86)\\Game\\game.cfg" << roots
            << localAppData << none;
        QTest::newRow("Unix roots") << "/opt/Program Files/game.cfg"
                                    << QStringList{"/opt/Program Files"} << "/home/player" << none;
        QTest::newRow("share") << "\\\\server\\C$\\Program Files\\Game\\game.cfg" << roots
                               << localAppData << none;
        // Without a separator after the colon the path depends on the drive's current folder, so
        // it stays unmapped even though the root is spelled the same way.
        QTest::newRow("relative to the drive's folder")
            << "C:Program Files\\Game\\game.cfg" << QStringList{"C:Program Files"} << localAppData
            << none;
        QTest::newRow("no app data")
            << "C:\\Program Files (x86)\\Game\\game.cfg" << roots << QString() << none;
        // 150 folders of two characters each make 300; with 22 before and 9 after them the path
        // has 331 characters.
        const QString deep = QStringLiteral("\\深").repeated(150);
        QTest::newRow("longer than 260")
            << "C:\\Program Files (x86)" + deep + "\\game.cfg" << roots << localAppData
            << OptionalPath(store + "/Program Files (x86)" + QString(deep).replace(u'\\', u'/') +
                            "/game.cfg");
    }
    void mapping()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, roots);
        QFETCH(QString, appData);
        QFETCH(OptionalPath, copy);
        QCOMPARE(virtualStorePath(path, roots, appData), copy);
    }

    // The copy on disk. On Windows (the suite runs in a Wine prefix, where
    // Program Files can be written) it is found when it is there and of the
    // chosen path's kind. On Unix nothing is ever found, also in a layout
    // that looks like a Wine prefix.
    void twin_data()
    {
        QTest::addColumn<QString>("chosen"); // under the game folder; a trailing / makes a folder
        QTest::addColumn<QString>("copy");   // made in the copy's place; "" none
        QTest::addColumn<bool>("found");
        QTest::newRow("file and its copy") << "game.cfg"
                                           << "game.cfg" << true;
        QTest::newRow("folder and its copy") << "saves/"
                                             << "saves/" << true;
        // Nothing more is made for this row: twin itself creates both game folders before it looks
        // at the names.
        QTest::newRow("game folder and its copy") << ""
                                                  << "" << true;
        // The copy of the game folder still exists here, so finding the parent's copy must not
        // count as finding the file's.
        QTest::newRow("no copy") << "game.cfg"
                                 << "-" << false;
        QTest::newRow("copy is a folder") << "game.cfg"
                                          << "game.cfg/" << false;
        QTest::newRow("copy is a file") << "saves/"
                                        << "saves" << false;
        // Only the copy is made, so the search has to succeed although the chosen file itself does
        // not exist.
        QTest::newRow("typed name whose copy exists") << "-new.cfg"
                                                      << "new.cfg" << true;
    }
    void twin()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, copy);
        QFETCH(bool, found);
        // The process id keeps runs at the same time out of each other's folders, which on Windows
        // lie in the real Program Files.
        const QString game =
            QStringLiteral("Kelmora test 游戏 %1").arg(QCoreApplication::applicationPid());
#ifdef Q_OS_WIN
        const QString programFiles =
            QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles(x86)"));
        const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
        QVERIFY(!programFiles.isEmpty() && !appData.isEmpty());
        const QString copies =
            appData + QStringLiteral("/VirtualStore/") + QDir(programFiles).dirName();
#else
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QString programFiles = prefix.filePath(QStringLiteral("drive_c/Program Files (x86)"));
        const QString copies = prefix.filePath(
            QStringLiteral("drive_c/users/player/AppData/Local/VirtualStore/Program Files (x86)"));
        // The copies are still made below, so an empty result on Unix does not come from a missing
        // file.
        found = false;
#endif
        const QString original = programFiles + u'/' + game;
        const QString twin = copies + u'/' + game;
        // Noted before anything is made, so that cleanup also removes what a failed or skipped row
        // leaves behind.
        made_ << original << twin;
        if (!QDir().mkpath(original)) {
            QSKIP("Program Files cannot be written here: the suite is for a Wine prefix");
        }
        QVERIFY(QDir().mkpath(twin));
        // A name ending in / is made as a folder; the chosen path is asked
        // for without it, and a name starting with - is not made at all.
        const auto make = [](const QString& at) {
            return at.endsWith(u'/') ? QDir().mkpath(at) : writeAll(at, pattern(64, 3));
        };
        if (!chosen.isEmpty() && !chosen.startsWith(u'-')) {
            QVERIFY(make(original + u'/' + chosen));
        }
        if (!copy.isEmpty() && copy != u'-') {
            QVERIFY(make(twin + u'/' + copy));
        }
        // The name to ask for: "-new.cfg" gives "new.cfg", "saves/" gives "saves", and an empty
        // one stays empty and means the game folder.
        QString name = chosen.mid(chosen.startsWith(u'-') ? 1 : 0);
        if (name.endsWith(u'/')) {
            name.chop(1);
        }
        const QString tail = name.isEmpty() ? QString() : u'/' + name;
        // Asked with the system's separators, answered with forward slashes.
        QCOMPARE(virtualStoreTwin(QDir::toNativeSeparators(original + tail)),
                 found ? OptionalPath(twin + tail) : OptionalPath());
    }
};

QTEST_GUILESS_MAIN(TestVirtualStore)
#include "tst_virtualstore.moc"
