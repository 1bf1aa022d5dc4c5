// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Side-bar places found in fake homes built on disk, and the search against a
// share that does not answer.
#include "places/gameplaces.h"
#include "tests/launchertexts.h"
#include "tests/wholefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <utility>

using namespace kelmora::places;

namespace
{

// A folder tree under a scratch root; @ROOT@ in file texts, links and the
// environment stands for the root's path. The home is always <root>/home.
struct Tree {
    // Paths are relative to the scratch root, and missing parent folders are made along with them.
    // The empty defaults let a row name just the members it needs.
    QStringList dirs = {};
    // Path and text. The parent folder is made for the file, so a row need not list it in dirs.
    QList<std::pair<QString, QByteArray>> files = {};
    QList<std::pair<QString, QString>> links = {}; // link, target
    // Named pipes with no writer at the other end: a plain blocking open for reading would hang on
    // one.
    QStringList pipes = {};
    QStringList env = {};           // NAME=value
    QList<QByteArray> rawDirs = {}; // folders whose names are bytes, not text
};

// Kept relative so that it serves both the tree and the expected paths. A library list needs an
// absolute path and puts @ROOT@/ in front of it.
const QString steam = QStringLiteral("home/.local/share/Steam");

// The drive_c that a Proton prefix is expected to be listed with: proton("mnt/lib2", "500") gives
// mnt/lib2/steamapps/compatdata/500/pfx/drive_c.
QString proton(const QString& library, const char* app)
{
    return library + QLatin1String("/steamapps/compatdata/") + QLatin1String(app) +
           QLatin1String("/pfx/drive_c");
}

// The appmanifest_<id>.acf of a Steam game in a library, its name and folder
// left out when empty.
std::pair<QString, QByteArray> manifest(const QString& library, const char* id, const char* name,
                                        const char* dir)
{
    // The pair has the shape of an entry of Tree::files. The id goes into both the file name and
    // the text, so the two agree.
    return {library + QLatin1String("/steamapps/appmanifest_") + QLatin1String(id) +
                QLatin1String(".acf"),
            appManifest(id, name, dir)};
}

// A game's folder as its manifest's installdir names it, below the library's common folder.
QString common(const QString& library, const char* dir)
{
    return library + QLatin1String("/steamapps/common/") + QString::fromUtf8(dir);
}

} // namespace

// QTest::addColumn and QFETCH carry a row's values as QVariant, which needs the type declared. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Tree)

class TestGamePlaces : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a tree and the whole list expected from it. The order counts as well:
    // prefixes without a game name go by id as a number, so 70 and 500 come before 1234560, which
    // a sort by text would put first.
    void findsPlaces_data()
    {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QStringList>("expected"); // label|path under the root

        // One of the two places where the rows put a library list; the other is
        // config/libraryfolders.vdf under the same root.
        const QString vdf = steam + QLatin1String("/steamapps/libraryfolders.vdf");

        // A home without any launcher gives an empty list.
        QTest::newRow("nothing but the home") << Tree{.dirs = {"home"}} << QStringList{};

        QTest::newRow("plain ~/.wine")
            << Tree{.dirs = {"home/.wine/drive_c"}} << QStringList{"Wine .wine|home/.wine/drive_c"};

        // The trailing slash in WINEPREFIX must not empty the label, which is the prefix folder's
        // own name, "game".
        QTest::newRow("WINEPREFIX before ~/.wine; a prefix without drive_c left out")
            << Tree{.dirs = {"home/.wine/drive_c", "pfx/game/drive_c", "pfx/empty"},
                    .env = {"WINEPREFIX=@ROOT@/pfx/game/"}}
            << QStringList{"Wine game|pfx/game/drive_c", "Wine .wine|home/.wine/drive_c"};

        QTest::newRow("relative WINEPREFIX ignored")
            << Tree{.dirs = {"home/.wine/drive_c", "home/pfx/drive_c"}, .env = {"WINEPREFIX=pfx"}}
            << QStringList{"Wine .wine|home/.wine/drive_c"};

        // ~/.steam/steam is a separate root here and names the second library
        // too; only the second library's own list is absent.
        QTest::newRow("two Steam libraries, three Proton prefixes")
            << Tree{.dirs = {proton(steam, "1234560"), proton(steam, "70"),
                             steam + "/steamapps/compatdata/99", proton("mnt/lib2", "500"),
                             "home/.steam/steam/steamapps"},
                    .files = {{vdf, libraryList({"@ROOT@/" + steam, "@ROOT@/mnt/lib2"})},
                              {"home/.steam/steam/steamapps/libraryfolders.vdf",
                               libraryList({"@ROOT@/mnt/lib2/"})}}}
            << QStringList{"Proton 70|" + proton(steam, "70"),
                           "Proton 500|" + proton("mnt/lib2", "500"),
                           "Proton 1234560|" + proton(steam, "1234560")};

        // The real folder and the link lead to the same library, and the list names it once more
        // through the link. Without comparing resolved paths, Proton 7 would appear more than
        // once.
        QTest::newRow("symlinked Steam root listed once")
            << Tree{.dirs = {proton(steam, "7")},
                    .files = {{vdf, libraryList({"@ROOT@/home/.steam/steam"})}},
                    .links = {{"home/.steam/steam", "@ROOT@/" + steam}}}
            << QStringList{"Proton 7|" + proton(steam, "7")};

        // The text starts with a closing brace, so reading stops before the path that follows.
        // Prefix 500 really exists there and would show up if the path were taken. The Steam root
        // itself needs no list, so Proton 7 stays.
        QTest::newRow("broken list, list that is a pipe")
            << Tree{.dirs = {proton(steam, "7"), proton("mnt/lib2", "500")},
                    .files = {{vdf, "}{ \"path\" \"@ROOT@/mnt/lib2\""}},
                    .pipes = {steam + "/config/libraryfolders.vdf"}}
            << QStringList{"Proton 7|" + proton(steam, "7")};

        // The padding is a comment, so the list stays well formed and its size alone can be the
        // reason it is ignored. The million-odd x bytes make up 1 MiB by themselves; the list
        // comes on top.
        QByteArray huge = libraryList({"@ROOT@/mnt/lib2"});
        huge += "// " + QByteArray(1024 * 1024, 'x') + "\n";
        QTest::newRow("list over 1 MiB ignored")
            << Tree{.dirs = {proton(steam, "7"), proton("mnt/lib2", "500")}, .files = {{vdf, huge}}}
            << QStringList{"Proton 7|" + proton(steam, "7")};

        // The label is the prefix folder's name, not the file's: foo-1700000000.yml gives "foo".
        // The witcher prefix is found both under ~/Games and through its file, yet is listed once.
        // Its file lies in ~/.config although XDG_CONFIG_HOME points elsewhere, so both folders
        // are read. The notes folder has no drive_c and native-2.yml names no prefix, so neither
        // adds a place.
        QTest::newRow("Lutris and Bottles")
            << Tree{.dirs = {"home/Games/witcher/drive_c", "home/Games/notes",
                             "mnt/lutris/foo/drive_c", "conf/lutris/games",
                             "home/.local/share/bottles/bottles/Office/drive_c",
                             "home/.var/app/com.usebottles.bottles/data/bottles/bottles/Gaming/"
                             "drive_c"},
                    .files =
                        {{"conf/lutris/games/foo-1700000000.yml",
                          "game:\n  exe: foo.exe\n  prefix: '@ROOT@/mnt/lutris/foo'\nwine: {}\n"},
                         {"home/.config/lutris/games/witcher-1.yml",
                          "game:\n  prefix: ~/Games/witcher\n"},
                         {"home/.config/lutris/games/native-2.yml",
                          "game:\n  exe: /usr/bin/true\n"}},
                    .env = {"XDG_CONFIG_HOME=@ROOT@/conf"}}
            << QStringList{"Lutris witcher|home/Games/witcher/drive_c",
                           "Lutris foo|mnt/lutris/foo/drive_c",
                           "Bottles Office|home/.local/share/bottles/bottles/Office/drive_c",
                           "Bottles Gaming|home/.var/app/com.usebottles.bottles/data/bottles/"
                           "bottles/Gaming/drive_c"};

        // Game folders of games with a prefix first, by name; then the
        // prefixes of named games by name, then the others by id.
        const QString lib2 = QStringLiteral("mnt/lib2");
        // Game 50 has a folder but no prefix and is left out. Game 40 has no name: its folder is
        // listed as "Unnamed" and its prefix by id. Game 20's folder does not exist, so just its
        // prefix is listed. Capitals do not count in the order, or "Unnamed" and "Zeta" would come
        // before "alpha".
        QTest::newRow("Steam games by name")
            << Tree{.dirs = {proton(steam, "300"), proton(steam, "20"), proton(lib2, "10"),
                             proton(steam, "40"), common(steam, "Zeta Dir"), common(lib2, "alpha"),
                             common(steam, "NoPrefix"), common(steam, "Unnamed")},
                    .files = {{vdf, libraryList({"@ROOT@/" + steam, "@ROOT@/mnt/lib2"})},
                              manifest(steam, "300", "Zeta", "Zeta Dir"),
                              manifest(lib2, "10", "alpha", "alpha"),
                              manifest(steam, "50", "No Prefix", "NoPrefix"),
                              manifest(steam, "40", "", "Unnamed"),
                              manifest(steam, "20", "Lost", "Gone")}}
            << QStringList{
                   "alpha|" + common(lib2, "alpha"),      "Unnamed|" + common(steam, "Unnamed"),
                   "Zeta|" + common(steam, "Zeta Dir"),   "Proton: alpha|" + proton(lib2, "10"),
                   "Proton: Lost|" + proton(steam, "20"), "Proton: Zeta|" + proton(steam, "300"),
                   "Proton 40|" + proton(steam, "40")};

        // Just the text is taken from the pair, since the padding must be added before it goes
        // into the tree.
        QByteArray hugeManifest = manifest(steam, "7", "Huge", "huge").second;
        hugeManifest += "// " + QByteArray(1024 * 1024, 'x') + "\n";
        // Manifests 7 and 8 are dropped whole, for size and for a zero byte, so their prefixes
        // show ids and their folders stay out. Manifest 9 is cut inside its folder, after the
        // name, which still counts. In 11 the folder climbs from steamapps/common to
        // home/.local/share/escaped, which exists; the name is used but the folder is not listed.
        QTest::newRow("manifests huge, binary, truncated, escaping their library")
            << Tree{.dirs = {proton(steam, "7"), proton(steam, "8"), proton(steam, "9"),
                             proton(steam, "11"), common(steam, "huge"), common(steam, "bin"),
                             "home/.local/share/escaped"},
                    .files =
                        {{vdf, libraryList({"@ROOT@/" + steam})},
                         {steam + "/steamapps/appmanifest_7.acf", hugeManifest},
                         {steam + "/steamapps/appmanifest_8.acf",
                          QByteArray("\"AppState\" { \"appid\" \"8\" \"name\" \"Bin\"") + '\0' +
                              " \"installdir\" \"bin\" }"},
                         {steam + "/steamapps/appmanifest_9.acf",
                          "\"AppState\" { \"appid\" \"9\" \"name\" \"Cut\" \"installdir\" \"cu"},
                         manifest(steam, "11", "Escape", "../../../escaped")}}
            << QStringList{"Proton: Cut|" + proton(steam, "9"),
                           "Proton: Escape|" + proton(steam, "11"),
                           "Proton 7|" + proton(steam, "7"), "Proton 8|" + proton(steam, "8")};

        // Equal labels get a folder name in brackets: the library's for Proton, the parent
        // folder's for Lutris. So home/a and home/b/a, both "a", become "a (home)" and "a (b)".
        QTest::newRow("the same id in two libraries")
            << Tree{.dirs = {proton(steam, "70"), proton(lib2, "70"), "home/a/drive_c",
                             "home/b/a/drive_c"},
                    .files = {{vdf, libraryList({"@ROOT@/" + steam, "@ROOT@/mnt/lib2"})},
                              {"conf/lutris/games/a.yml", "prefix: @ROOT@/home/a\n"},
                              {"conf/lutris/games/b.yml", "prefix: @ROOT@/home/b/a\n"}},
                    .env = {"XDG_CONFIG_HOME=@ROOT@/conf"}}
            << QStringList{"Proton 70 (Steam)|" + proton(steam, "70"),
                           "Proton 70 (lib2)|" + proton(lib2, "70"),
                           "Lutris a (home)|home/a/drive_c", "Lutris a (b)|home/b/a/drive_c"};

        const QString heroic = QStringLiteral("home/.config/heroic/GamesConfig/");
        // Quest's drive_c lies in a pfx folder below the prefix named in its file, Witch's
        // directly in it; both forms are found. The "version" member is a string beside the game's
        // block and must be passed over. The cut broken.json adds nothing and does not stop the
        // files next to it.
        QTest::newRow("Heroic, natively and as a Flatpak")
            << Tree{.dirs = {"home/Games/Heroic/Prefixes/default/Witch/drive_c",
                             "home/Games/Heroic/Prefixes/default/Quest/pfx/drive_c",
                             "pfx/flat/drive_c"},
                    .files =
                        {{heroic + "Witch.json",
                          "{\"Witch\": {\"winePrefix\": \"~/Games/Heroic/Prefixes/default/Witch\","
                          " \"wineVersion\": {\"type\": \"wine\"}}, \"version\": \"v0\"}"},
                         {heroic + "Quest.json",
                          "{\"Quest\": {\"winePrefix\": "
                          "\"@ROOT@/home/Games/Heroic/Prefixes/default/Quest\"}}"},
                         {heroic + "broken.json", "{\"Broken\": {\"winePrefix\": \"@ROOT@/pfx/fl"},
                         {"home/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/"
                          "x.json",
                          "{\"x\": {\"winePrefix\": \"@ROOT@/pfx/flat\"}}"}}}
            << QStringList{"Heroic Quest|home/Games/Heroic/Prefixes/default/Quest/pfx/drive_c",
                           "Heroic Witch|home/Games/Heroic/Prefixes/default/Witch/drive_c",
                           "Heroic flat|pfx/flat/drive_c"};

        // Files of the kernel's own trees are never read, not even through a
        // link (as root, a read of /proc/kmsg waits for the next kernel message).
        QTest::newRow("lists linked into /proc")
            << Tree{.dirs = {proton(steam, "7"), proton(lib2, "500"), "pfx/x/drive_c"},
                    .links = {{vdf, "/proc/kmsg"},
                              {steam + "/config/libraryfolders.vdf", "/proc/self/cmdline"},
                              {heroic + "x.json", "/proc/kmsg"}}}
            << QStringList{"Proton 7|" + proton(steam, "7")};

        // U+202E turns the text after it around, so the first name would display as "evilexe.jpg".
        // Such characters are dropped from the label while the path keeps them, or the folder
        // could not be opened. A name with nothing else in it is written out as its code, since
        // the label would be blank.
        QTest::newRow("names with direction marks, invisible or blank")
            << Tree{.dirs = {QString::fromUtf8("home/Games/evil\u202Egpj.exe/drive_c"),
                             QString::fromUtf8("home/Games/\u200B/drive_c"),
                             QString::fromUtf8("home/Games/a\u2066\u200Db/drive_c")}}
            << QStringList{
                   QString::fromUtf8("Lutris [U+200B]|home/Games/\u200B/drive_c"),
                   QString::fromUtf8("Lutris ab|home/Games/a\u2066\u200Db/drive_c"),
                   QString::fromUtf8("Lutris evilgpj.exe|home/Games/evil\u202Egpj.exe/drive_c")};

        // Alike even in their folders: their paths tell them apart, with what
        // would not show marked.
        QTest::newRow("names alike but for an invisible character")
            << Tree{.dirs = {"home/Games/game/drive_c",
                             QString::fromUtf8("home/Games/game\u200B/drive_c")}}
            << QStringList{"Lutris game (@ROOT@/home/Games/game/drive_c)|home/Games/game/drive_c",
                           QString::fromUtf8("Lutris game (@ROOT@/home/Games/game[U+200B]/drive_c)|"
                                             "home/Games/game\u200B/drive_c")};

        // The byte 0xff occurs in no UTF-8 text, so it decodes to U+FFFD in the label and in the
        // path alike.
        QTest::newRow("folder name that is not UTF-8")
            << Tree{.rawDirs = {"home/Games/caf\xff/drive_c"}}
            << QStringList{QString::fromUtf8("Lutris caf\uFFFD|home/Games/caf\uFFFD/drive_c")};

        // Beyond what is shown of one folder, the lowest ids are kept, not the
        // first listed.
        Tree many{.files = {{vdf, libraryList({"@ROOT@/" + steam})}}};
        QStringList manyShown;
        // Made from the highest id down, so that where a folder is listed in the order of
        // creation, keeping the first 1,024 would keep 1100 to 77 and fail.
        for (int id = 1100; id >= 1; --id) {
            many.dirs << proton(steam, QByteArray::number(id).constData());
        }
        // The ids 1025 to 1100 are expected to be missing, and the rest to come in number order, 2
        // before 10.
        for (int id = 1; id <= 1024; ++id) {
            manyShown << "Proton " + QString::number(id) + u'|' +
                             proton(steam, QByteArray::number(id).constData());
        }
        QTest::newRow("1,100 prefixes") << many << manyShown;
    }

    // Builds the row's tree on disk, runs the search with an environment of the row's own, and
    // turns each place into "label|path under the root" to compare with the row's lines.
    void findsPlaces()
    {
        QFETCH(Tree, tree);
        QFETCH(QStringList, expected);

        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // The temporary folder may itself be reached through a link. With the root resolved first,
        // paths the search has resolved still lie under it, and relativeFilePath gives no "../"
        // climb.
        const QString root = QDir(scratch.path()).canonicalPath();
        const QDir dir(root);
        // Takes the text by value because replace() changes it in place.
        auto expand = [&](QString text) { return text.replace(QLatin1String("@ROOT@"), root); };

        // Made for all rows, also those that do not list it, since the working directory is moved
        // into it below.
        QVERIFY(dir.mkpath(QStringLiteral("home")));
        for (const QString& path : tree.dirs) {
            QVERIFY2(dir.mkpath(path), qPrintable(path));
        }
        for (const auto& [path, text] : tree.files) {
            QVERIFY(dir.mkpath(QFileInfo(path).path()));
            QFile file(dir.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The row's text is const, so a copy is changed. Zero bytes written is a pass, as for
            // an empty file. The file is flushed and closed at the end of the loop's turn, before
            // the search reads it.
            QVERIFY(file.write(QByteArray(text).replace("@ROOT@", root.toUtf8())) >= 0);
        }
        for (const auto& [link, target] : tree.links) {
            QVERIFY(dir.mkpath(QFileInfo(link).path()));
            // QFile::link takes the target first, the reverse of the pair's order. The target need
            // not exist or lie in the tree, as with /proc/kmsg.
            QVERIFY(QFile::link(expand(target), dir.filePath(link)));
        }
        QList<QByteArray> madeRaw; // removed by their bytes, which QDir cannot
        // Runs on a failed check too, as those return early. Being declared after scratch it is
        // destroyed first, so these folders are gone before QTemporaryDir removes the rest.
        const auto removeRaw = qScopeGuard([&] {
#ifdef Q_OS_UNIX
            // Backwards, since rmdir removes just empty folders and the parents were recorded
            // before their children.
            for (auto it = madeRaw.crbegin(); it != madeRaw.crend(); ++it) {
                ::rmdir(it->constData());
            }
#endif
        });
        for (const QByteArray& raw : tree.rawDirs) {
#ifdef Q_OS_UNIX
            QByteArray path = QFile::encodeName(root);
            // mkdir makes one level at a time, so the path grows name by name: home, home/Games
            // and so on.
            for (const QByteArray& name : raw.split('/')) {
                path += '/' + name;
                if (::mkdir(path.constData(), 0700) == 0) {
                    madeRaw << path;
                } else {
                    // A level that is already there, such as home, is fine and is not recorded, so
                    // the guard leaves it alone. Any other error fails the test.
                    QCOMPARE(errno, EEXIST);
                }
            }
#else
            QSKIP(qPrintable(QString::fromLatin1(raw.toHex()) +
                             QStringLiteral(": file names are text here, not bytes")));
#endif
        }
        for (const QString& pipe : tree.pipes) {
#ifdef Q_OS_UNIX
            QVERIFY(dir.mkpath(QFileInfo(pipe).path()));
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(pipe)).constData(), 0600), 0);
#else
            QSKIP(qPrintable(pipe + QStringLiteral(": named pipes are made the Unix way here")));
#endif
        }
        // Starts empty instead of from the system's environment, so a WINEPREFIX set for the user
        // running the tests cannot change the result.
        QProcessEnvironment env;
        for (const QString& setting : tree.env) {
            // The name is the part before the first "=", the value all that follows, further "="
            // signs included.
            env.insert(setting.section(u'=', 0, 0), expand(setting.section(u'=', 1)));
        }

        // Run from inside the home, where a relative prefix would be found if
        // it were taken.
        const QString workingDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("home"))));
        const QList<Place> places = findGamePlaces(dir.filePath(QStringLiteral("home")), env);
        // Put back before the comparison, which may return early; the next rows and the removal of
        // the scratch folder would otherwise start from inside it.
        QVERIFY(QDir::setCurrent(workingDir));

        // Labels may hold full paths where names are alike, and those are known just now that the
        // root exists.
        for (QString& line : expected) {
            line = expand(line);
        }
        QStringList found;
        for (const Place& place : places) { // a path in a label is in the system's separators
            found << QDir::fromNativeSeparators(place.label) + u'|' +
                         dir.relativeFilePath(place.path);
        }
        QCOMPARE(found, expected);
    }

    // A network share whose server has stopped answering: every stat() on it
    // waits. Played by a bindfs mount whose daemon is stopped. The search
    // gives what answered before it by its time limit and goes on alone.
    void searchLeavesOutWhatDoesNotAnswer()
    {
#ifdef Q_OS_LINUX
        // Run on Linux where bindfs and a FUSE device are present, and skipped elsewhere.
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty() || !QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            QSKIP("needs bindfs and /dev/fuse");
        }
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir root(QDir(scratch.path()).canonicalPath());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString share = root.filePath(QStringLiteral("share"));
        QVERIFY(root.mkpath(QStringLiteral("home/.wine/drive_c")));
        // The prefix lies in the folder to be served, and the home's library list names it through
        // the share. The search can thus reach it just by way of the mount.
        QVERIFY(root.mkpath(QStringLiteral("served/lib/steamapps/compatdata/7/pfx/drive_c")));
        QVERIFY(root.mkpath(QStringLiteral("share")));
        const QString vdf = root.filePath(steam + QStringLiteral("/steamapps/libraryfolders.vdf"));
        QVERIFY(root.mkpath(QFileInfo(vdf).path()));
        QVERIFY(writeAll(vdf, libraryList({share + QStringLiteral("/lib")})));

        QProcess daemon;
        // With -f bindfs stays in the foreground, so processId() is the process that serves the
        // mount and the signals below reach it.
        daemon.start(bindfs,
                     {QStringLiteral("-f"), root.filePath(QStringLiteral("served")), share});
        QVERIFY(daemon.waitForStarted());
        bool stopped = false;
        // A stopped daemon can neither answer the unmount nor exit, so it is continued first. The
        // guard is declared after the daemon and the scratch folder and so runs before both are
        // destroyed; the folder is then removed without the mount in it.
        const auto unmount = qScopeGuard([&] {
            if (stopped) {
                ::kill(static_cast<pid_t>(daemon.processId()), SIGCONT);
            }
            QProcess::execute(QStringLiteral("umount"), {share});
            daemon.waitForFinished(10000);
        });
        // A started process does not mean a finished mount. The share was made empty, so lib shows
        // there once the mount stands.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(share + QStringLiteral("/lib")).isDir(); },
                                10000));
        QCOMPARE(::kill(static_cast<pid_t>(daemon.processId()), SIGSTOP), 0);
        stopped = true;

        QElapsedTimer clock;
        clock.start();
        // The limit is 500 ms. The check below allows 2500 for a busy machine, which still fails
        // if the constructor or places() waits for the share.
        const GamePlaceSearch search(home, QProcessEnvironment(), std::chrono::milliseconds(500));
        const QList<Place> places = search.places();
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!search.finished()); // still waiting on the share
        QCOMPARE(places, (QList<Place>{
                             { QStringLiteral("Wine .wine"),
                               QDir(home).filePath(QStringLiteral(".wine/drive_c")) }}));

        // Once the share answers again, the search ends with all of it.
        QCOMPARE(::kill(static_cast<pid_t>(daemon.processId()), SIGCONT), 0);
        // Cleared after the signal has gone out, so a failure before this still has the guard
        // continue the daemon.
        stopped = false;
        QVERIFY(QTest::qWaitFor([&] { return search.finished(); }, 10000));
        // The Wine prefix from before and Proton 7 from the share, read from the same search
        // object.
        QCOMPARE(search.places().size(), 2);
#else
        QSKIP("stands in for the share with a FUSE mount");
#endif
    }
};

// The search needs no window, so a core application is enough and the suite runs without a
// display.
QTEST_GUILESS_MAIN(TestGamePlaces)
#include "tst_gameplaces.moc"
