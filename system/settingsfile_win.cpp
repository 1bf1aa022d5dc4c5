// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/private/nativefile_p.h"
#include "system/settingsfile.h"

#include <QDir>

#include <qt_windows.h>

#include <string>

namespace kelmora::system
{

namespace
{

HANDLE handleOf(qintptr handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// The name as the system takes it. A path of MAX_PATH characters or more
// passes in its ordinary form only where long paths are enabled for the whole
// machine (the manifest's longPathAware asks for no more than that); in the
// \\?\ form it passes whatever that setting. That form is taken as it
// stands, without the clean-up the system does otherwise, so separators,
// "." and ".." are put right here first. Shorter paths go as they are.
std::wstring systemName(const QString& path)
{
    QString name = QDir::toNativeSeparators(path);
    const bool drive = name.size() > 2 && name[1] == u':' && name[2] == u'\\';
    const bool share = name.startsWith(QLatin1String("\\\\")) &&
                       !name.startsWith(QLatin1String("\\\\?\\")) &&
                       !name.startsWith(QLatin1String("\\\\.\\"));
    if (name.size() >= MAX_PATH && (drive || share)) {
        name = QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(path)));
        name =
            drive ? QLatin1String("\\\\?\\") + name : QLatin1String("\\\\?\\UNC\\") + name.mid(2);
    }
    return name.toStdWString();
}

// The game may read or replace the file meanwhile: every sharing mode is
// granted. A handle is never inherited.
qintptr openName(const QString& path, DWORD access, DWORD disposition, DWORD flags = 0)
{
    const std::wstring name = systemName(path);
    const HANDLE handle =
        ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    return reinterpret_cast<qintptr>(handle);
}

} // namespace

// A pipe whose instances are all busy fails the open at once; a pipe, console
// or device that opens is refused by its type before anything is read.
NativeFile NativeFile::openForReading(const QString& path)
{
    return NativeFile(openName(path, GENERIC_READ, OPEN_EXISTING));
}

NativeFile NativeFile::openForWriting(const QString& path)
{
    qintptr handle = openName(path, GENERIC_WRITE, OPEN_EXISTING);
    if (handle == closed && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
        // Made at exactly this name: with the reparse point not followed, a
        // dangling link in its place already exists and fails the creation.
        handle = openName(path, GENERIC_WRITE, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT);
    }
    return NativeFile(handle);
}

NativeFile::~NativeFile()
{
    if (handle_ != closed) {
        ::CloseHandle(handleOf(handle_));
    }
}

std::optional<std::uint64_t> NativeFile::regularFileLength()
{
    const HANDLE file = handleOf(handle_);
    if (handle_ == closed || ::GetFileType(file) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (!::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        !::GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Opened without FILE_FLAG_OVERLAPPED, every read and write waits already.
bool NativeFile::waitFromNowOn()
{
    return handle_ != closed;
}

std::int64_t NativeFile::read(void* data, std::size_t size)
{
    DWORD got = 0;
    if (!::ReadFile(handleOf(handle_), data, static_cast<DWORD>(size), &got, nullptr)) {
        return -1;
    }
    return got;
}

std::int64_t NativeFile::write(const void* data, std::size_t size)
{
    DWORD put = 0;
    if (!::WriteFile(handleOf(handle_), data, static_cast<DWORD>(size), &put, nullptr)) {
        return -1;
    }
    return put;
}

bool NativeFile::flush()
{
    return ::FlushFileBuffers(handleOf(handle_)) != 0;
}

bool NativeFile::close()
{
    return ::CloseHandle(handleOf(std::exchange(handle_, closed))) != 0;
}

std::optional<std::uint64_t> availableMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!::GlobalMemoryStatusEx(&status)) {
        return std::nullopt;
    }
    return status.ullAvailPhys;
}

} // namespace kelmora::system
