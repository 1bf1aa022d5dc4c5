#include "singleinstance.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <signal.h>

namespace
{

bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

SingleInstance::SingleInstance(const QString& lockPath) : lock_(lockPath)
{
    // Only a dead holder makes the lock stale, never its age.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    if (lock_.tryLock(0)) {
        return true;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        // No lock file can be made here at all (no runtime directory, no
        // rights): that tells nothing about another copy, and refusing to run
        // would leave the user without the program.
        return true;
    }
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_.getLockInfo(&pid, &host, &app) && processGone(pid) && lock_.removeStaleLockFile()) {
        return lock_.tryLock(0);
    }
    return false;
}

QString SingleInstance::defaultLockPath()
{
    // The runtime directory is private to the user, so another user's copy
    // never blocks this one.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    }
    return QDir(dir).filePath(QStringLiteral("kelmora.lock"));
}
