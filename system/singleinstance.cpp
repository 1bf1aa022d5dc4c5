// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// What a lock means, the same on every system:
//   held by another open   another copy runs: this one stops;
//   left by a copy that ended, however it ended   nothing: the system has
//                          dropped the lock with the process, and the file
//                          itself carries nothing, so it is simply taken;
//   impossible             (no folder, no path, no rights, a link or
//                          something other than a plain file in its place)
//                          nothing is known about another copy, and refusing
//                          to run would leave the user without the program:
//                          it runs, without a lock.
#include "singleinstance.h"

#include "singleinstance_p.h"

#include <QDir>

namespace
{

constexpr QLatin1String lockFileName{"kelmora.lock"};

} // namespace

SingleInstance::~SingleInstance()
{
    if (handle_ != -1) {
        unlockFile(handle_);
    }
}

bool SingleInstance::acquire()
{
    if (handle_ != -1) {
        return true;
    }
    if (path_.isEmpty()) {
        return true; // no lock can be had
    }
    const LockAttempt attempt = tryLockFile(path_);
    switch (attempt.found) {
    case LockFound::TakenHere:
        handle_ = attempt.handle;
        return true;
    case LockFound::HeldElsewhere:
        return false;
    case LockFound::NotPossible:
        break;
    }
    return true;
}

QString SingleInstance::defaultLockPath()
{
    const QString folder = privateLockFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(lockFileName);
}
