// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The system's half of the single-copy guard: calls that only report what
// they found. What each finding means for the program is decided once, in
// singleinstance.cpp.
#pragma once

#include <QString>
#include <QtGlobal>

enum class LockFound {
    TakenHere,     // the lock is ours now, held through handle
    HeldElsewhere, // another open of the file holds it
    NotPossible,   // no lock can be had on that path (no folder, no rights, not a plain file)
};

struct LockAttempt {
    LockFound found;
    qintptr handle = -1; // the open, locked file (a descriptor or a HANDLE) when TakenHere
};

// Opens path (made when missing, never followed through a link, never
// inherited by a child) and tries an exclusive lock on it without waiting.
LockAttempt tryLockFile(const QString& path);
// Drops the lock and closes the file.
void unlockFile(qintptr handle);
// A folder private to the user for the lock file; empty when none can be had.
QString privateLockFolder();
