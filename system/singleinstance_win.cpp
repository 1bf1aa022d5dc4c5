// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "singleinstance_p.h"

#include <QDir>
#include <QStandardPaths>

#include <qt_windows.h>

#include <string>

LockAttempt tryLockFile(const QString& path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // A reparse point (symbolic link, junction) is opened as itself, not
    // followed, and then refused below. The handle is not inherited.
    const HANDLE file =
        ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {LockFound::NotPossible};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        ::CloseHandle(file);
        return {LockFound::NotPossible};
    }
    // The lock ends with the process, however it ends.
    OVERLAPPED overlapped{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &overlapped)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        return {error == ERROR_LOCK_VIOLATION ? LockFound::HeldElsewhere : LockFound::NotPossible};
    }
    return {LockFound::TakenHere, reinterpret_cast<qintptr>(file)};
}

void unlockFile(qintptr handle)
{
    const HANDLE file = reinterpret_cast<HANDLE>(handle);
    OVERLAPPED overlapped{};
    ::UnlockFileEx(file, 0, 1, 0, &overlapped);
    ::CloseHandle(file);
}

// The user's local application data (%LOCALAPPDATA%), which Windows keeps
// private to the user: the lock goes into a folder of our own there.
QString privateLockFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = QDir(base).filePath(QStringLiteral("Kelmora"));
    if (base.isEmpty() || !QDir().mkpath(dir)) {
        return {};
    }
    return dir;
}
