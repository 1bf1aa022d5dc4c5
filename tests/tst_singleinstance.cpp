// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The single-copy guard: one copy per user, whatever the environment each
// copy was started from, and never stopped by another user. Other copies are
// played by guardprobe, a separate process holding the same kind of guard;
// each test function uses a program name of its own, so that no test meets a
// Kelmora the user runs, nor another test. Rows whose name ends in _unix or
// _win exist on that system only; the cases that play another user need root.
#include "system/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kelmora::system;

namespace
{

// How the environment of a copy differs from the test's own.
enum class Env {
    Inherited,
    PrivateRuntimeDir, // XDG_RUNTIME_DIR set, to a private folder
    NoRuntimeDir,      // XDG_RUNTIME_DIR unset, as under su or a cleaning launcher
    OtherHome,         // another HOME and XDG_CACHE_HOME
    Unwritable,        // every folder named in the environment is one nobody can write
    ForeignRuntimeDir, // XDG_RUNTIME_DIR is another user's folder
    Empty,             // no environment at all
    OtherProfile,      // another LOCALAPPDATA, APPDATA and USERPROFILE
    NoLocalAppData,    // LOCALAPPDATA unset
};

enum class Squat { Listening, BoundOnly, EveryName };

const QString probePath = QStringLiteral(GUARDPROBE);
constexpr int waitMs = 10000;
constexpr uint nobody = 65534;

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

// Every file and folder below dir.
QStringList everythingIn(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << it.next();
    }
    found.sort();
    return found;
}

#ifdef Q_OS_UNIX
// A folder owned by somebody else (needs root to make).
bool makeForeignFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), 0700) == 0 && ::chown(name.constData(), nobody, nobody) == 0;
}

// Runs the probe as the user nobody; a probe that cannot become nobody ends
// before it says anything.
void asNobody(QProcess& probe)
{
    probe.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(126);
        }
    });
}

#endif

#ifdef Q_OS_LINUX
// Whether the abstract socket name is bound on this machine (in this network
// namespace).
bool abstractNameBound(const QString& name)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray wanted = " @" + name.toUtf8();
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        if (line.trimmed().endsWith(wanted)) {
            return true;
        }
    }
    return false;
}
#endif

#ifdef Q_OS_UNIX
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

Q_DECLARE_METATYPE(Env)
Q_DECLARE_METATYPE(Squat)

class TestSingleInstance : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString program_;
    int round_ = 0;
    // A copy of the probe that every user can run, for the cases that play
    // another user: the build folder may lie where nobody else can reach.
    QTemporaryDir sharedProbeDir_;
    QString sharedProbe_;

    QString place(const QString& name) const { return dir_->filePath(name); }

    // The environment a copy is started with.
    QProcessEnvironment environment(Env kind) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        switch (kind) {
        case Env::Inherited:
            break;
        case Env::PrivateRuntimeDir:
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), place(QStringLiteral("run")));
            break;
        case Env::NoRuntimeDir:
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            break;
        case Env::OtherHome:
            env.insert(QStringLiteral("HOME"), place(QStringLiteral("home")));
            env.insert(QStringLiteral("XDG_CACHE_HOME"), place(QStringLiteral("home/.cache")));
            break;
        case Env::Unwritable:
            // (/proc takes no new file, not even from root.)
            for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "TMPDIR"}) {
                env.insert(QString::fromLatin1(name), QStringLiteral("/proc"));
            }
            break;
        case Env::ForeignRuntimeDir:
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), place(QStringLiteral("foreign")));
            break;
        case Env::Empty:
            env.clear();
            break;
        case Env::OtherProfile:
            env.insert(QStringLiteral("LOCALAPPDATA"),
                       QDir::toNativeSeparators(place(QStringLiteral("home/Local"))));
            env.insert(QStringLiteral("APPDATA"),
                       QDir::toNativeSeparators(place(QStringLiteral("home/Roaming"))));
            env.insert(QStringLiteral("USERPROFILE"),
                       QDir::toNativeSeparators(place(QStringLiteral("home"))));
            break;
        case Env::NoLocalAppData:
            env.remove(QStringLiteral("LOCALAPPDATA"));
            break;
        }
        return env;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(probePath).isExecutable(), qPrintable(probePath));
#ifdef Q_OS_UNIX
        if (::geteuid() == 0) {
            QVERIFY(sharedProbeDir_.isValid());
            QVERIFY(QFile::setPermissions(sharedProbeDir_.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther |
                                              QFile::ReadGroup | QFile::ExeGroup));
            sharedProbe_ = sharedProbeDir_.filePath(QStringLiteral("guardprobe"));
            QVERIFY(QFile::copy(probePath, sharedProbe_));
            QVERIFY(QFile::setPermissions(sharedProbe_, QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadOther |
                                                            QFile::ExeOther | QFile::ReadGroup |
                                                            QFile::ExeGroup));
        }
#endif
    }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        program_ = QStringLiteral("KelmoraTest%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(++round_);
    }

    void oneCopyPerUser()
    {
        auto first = std::make_unique<SingleInstance>(program_);
        QVERIFY(!first->anotherCopyRuns());
        QVERIFY(first->holdsName());
        QVERIFY(!first->anotherCopyRuns()); // asking again keeps it

        SingleInstance second(program_);
        QVERIFY(second.anotherCopyRuns());
        QVERIFY(!second.holdsName());
        SingleInstance otherProgram(program_ + QStringLiteral("Other"));
        QVERIFY(!otherProgram.anotherCopyRuns());

        // The first copy ends; the name is free again.
        first.reset();
        QVERIFY(!second.anotherCopyRuns());
        QVERIFY(second.holdsName());
#ifdef Q_OS_LINUX
        QVERIFY(abstractNameBound(QStringLiteral("%1-%2-0").arg(program_).arg(::geteuid())));
#endif
    }

    // Copies started from different environments still meet, and the guard
    // writes nothing into the folders the environment names.
    void copiesFromDifferingEnvironmentsMeet_data()
    {
        QTest::addColumn<Env>("firstEnv");
        QTest::addColumn<Env>("secondEnv");
#ifdef Q_OS_UNIX
        QTest::newRow("with and without XDG_RUNTIME_DIR_unix")
            << Env::PrivateRuntimeDir << Env::NoRuntimeDir;
        QTest::newRow("without and with XDG_RUNTIME_DIR_unix")
            << Env::NoRuntimeDir << Env::PrivateRuntimeDir;
        QTest::newRow("another HOME_unix") << Env::Inherited << Env::OtherHome;
        QTest::newRow("unwritable folders_unix") << Env::Unwritable << Env::PrivateRuntimeDir;
        QTest::newRow("another user's runtime folder_unix")
            << Env::ForeignRuntimeDir << Env::PrivateRuntimeDir;
        QTest::newRow("an empty environment_unix") << Env::Empty << Env::OtherHome;
#else
        QTest::newRow("another profile_win") << Env::Inherited << Env::OtherProfile;
        QTest::newRow("without LOCALAPPDATA_win") << Env::NoLocalAppData << Env::OtherProfile;
#endif
    }
    void copiesFromDifferingEnvironmentsMeet()
    {
        QFETCH(Env, firstEnv);
        QFETCH(Env, secondEnv);
        const QDir top(dir_->path());
        for (const char* sub : {"run", "home", "home/.cache", "home/Local", "home/Roaming"}) {
            QVERIFY(top.mkpath(QString::fromLatin1(sub)));
        }
        QVERIFY(QFile::setPermissions(place(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
#ifdef Q_OS_UNIX
        if (firstEnv == Env::ForeignRuntimeDir) {
            if (::geteuid() != 0) {
                QSKIP("only root can give a folder to another user");
            }
            QVERIFY(makeForeignFolder(place(QStringLiteral("foreign"))));
        }
#endif
        const QStringList before = everythingIn(top.path());

        QProcess first, second;
        first.setProcessEnvironment(environment(firstEnv));
        second.setProcessEnvironment(environment(secondEnv));
        first.start(probePath, {program_});
        QCOMPARE(nextLine(first), QStringLiteral("runs"));
        second.start(probePath, {program_});
        QCOMPARE(nextLine(second), QStringLiteral("refused"));
        QVERIFY(finish(second));
        QVERIFY(finish(first));

        // and the other way round, once the first has ended
        QProcess third;
        third.setProcessEnvironment(environment(secondEnv));
        third.start(probePath, {program_});
        QCOMPARE(nextLine(third), QStringLiteral("runs"));
        QVERIFY(finish(third));

        QCOMPARE(everythingIn(top.path()), before);
    }

    void liveCopyBlocksUntilKilled()
    {
        QProcess holder;
        holder.start(probePath, {program_});
        QCOMPARE(nextLine(holder), QStringLiteral("runs"));

        SingleInstance copy(program_);
        QVERIFY(copy.anotherCopyRuns());

        holder.kill(); // SIGKILL, TerminateProcess: no chance to tidy up
        QVERIFY(holder.waitForFinished(waitMs));
        QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
        QVERIFY(!copy.anotherCopyRuns());
        QVERIFY(copy.holdsName());

        // and now this process is the live copy that keeps others out
        QProcess late;
        late.start(probePath, {program_});
        QCOMPARE(nextLine(late), QStringLiteral("refused"));
        QVERIFY(finish(late));
    }

#ifdef Q_OS_UNIX
    // One user's copies exclude each other; another user's copy runs beside
    // them, and is excluded by its own user's copies alike.
    void anotherUsersCopyRuns()
    {
        if (::geteuid() != 0) {
            QSKIP("only root can start a copy as another user");
        }
        SingleInstance ours(program_);
        QVERIFY(!ours.anotherCopyRuns());

        QProcess theirs, theirSecond;
        asNobody(theirs);
        asNobody(theirSecond);
        theirs.start(sharedProbe_, {program_});
        QCOMPARE(nextLine(theirs), QStringLiteral("runs"));
        theirSecond.start(sharedProbe_, {program_});
        QCOMPARE(nextLine(theirSecond), QStringLiteral("refused"));

        SingleInstance oursAgain(program_);
        QVERIFY(oursAgain.anotherCopyRuns());
        QVERIFY(finish(theirSecond));
        QVERIFY(finish(theirs));
    }

    // Another user who binds this user's name first, listening or not, does
    // not stop this user's copy; the copy takes the next name, where later
    // copies still find it, even after the squatter left.
#ifdef Q_OS_LINUX
    void foreignHolderNeverBlocks_data()
    {
        QTest::addColumn<Squat>("squat");
        QTest::newRow("listening") << Squat::Listening;
        QTest::newRow("bound, not listening") << Squat::BoundOnly;
        QTest::newRow("every name") << Squat::EveryName;
    }
    void foreignHolderNeverBlocks()
    {
        QFETCH(Squat, squat);
        if (::geteuid() != 0) {
            QSKIP("only root can start a copy as another user");
        }
        const auto name = [this](int index) {
            return QStringLiteral("%1-%2-%3").arg(program_).arg(::geteuid()).arg(index);
        };
        const int squatted = squat == Squat::EveryName ? 4 : 1;
        QProcess squatters[4];
        for (int index = 0; index < squatted; ++index) {
            asNobody(squatters[index]);
            QStringList arguments{QStringLiteral("--squat"), name(index)};
            if (squat == Squat::BoundOnly) {
                arguments << QStringLiteral("--bound-only");
            }
            squatters[index].start(sharedProbe_, arguments);
            QCOMPARE(nextLine(squatters[index]), QStringLiteral("squatting"));
        }

        QProcess copy;
        copy.start(probePath, {program_});
        if (squat == Squat::EveryName) {
            // Nothing can be told: the copy runs, and so does the next.
            QCOMPARE(nextLine(copy), QStringLiteral("runs unguarded"));
            SingleInstance next(program_);
            QVERIFY(!next.anotherCopyRuns());
            QVERIFY(!next.holdsName());
        } else {
            QCOMPARE(nextLine(copy), QStringLiteral("runs"));
            QVERIFY(abstractNameBound(name(1)));
            SingleInstance second(program_);
            QVERIFY(second.anotherCopyRuns());

            // The squatter leaves; a copy that takes the first name again
            // still finds the one on the next.
            QVERIFY(finish(squatters[0]));
            SingleInstance third(program_);
            QVERIFY(third.anotherCopyRuns());
            QVERIFY(!third.holdsName());
        }
        QVERIFY(finish(copy));
        for (int index = 0; index < squatted; ++index) {
            if (squatters[index].state() != QProcess::NotRunning) {
                QVERIFY(finish(squatters[index]));
            }
        }
    }
#endif

    // Every copy that asks leaves a connection in the holder's queue; the
    // holder's event loop takes them as they come, so that the queue never
    // fills and copies past its length are still refused.
#ifdef Q_OS_LINUX
    void manyRefusedCopies()
    {
        SingleInstance holder(program_);
        QVERIFY(!holder.anotherCopyRuns());
        QFile limit(QStringLiteral("/proc/sys/net/core/somaxconn"));
        QVERIFY(limit.open(QIODevice::ReadOnly));
        bool read = false;
        const int queueLength = limit.readAll().trimmed().toInt(&read);
        QVERIFY(read);
        for (int copy = 0; copy <= queueLength + 64; ++copy) {
            SingleInstance another(program_);
            QVERIFY2(another.anotherCopyRuns(), qPrintable(QString::number(copy)));
            if (copy % 64 == 0) {
                QCoreApplication::processEvents();
            }
        }
    }
#endif

    // When no socket can be made there is nothing to tell by: the copy runs.
    void noSocketStillRuns()
    {
        SingleInstance holder(program_);
        QVERIFY(!holder.anotherCopyRuns());

        // No descriptor free below the limit.
        const int lowestFree = ::dup(0);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit none = old;
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
        SingleInstance copy(program_);
        const bool another = copy.anotherCopyRuns();
        const bool held = copy.holdsName();
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
        QVERIFY(!another);
        QVERIFY(!held);
    }

    // Started at the same instant, released by one pipe (guardprobe's barrier).
    void simultaneousStartsLetExactlyOneRun()
    {
        const QStringList oneWins{QStringLiteral("refused"), QStringLiteral("runs")};
        for (int round = 0; round < 50; ++round) {
            Barrier barrier;
            QVERIFY(barrier.open());
            QProcess probes[2];
            for (QProcess& probe : probes) {
                probe.start(probePath, {program_, QString::number(barrier.fds[0])});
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
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
