// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// What the file suites ask of the system about files, the same on each
// system: which file a name leads to, a second name for a file, and on Unix
// the kinds of file that are no regular file (named pipes, sockets).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// The file or folder a path names, the same for every hard link of it
// ("device:inode", "volume:index"); empty when there is none. A link is
// looked at as itself.
inline QByteArray fileIdentity(const QString& path)
{
#ifdef Q_OS_WIN
    const HANDLE file = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    return ok ? QByteArray::number(info.dwVolumeSerialNumber) + ':' +
                    QByteArray::number(info.nFileIndexHigh) + ':' +
                    QByteArray::number(info.nFileIndexLow)
              : QByteArray();
#else
    struct stat status {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return QByteArray::number(quint64(status.st_dev)) + ':' +
           QByteArray::number(quint64(status.st_ino));
#endif
}

// Gives the file at existing a second name, link.
inline bool makeHardLink(const QString& existing, const QString& link)
{
#ifdef Q_OS_WIN
    return ::CreateHardLinkW(QDir::toNativeSeparators(link).toStdWString().c_str(),
                             QDir::toNativeSeparators(existing).toStdWString().c_str(),
                             nullptr) != 0;
#else
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) ==
           0;
#endif
}

// Makes the file at path, which exists, take no disk space for the length it
// is given later by QFile::resize (Unix file systems do so by themselves).
inline bool makeSparse(const QString& path)
{
#ifdef Q_OS_WIN
    const HANDLE file =
        ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_WRITE, 0,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD returned = 0;
    const bool ok =
        ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) != 0;
    ::CloseHandle(file);
    return ok;
#else
    return QFile::exists(path);
#endif
}

#ifdef Q_OS_UNIX
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

// A Unix socket's file stays after the socket is closed.
inline bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}
#endif
