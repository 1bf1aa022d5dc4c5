// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Reading and saving the settings file against what an unlucky or hostile
// user can put in its place, on every system; rows whose name ends in _unix
// or _win exist on that system only. Every call that could hang or end its
// process runs in fileprobe, waited on with a deadline.
#include "system/settingsfile.h"
#include "tests/systemfiles.h"
#include "tests/wholefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kelmora::system;

namespace
{

constexpr int probeDeadlineMs = 20000;

#ifdef Q_OS_UNIX
struct stat statusOf(const QString& path)
{
    struct stat status {
    };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}
#endif

struct ProbeRun {
    bool finished = false;
    bool crashed = false;
    QByteArray out;
};

ProbeRun runProbe(const QStringList& arguments)
{
    QProcess probe;
    probe.start(QStringLiteral(FILEPROBE_PATH), arguments);
    ProbeRun run;
    run.finished = probe.waitForFinished(probeDeadlineMs);
    if (!run.finished) {
        probe.kill();
        probe.waitForFinished();
        return run;
    }
    run.crashed = probe.exitStatus() == QProcess::CrashExit;
    run.out = probe.readAllStandardOutput().trimmed();
    return run;
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString at(const QString& name) const { return dir_.filePath(name); }

private slots:
    void readTakesOnlyRegularFilesOfEnoughLength_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("limit"); // empty: what availableMemory() says
        QTest::addColumn<QByteArray>("expected");

        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("directory")));
        QVERIFY(writeAll(at("empty"), {}));
        for (const int length : {49, 50, 53, 64}) {
            QVERIFY(writeAll(at(QString::number(length)), pattern(length, length)));
        }

        const QByteArray ok = "bytes";
        const QByteArray unreadable = "Unreadable";
#ifdef Q_OS_UNIX
        QVERIFY(makeFifo(at("fifo")));
        QVERIFY(makeSocket(at("socket")));
        QVERIFY(QFile::link(at("nowhere"), at("dangling")));
        QVERIFY(QFile::link(at("53"), at("link-to-53")));
        QTest::newRow("fifo without writer_unix") << at("fifo") << "" << unreadable;
        QTest::newRow("unix socket_unix") << at("socket") << "" << unreadable;
        QTest::newRow("/dev/zero_unix") << "/dev/zero"
                                        << "" << unreadable;
        QTest::newRow("dangling symlink_unix") << at("dangling") << "" << unreadable;
        QTest::newRow("symlink to 53 bytes_unix") << at("link-to-53") << "" << ok;
#else
        QTest::newRow("the NUL device_win") << "NUL"
                                            << "" << unreadable;
        QTest::newRow("the console_win") << "CONIN$"
                                         << "" << unreadable;
#endif
        QTest::newRow("directory") << at("directory") << "" << unreadable;
        QTest::newRow("missing") << at("nowhere") << "" << unreadable;
        QTest::newRow("empty") << at("empty") << "" << QByteArray("TooShort");
        QTest::newRow("49 bytes") << at("49") << "" << QByteArray("TooShort");
        QTest::newRow("50 bytes") << at("50") << "" << ok;
        QTest::newRow("53 bytes") << at("53") << "" << ok;
        QTest::newRow("64 bytes") << at("64") << "" << ok;
        QTest::newRow("64 bytes, memory for 63") << at("64") << "63" << unreadable;
        QTest::newRow("64 bytes, memory for 64") << at("64") << "64" << ok;
        QTest::newRow("short before too large") << at("49") << "10" << QByteArray("TooShort");
    }

    void readTakesOnlyRegularFilesOfEnoughLength()
    {
        QFETCH(QString, path);
        QFETCH(QString, limit);
        QFETCH(QByteArray, expected);

        QStringList arguments{QStringLiteral("read"), path, QStringLiteral("50")};
        if (!limit.isEmpty()) {
            arguments << limit;
        }
        const ProbeRun run = runProbe(arguments);
        QVERIFY2(run.finished, "the read hung");
        QVERIFY(!run.crashed);
        if (expected == "bytes") {
            expected += ' ' + readAll(path).toHex();
        }
        QCOMPARE(run.out, expected);
    }

    void fileLargerThanMemoryIsRefused()
    {
        const std::optional<std::uint64_t> available = availableMemory();
        QVERIFY(available.has_value());
        QVERIFY(*available > 0);

        // sparse: no disk and no memory behind it
        const auto length = std::max<std::uint64_t>(std::uint64_t{64} << 30, 2 * *available);
        QFile huge(at("huge"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.close();
        if (!makeSparse(at("huge")) || !huge.resize(static_cast<qint64>(length))) {
            QSKIP("the temporary directory takes no file this large");
        }

        const ProbeRun run = runProbe({QStringLiteral("read"), at("huge"), QStringLiteral("50")});
        QVERIFY2(run.finished, "the read went through the whole file");
        QCOMPARE(run.out, QByteArray("Unreadable"));
        QFile::remove(at("huge"));
    }

#ifdef Q_OS_LINUX
    // A kernel file says it holds a page but gives a few bytes: to the read it
    // is a file that was cut after it was opened.
    void fileEndingBeforeItsLengthIsRefused()
    {
        const QString path = QStringLiteral("/sys/devices/system/cpu/online");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().size() >= QFileInfo(path).size()) {
            QSKIP("no kernel file shorter than its length here");
        }
        const ReadResult read = readSettingsFile(path, 1, std::nullopt);
        QVERIFY(std::holds_alternative<ReadRefusal>(read));
        QCOMPARE(std::get<ReadRefusal>(read), ReadRefusal::Unreadable);
    }

#endif

    void saveGoesOverTheSameFileInPlace_data()
    {
        QTest::addColumn<int>("before"); // -1: the file was deleted
        QTest::addColumn<int>("written");

        QTest::newRow("same length") << 64 << 64;
        QTest::newRow("grew: tail kept") << 80 << 53;
        QTest::newRow("shrank: length back") << 20 << 53;
        QTest::newRow("deleted: created again") << -1 << 53;
    }

    // The save writes over the same file: another name of it sees the bytes,
    // it stays one file with its rights, a longer file keeps its tail, and the
    // game may hold it open for reading meanwhile.
    void saveGoesOverTheSameFileInPlace()
    {
        QFETCH(int, before);
        QFETCH(int, written);

        const QString path = at(QStringLiteral("save-%1-%2").arg(before).arg(written));
        const QString link = path + QStringLiteral(".link");
        const QByteArray old = before < 0 ? QByteArray() : pattern(before, 3);
        const QByteArray now = pattern(written, 100);
        QFile reader(path); // the game reading it
        if (before >= 0) {
            QVERIFY(writeAll(path, old));
#ifdef Q_OS_UNIX
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
#endif
            QVERIFY(makeHardLink(path, link));
            QVERIFY(reader.open(QIODevice::ReadOnly));
        }
        const QByteArray was = fileIdentity(path);

        QVERIFY(writeSettingsFile(path, byteSpan(now)));
        reader.close();

        const QByteArray expected = now + old.mid(written);
        QCOMPARE(readAll(path), expected);
        QVERIFY(QFileInfo(path).isFile());
        if (before >= 0) {
            QCOMPARE(fileIdentity(path), was);
            QCOMPARE(fileIdentity(link), was);
            QCOMPARE(readAll(link), expected);
        }
#ifdef Q_OS_UNIX
        const struct stat is = statusOf(path);
        if (before >= 0) {
            QCOMPARE(is.st_mode & 07777, mode_t{0640});
            QCOMPARE(is.st_nlink, nlink_t{2});
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            QCOMPARE(is.st_mode & 07777, mode_t(0666 & ~mask));
        }
#endif
    }

    void saveLeavesAnythingButARegularFileAlone_data()
    {
        QTest::addColumn<QString>("name");

#ifdef Q_OS_UNIX
        QTest::newRow("fifo in its place_unix") << "fifo-in-place";
        QTest::newRow("unix socket in its place_unix") << "socket-in-place";
#endif
        QTest::newRow("directory in its place") << "directory-in-place";
    }

    void saveLeavesAnythingButARegularFileAlone()
    {
        QFETCH(QString, name);

        // the file was read, then replaced before the save
        const QString path = at(name);
        QVERIFY(writeAll(path, pattern(64, 0)));
        QVERIFY(QFile::remove(path));
        if (name.startsWith(QLatin1String("directory"))) {
            QVERIFY(QDir(dir_.path()).mkdir(name));
        }
#ifdef Q_OS_UNIX
        if (name.startsWith(QLatin1String("fifo"))) {
            QVERIFY(makeFifo(path));
        } else if (name.startsWith(QLatin1String("socket"))) {
            QVERIFY(makeSocket(path));
        }
        const struct stat was = statusOf(path);
#endif
        const QByteArray identity = fileIdentity(path);
        QVERIFY(!identity.isEmpty());

        const ProbeRun run = runProbe({QStringLiteral("write"), path, pattern(64, 9).toHex()});
        QVERIFY2(run.finished, "the save hung");
        QCOMPARE(run.out, QByteArray("failed"));

        QCOMPARE(fileIdentity(path), identity);
        QCOMPARE(QFileInfo(path).isDir(), name.startsWith(QLatin1String("directory")));
#ifdef Q_OS_UNIX
        const struct stat is = statusOf(path);
        QCOMPARE(is.st_mode, was.st_mode);
        QCOMPARE(is.st_size, was.st_size);
#endif
    }

    // Past 260 characters (MAX_PATH, where Windows stops a path unless it is
    // written in its \\?\ form) a file is read and saved, and a missing one
    // made, whether or not long paths are enabled for the machine; with
    // either separator and, on Windows, with ".." on the way (which a Unix
    // system resolves through the folder named before it).
    void longPathsReadAndSave_data()
    {
        QTest::addColumn<QString>("through"); // between the folders and the file's name
        QTest::newRow("plain") << QStringLiteral("/");
#ifdef Q_OS_WIN
        QTest::newRow("with .._win") << QStringLiteral("/绕路/../");
#endif
    }
    void longPathsReadAndSave()
    {
        QFETCH(QString, through);
        QString folder = dir_.path();
        for (int i = 0; folder.size() < 300; ++i) {
            folder += QStringLiteral("/游戏 设置 目录 %1").arg(i);
        }
        QVERIFY(QDir().mkpath(folder));
        const QString written = folder + through;
        const QString file = folder + QStringLiteral("/game.cfg");
        QVERIFY(writeAll(file, pattern(64, 11)));
        for (const QString& asked :
             {written + QStringLiteral("game.cfg"),
              QDir::toNativeSeparators(written + QStringLiteral("game.cfg"))}) {
            const ReadResult read = readSettingsFile(asked, 50, availableMemory());
            QVERIFY(std::holds_alternative<QByteArray>(read));
            QCOMPARE(std::get<QByteArray>(read), pattern(64, 11));
            const QByteArray edited = QByteArray(53, '\x5a');
            QVERIFY(writeSettingsFile(asked, byteSpan(edited)));
            QCOMPARE(readAll(file), edited + pattern(64, 11).mid(53));
            QVERIFY(writeAll(file, pattern(64, 11)));
        }
        const QByteArray bytes = pattern(53, 7);
        QFile::remove(folder + QStringLiteral("/new.cfg"));
        QVERIFY(writeSettingsFile(written + QStringLiteral("new.cfg"), byteSpan(bytes)));
        QCOMPARE(readAll(folder + QStringLiteral("/new.cfg")), bytes);
    }

#ifdef Q_OS_UNIX
    // A file size limit and its signal are the Unix way; Windows has neither.
    void saveOverWriteLimit_data()
    {
        QTest::addColumn<bool>("ignored");

        QTest::newRow("signal ignored: the save fails") << true;
        QTest::newRow("signal at its default: the program dies") << false;
    }

    void saveOverWriteLimit()
    {
        QFETCH(bool, ignored);

        const QString path = at(QStringLiteral("limited-%1").arg(ignored));
        const QByteArray old = pattern(64, 5);
        const QByteArray now = pattern(64, 50);
        QVERIFY(writeAll(path, old));

        const ProbeRun run =
            runProbe({QStringLiteral("limit"), path, now.toHex(), QStringLiteral("32"),
                      ignored ? QStringLiteral("ignore") : QStringLiteral("default")});
        QVERIFY2(run.finished, "the save hung");
        if (ignored) {
            QVERIFY(!run.crashed);
            QCOMPARE(run.out, QByteArray("failed"));
        } else {
            QVERIFY(run.crashed);
        }
        // the bytes below the limit were written, those past it are untouched
        QCOMPARE(readAll(path), now.left(32) + old.mid(32));
    }
#endif
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
