// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "singleinstance.h"

#include <QDir>
#include <QStandardPaths>

#include <qt_windows.h>

#include <string>

SingleInstance::~SingleInstance()
{
    if (handle_ == -1) {
        return;
    }
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED overlapped{};
    ::UnlockFileEx(file, 0, 1, 0, &overlapped);
    ::CloseHandle(file);
}

bool SingleInstance::acquire()
{
    if (handle_ != -1) {
        return true;
    }
    // As on every system: only "another process holds the lock" stops the
    // program; any other failure runs it without a lock.
    if (path_.isEmpty()) {
        return true;
    }
    const std::wstring name = QDir::toNativeSeparators(path_).toStdWString();
    // A reparse point (symbolic link, junction) is opened as itself, not
    // followed, and then refused below. The handle is not inherited.
    const HANDLE file =
        ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        ::CloseHandle(file);
        return true;
    }
    // The lock ends with the process, however it ends.
    OVERLAPPED overlapped{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &overlapped)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        return error != ERROR_LOCK_VIOLATION;
    }
    handle_ = reinterpret_cast<qintptr>(file);
    return true;
}

// The user's local application data (%LOCALAPPDATA%), which Windows keeps
// private to the user: the lock goes into a folder of our own there.
QString SingleInstance::defaultLockPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = QDir(base).filePath(QStringLiteral("Kelmora"));
    if (base.isEmpty() || !QDir().mkpath(dir)) {
        return {};
    }
    return QDir(dir).filePath(QStringLiteral("kelmora.lock"));
}
