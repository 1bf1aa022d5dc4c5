// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Tells whether another copy of the program already runs for this user, by an
// advisory lock on a per-user file that the running copy holds for its whole
// life. The operating system drops the lock when the process ends, however it
// ends, so the file itself carries nothing: it is never written, never
// removed, and whatever a crash left in it does not matter.
#pragma once

#include <QString>

class SingleInstance
{
public:
    explicit SingleInstance(const QString& lockPath) : path_(lockPath) {}
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock and holds it until this object is destroyed. False only
    // when a live copy holds it. When no lock can be made at all (no
    // directory, no rights, a symbolic link or something other than a plain
    // file in its place) nothing is known about another copy, and the
    // program runs: true, without a lock.
    bool acquire();

    // The lock file, kelmora.lock, in a folder private to the user (see the
    // system's .cpp file for where); empty when no such folder can be had.
    static QString defaultLockPath();

private:
    QString path_;
    // The open, locked file (a descriptor on Unix, a HANDLE on Windows), or
    // -1 while no lock is held.
    qintptr handle_ = -1;
};
