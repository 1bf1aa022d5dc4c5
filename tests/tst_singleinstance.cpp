#include "singleinstance.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString lockPath() const { return dir_.filePath(QStringLiteral("kelmora.lock")); }

private slots:
    void secondCopyIsRefusedWhileFirstRuns()
    {
        auto first = std::make_unique<SingleInstance>(lockPath());
        QVERIFY(first->acquire());
        SingleInstance second(lockPath());
        QVERIFY(!second.acquire());
        first.reset(); // the first copy ends
        QVERIFY(second.acquire());
    }

    void lockOfCrashedCopyIsTakenOver()
    {
        // a pid that surely belonged to a process that is gone
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());

        QFile lock(lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pid) + "\nkelmora\n" + QSysInfo::machineHostName().toUtf8() +
                   "\n");
        lock.close();

        SingleInstance copy(lockPath());
        QVERIFY(copy.acquire());
        SingleInstance another(lockPath());
        QVERIFY(!another.acquire());
    }

    void noPlaceForALockStillRuns()
    {
        SingleInstance copy(dir_.filePath(QStringLiteral("no/such/dir/kelmora.lock")));
        QVERIFY(copy.acquire());
    }

    void defaultLockIsInUsersRuntimeDirectory()
    {
        qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
        QCOMPARE(SingleInstance::defaultLockPath(), lockPath());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
