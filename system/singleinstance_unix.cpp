// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "singleinstance_p.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

enum class Folder { MustExist, MakeIfMissing };

// True when dir is a folder only this user can reach: a real directory, not a
// symbolic link, owned by us, with no rights for group or others. A folder of
// our own is made 0700 when missing and has wider rights taken back; the
// runtime directory is only checked, never changed.
bool privateFolder(const QString& dir, Folder kind)
{
    const QByteArray name = QFile::encodeName(dir);
    if (kind == Folder::MakeIfMissing && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 077) != 0) {
        ok = kind == Folder::MakeIfMissing && ::fchmod(fd, 0700) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

LockAttempt tryLockFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Never through a symbolic link, never handed on to a child process, and
    // a FIFO put in its place must not hold up the open. Nothing is ever
    // written, so a file-size limit cannot hurt either.
    const int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(name.constData(), O_RDWR | flags, 0600);
    if (fd < 0 && errno == EACCES) {
        // A file left read-only still takes a lock (except on some network
        // file systems, which want it open for writing).
        fd = ::open(name.constData(), O_RDONLY | flags, 0600);
    }
    if (fd < 0) {
        return {LockFound::NotPossible};
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {LockFound::NotPossible};
    }
    // flock belongs to the open file, not to the process: a second open in
    // the same process is refused too, and closing any other descriptor of
    // the file does not drop it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return {error == EWOULDBLOCK ? LockFound::HeldElsewhere : LockFound::NotPossible};
    }
    return {LockFound::TakenHere, fd};
}

void unlockFile(qintptr handle)
{
    ::close(static_cast<int>(handle)); // drops the lock
}

// The runtime directory ($XDG_RUNTIME_DIR, or Qt's own runtime-<user> folder in
// the temp folder) is checked by Qt to be ours with mode 0700; we check it
// again, without following a symbolic link. When there is none that passes
// (unset, and the temp folder's one taken by another user), the lock goes to a
// 0700 folder of our own in the user's cache folder: inside the home, where no
// other user can plant anything. The shared temp folder itself is never used.
QString privateLockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && privateFolder(runtime, Folder::MustExist)) {
        return runtime;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString dir = QDir(cache).filePath(QStringLiteral("kelmora"));
    if (!cache.isEmpty() && QDir().mkpath(cache) && privateFolder(dir, Folder::MakeIfMissing)) {
        return dir;
    }
    return {};
}
