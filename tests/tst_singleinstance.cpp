// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The single-copy guard: a lock that only a live copy holds, whatever an
// earlier copy left behind. Other copies are played by guardprobe, a separate
// process holding the same kind of guard. On every system; rows whose name
// ends in _unix or _win exist on that system only.
#include "singleinstance.h"
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

enum class Leftover { None, Empty, Garbage, KilledCopy };
enum class Obstacle { MissingFolder, SymlinkToFile, DanglingSymlink, Directory, Device, EmptyPath };
enum class Runtime { Private, OpenToOthers, Unset };
enum class CacheFolder { Fresh, TakenByAnother, Symlink };
enum class Place { Runtime, TempFallback, Cache, Nowhere, LocalAppData };

const QString probePath = QStringLiteral(GUARDPROBE);
const QByteArray garbage("\0\xff\xfe 99999999999\nkelmora\n\n\x01", 27);
constexpr int waitMs = 10000;

// The next line the probe prints, or an empty string when none comes in time.
QString nextLine(QProcess& probe)
{
    while (!probe.canReadLine()) {
        if (!probe.waitForReadyRead(waitMs)) {
            return {};
        }
    }
    return QString::fromLatin1(probe.readLine()).trimmed();
}

// Closes the probe's input, which lets it end; true when it ended by itself.
bool finish(QProcess& probe)
{
    probe.closeWriteChannel();
    return probe.waitForFinished(waitMs) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

#ifdef Q_OS_UNIX
// A folder owned by somebody else (needs root to make).
bool makeForeignFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), 0700) == 0 && ::chown(name.constData(), 65534, 65534) == 0;
}

// Both probes of a round wait on the read end; closing the write end releases
// them at the same instant. The write end is not handed on to the probes.
struct Barrier {
    int fds[2] = {-1, -1};
    bool open() { return ::pipe(fds) == 0 && ::fcntl(fds[1], F_SETFD, FD_CLOEXEC) == 0; }
    void release()
    {
        ::close(fds[1]);
        fds[1] = -1;
    }
    ~Barrier()
    {
        for (int fd : fds) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
};

#endif

} // namespace

Q_DECLARE_METATYPE(Leftover)
Q_DECLARE_METATYPE(Obstacle)
Q_DECLARE_METATYPE(Runtime)
Q_DECLARE_METATYPE(CacheFolder)
Q_DECLARE_METATYPE(Place)

class TestSingleInstance : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QList<QPair<const char*, QByteArray>> savedEnv_;

    QString lockPath() const { return dir_->filePath(QStringLiteral("kelmora.lock")); }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(probePath).isExecutable(), qPrintable(probePath));
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "TMPDIR"}) {
            savedEnv_.append({name, qgetenv(name)});
        }
    }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void cleanup()
    {
        for (const auto& [name, value] : savedEnv_) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }

    void leftoverNeverBlocks_data()
    {
        QTest::addColumn<Leftover>("leftover");
        QTest::newRow("no file") << Leftover::None;
        QTest::newRow("empty file") << Leftover::Empty;
        QTest::newRow("garbage") << Leftover::Garbage;
        QTest::newRow("left by a killed copy") << Leftover::KilledCopy;
    }
    void leftoverNeverBlocks()
    {
        QFETCH(Leftover, leftover);
        const QString path = lockPath();
        switch (leftover) {
        case Leftover::None:
            break;
        case Leftover::Empty:
            QVERIFY(writeAll(path, {}));
            break;
        case Leftover::Garbage:
            QVERIFY(writeAll(path, garbage));
            break;
        case Leftover::KilledCopy: {
            QProcess probe;
            probe.start(probePath, {path});
            QCOMPARE(nextLine(probe), QStringLiteral("locked"));
            probe.kill();
            QVERIFY(probe.waitForFinished(waitMs));
            QVERIFY(QFileInfo::exists(path));
            break;
        }
        }
        const QByteArray before = readAll(path);

        auto first = std::make_unique<SingleInstance>(path);
        QVERIFY(first->acquire());
        QVERIFY(first->acquire()); // asking again keeps it
        SingleInstance second(path);
        QVERIFY(!second.acquire()); // a real lock, not the way out for "no lock possible"
        first.reset();              // the first copy ends
        QVERIFY(second.acquire());

        QCOMPARE(readAll(path), before); // nothing is ever written
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(!QFileInfo(path).isSymLink());
#ifdef Q_OS_UNIX
        struct stat st {
        };
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        if (leftover == Leftover::None) {
            QCOMPARE(st.st_mode & 077, 0u);
        }
#endif
    }

    void noLockPossibleStillRuns_data()
    {
        QTest::addColumn<Obstacle>("obstacle");
        QTest::newRow("missing folder") << Obstacle::MissingFolder;
#ifdef Q_OS_UNIX
        // (Links on Windows need a right that ordinary users lack.)
        QTest::newRow("symbolic link to a file_unix") << Obstacle::SymlinkToFile;
        QTest::newRow("dangling symbolic link_unix") << Obstacle::DanglingSymlink;
#endif
        QTest::newRow("a folder in its place") << Obstacle::Directory;
        QTest::newRow("a device") << Obstacle::Device;
        QTest::newRow("no path at all") << Obstacle::EmptyPath;
    }
    void noLockPossibleStillRuns()
    {
        QFETCH(Obstacle, obstacle);
        const QString target = dir_->filePath(QStringLiteral("target"));
        QString path = lockPath();
        switch (obstacle) {
        case Obstacle::MissingFolder:
            path = dir_->filePath(QStringLiteral("no/such/dir/kelmora.lock"));
            break;
        case Obstacle::SymlinkToFile:
            QVERIFY(writeAll(target, "precious"));
            QVERIFY(QFile::link(target, path));
            break;
        case Obstacle::DanglingSymlink:
            QVERIFY(QFile::link(target, path));
            break;
        case Obstacle::Directory:
            QVERIFY(QDir().mkdir(path));
            break;
        case Obstacle::Device:
#ifdef Q_OS_WIN
            path = QStringLiteral("NUL");
#else
            path = QStringLiteral("/dev/null");
#endif
            break;
        case Obstacle::EmptyPath:
            path.clear();
            break;
        }

        // Nothing is known about another copy, so both run.
        SingleInstance copy(path);
        QVERIFY(copy.acquire());
        SingleInstance another(path);
        QVERIFY(another.acquire());

        // A link is never followed: its target is not made, written or locked.
        if (obstacle == Obstacle::SymlinkToFile) {
            QCOMPARE(readAll(target), QByteArray("precious"));
            SingleInstance onTarget(target);
            QVERIFY(onTarget.acquire());
            SingleInstance secondOnTarget(target);
            QVERIFY(!secondOnTarget.acquire());
        }
        if (obstacle == Obstacle::DanglingSymlink) {
            QVERIFY(!QFileInfo::exists(target));
            QVERIFY(QFileInfo(path).isSymLink());
        }
    }

    void liveCopyBlocksUntilKilled()
    {
        QProcess holder;
        holder.start(probePath, {lockPath()});
        QCOMPARE(nextLine(holder), QStringLiteral("locked"));

        SingleInstance copy(lockPath());
        QVERIFY(!copy.acquire());

        holder.kill(); // SIGKILL, TerminateProcess: no chance to tidy up
        QVERIFY(holder.waitForFinished(waitMs));
        QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
        QVERIFY(copy.acquire());

        // and now this process is the live copy that keeps others out
        QProcess late;
        late.start(probePath, {lockPath()});
        QCOMPARE(nextLine(late), QStringLiteral("refused"));
        QVERIFY(finish(late));
    }

#ifdef Q_OS_UNIX
    // A file size limit is the Unix way; the lock file is never written.
    void writeLimitDoesNotKill()
    {
        QProcess probe;
        probe.setChildProcessModifier([] {
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
        probe.start(probePath, {lockPath()});
        QCOMPARE(nextLine(probe), QStringLiteral("locked"));
        QVERIFY(finish(probe));
    }

    // Started at the same instant, released by one pipe (guardprobe's barrier).
    void simultaneousStartsLetExactlyOneRun_data()
    {
        QTest::addColumn<bool>("leftover");
        QTest::newRow("no file") << false;
        QTest::newRow("garbage left behind") << true;
    }
    void simultaneousStartsLetExactlyOneRun()
    {
        QFETCH(bool, leftover);
        const QStringList oneWins{QStringLiteral("locked"), QStringLiteral("refused")};
        for (int round = 0; round < 50; ++round) {
            const QString path =
                leftover ? lockPath() : dir_->filePath(QStringLiteral("round%1.lock").arg(round));
            if (leftover) {
                QVERIFY(writeAll(path, garbage));
            }
            Barrier barrier;
            QVERIFY(barrier.open());
            QProcess probes[2];
            for (QProcess& probe : probes) {
                probe.start(probePath, {path, QString::number(barrier.fds[0])});
            }
            for (QProcess& probe : probes) {
                QCOMPARE(nextLine(probe), QStringLiteral("ready"));
            }
            barrier.release();
            QStringList results{nextLine(probes[0]), nextLine(probes[1])};
            results.sort();
            QVERIFY2(results == oneWins,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(results.join(u','))));
            for (QProcess& probe : probes) {
                QVERIFY(finish(probe));
            }
        }
    }

#endif

    void defaultLockPathIsPrivate_data()
    {
        QTest::addColumn<Runtime>("runtime");
        QTest::addColumn<bool>("tempFallbackTaken");
        QTest::addColumn<CacheFolder>("cacheFolder");
        QTest::addColumn<Place>("expected");
#ifdef Q_OS_UNIX
        QTest::newRow("runtime directory_unix")
            << Runtime::Private << false << CacheFolder::Fresh << Place::Runtime;
        QTest::newRow("unset, temp folder's runtime folder free_unix")
            << Runtime::Unset << false << CacheFolder::Fresh << Place::TempFallback;
        QTest::newRow("unset, temp folder's runtime folder taken_unix")
            << Runtime::Unset << true << CacheFolder::Fresh << Place::Cache;
        QTest::newRow("open to others, temp folder's runtime folder taken_unix")
            << Runtime::OpenToOthers << true << CacheFolder::Fresh << Place::Cache;
        QTest::newRow("cache folder taken too_unix")
            << Runtime::Unset << true << CacheFolder::TakenByAnother << Place::Nowhere;
        QTest::newRow("cache folder is a symbolic link_unix")
            << Runtime::Unset << true << CacheFolder::Symlink << Place::Nowhere;
#else
        // Windows keeps the user's local application data private to the user.
        QTest::newRow("local application data_win")
            << Runtime::Unset << false << CacheFolder::Fresh << Place::LocalAppData;
#endif
    }
    void defaultLockPathIsPrivate()
    {
        QFETCH(Runtime, runtime);
        QFETCH(bool, tempFallbackTaken);
        QFETCH(CacheFolder, cacheFolder);
        QFETCH(Place, expected);
        const QString lockName = QStringLiteral("kelmora.lock");
#ifdef Q_OS_WIN
        Q_UNUSED(runtime);
        Q_UNUSED(tempFallbackTaken);
        Q_UNUSED(cacheFolder);
        QCOMPARE(expected, Place::LocalAppData);
        // In a folder of the program's own there.
        const QString path = SingleInstance::defaultLockPath();
        QCOMPARE(QFileInfo(path).fileName(), lockName);
        const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
        QVERIFY(!local.isEmpty());
        QVERIFY2(path.startsWith(local + QStringLiteral("/Kelmora/"), Qt::CaseInsensitive),
                 qPrintable(path + QStringLiteral(" not in ") + local));
        QVERIFY(QFileInfo(path).dir().exists());
#else
        const bool root = ::geteuid() == 0;
        if (!root && (tempFallbackTaken || cacheFolder == CacheFolder::TakenByAnother)) {
            QSKIP("only root can give a folder to another user");
        }

        const QDir top(dir_->path());
        const QString runtimeDir = top.filePath(QStringLiteral("run"));
        const QString temp = top.filePath(QStringLiteral("tmp"));
        const QString cache = top.filePath(QStringLiteral("cache"));
        const QString ours = QDir(cache).filePath(QStringLiteral("kelmora"));
        const passwd* user = ::getpwuid(::geteuid());
        QVERIFY(user);
        const QString tempFallback =
            QDir(temp).filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name));

        QVERIFY(top.mkdir(QStringLiteral("tmp")));
        qputenv("TMPDIR", QFile::encodeName(temp));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        if (runtime == Runtime::Unset) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            const mode_t mode = runtime == Runtime::Private ? 0700 : 0755;
            QCOMPARE(::mkdir(QFile::encodeName(runtimeDir).constData(), mode), 0);
            QCOMPARE(::chmod(QFile::encodeName(runtimeDir).constData(), mode), 0);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
        }
        if (tempFallbackTaken) {
            QVERIFY(makeForeignFolder(tempFallback));
        }
        if (cacheFolder != CacheFolder::Fresh) {
            QVERIFY(top.mkdir(QStringLiteral("cache")));
        }
        if (cacheFolder == CacheFolder::TakenByAnother) {
            QVERIFY(makeForeignFolder(ours));
        }
        if (cacheFolder == CacheFolder::Symlink) {
            const QString elsewhere = top.filePath(QStringLiteral("elsewhere"));
            QCOMPARE(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);
            QVERIFY(QFile::link(elsewhere, ours));
        }

        const QString path = SingleInstance::defaultLockPath();
        switch (expected) {
        case Place::Runtime:
            QCOMPARE(path, QDir(runtimeDir).filePath(lockName));
            break;
        case Place::TempFallback:
            QCOMPARE(path, QDir(tempFallback).filePath(lockName));
            break;
        case Place::Cache:
            QCOMPARE(path, QDir(ours).filePath(lockName));
            break;
        case Place::Nowhere:
            QCOMPARE(path, QString());
            return;
        case Place::LocalAppData:
            QFAIL("a Windows place");
        }
        // The folder is ours alone, whichever it is.
        struct stat st {
        };
        QCOMPARE(::lstat(QFile::encodeName(QFileInfo(path).path()).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(st.st_mode & 077, 0u);
#endif
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
