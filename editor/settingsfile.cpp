// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "settingsfile.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <new>

#if !defined(Q_OS_UNIX) && !defined(Q_OS_WIN)
#error "settingsfile.cpp knows the file calls of Unix and Windows only"
#endif

#if defined(Q_OS_UNIX)
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#endif
#elif defined(Q_OS_WIN)
#include <QDir>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace
{

// Reads and writes go in pieces no larger than this, below what one call of
// either system can move.
constexpr std::size_t MaxChunk = std::size_t{1} << 30;

// A buffer for length bytes that is not filled before the file fills it; null
// when the length does not fit this process or the memory is not there.
std::unique_ptr<std::uint8_t[]> allocateFor(std::uint64_t length)
{
    if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t)) {
        if (length > std::numeric_limits<std::size_t>::max()) {
            return nullptr;
        }
    }
    try {
        return std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

#if defined(Q_OS_UNIX)

// An open file descriptor, closed when it goes out of scope unless closed
// before with its result looked at.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

Descriptor openFile(const QString& path, int flags, mode_t mode = 0)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return Descriptor(fd);
}

// True when fd is a regular file, which is then switched back to blocking
// reads and writes; its length goes to length.
bool isRegularFile(const Descriptor& fd, std::uint64_t& length)
{
    struct stat status {
    };
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        return false;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return false;
    }
    length = static_cast<std::uint64_t>(status.st_size);
    return true;
}

// False when something other than a regular file is at path, so that it is
// not even opened; a missing path is left to the open.
bool nothingButRegularFileAt(const QString& path)
{
    struct stat status {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode);
}

#elif defined(Q_OS_WIN)

class Handle
{
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (isOpen()) {
            CloseHandle(handle_);
        }
    }

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

Handle openFile(const QString& path, DWORD access, DWORD disposition)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    return Handle(CreateFileW(name.c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// True when the handle is a file on disk, not a pipe, console, device or
// directory; its length goes to length.
bool isRegularFile(const Handle& file, std::uint64_t& length)
{
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) {
        return false;
    }
    length = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

#endif

} // namespace

std::optional<std::uint64_t> availableMemory()
{
#if defined(Q_OS_LINUX)
    std::ifstream meminfo("/proc/meminfo");
    constexpr std::string_view key = "MemAvailable:";
    for (std::string line; std::getline(meminfo, line);) {
        if (!line.starts_with(key)) {
            continue;
        }
        const auto first = line.find_first_not_of(' ', key.size());
        if (first == std::string::npos) {
            return std::nullopt;
        }
        std::uint64_t kibibytes = 0;
        const char* end = line.data() + line.size();
        const auto [next, error] = std::from_chars(line.data() + first, end, kibibytes);
        if (error != std::errc{} || std::string_view(next, end) != " kB" ||
            kibibytes > std::numeric_limits<std::uint64_t>::max() / 1024) {
            return std::nullopt;
        }
        return kibibytes * 1024;
    }
    return std::nullopt;
#elif defined(Q_OS_WIN)
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) {
        return std::nullopt;
    }
    return status.ullAvailPhys;
#else
    return std::nullopt;
#endif
}

ReadResult readSettingsFile(const QString& path, std::size_t minLength,
                            std::optional<std::uint64_t> memoryLimit)
{
    std::uint64_t length = 0;
#if defined(Q_OS_UNIX)
    if (!nothingButRegularFileAt(path)) {
        return ReadRefusal::Unreadable;
    }
    const Descriptor file = openFile(path, O_RDONLY);
#elif defined(Q_OS_WIN)
    const Handle file = openFile(path, GENERIC_READ, OPEN_EXISTING);
#endif
    if (!file.isOpen() || !isRegularFile(file, length)) {
        return ReadRefusal::Unreadable;
    }
    if (length < minLength) {
        return ReadRefusal::TooShort;
    }
    if (memoryLimit && length > *memoryLimit) {
        return ReadRefusal::Unreadable;
    }
    std::unique_ptr<std::uint8_t[]> buffer = allocateFor(length);
    if (!buffer) {
        return ReadRefusal::Unreadable;
    }

    // Exactly the length the file had when opened: a tail that grew since is
    // not taken, a file that ends early was cut while being read.
    const auto size = static_cast<std::size_t>(length);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t chunk = std::min(size - done, MaxChunk);
#if defined(Q_OS_UNIX)
        const ssize_t got = ::read(file.get(), buffer.get() + done, chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return ReadRefusal::Unreadable;
        }
        done += static_cast<std::size_t>(got);
#elif defined(Q_OS_WIN)
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.get() + done, static_cast<DWORD>(chunk), &got, nullptr) ||
            got == 0) {
            return ReadRefusal::Unreadable;
        }
        done += got;
#endif
    }
    return SettingsBytes(std::move(buffer), size);
}

bool writeSettingsFile(const QString& path, std::span<const std::uint8_t> bytes)
{
    std::uint64_t length = 0;
#if defined(Q_OS_UNIX)
    if (!nothingButRegularFileAt(path)) {
        return false;
    }
    Descriptor file = openFile(path, O_RDWR | O_CREAT, 0666);
#elif defined(Q_OS_WIN)
    Handle file = openFile(path, GENERIC_WRITE, OPEN_ALWAYS);
#endif
    if (!file.isOpen() || !isRegularFile(file, length)) {
        return false;
    }

    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min(bytes.size() - done, MaxChunk);
#if defined(Q_OS_UNIX)
        // Past a file size limit this fails with EFBIG (the signal ignored), on
        // a full disk with ENOSPC.
        const ssize_t put = ::write(file.get(), bytes.data() + done, chunk);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
#elif defined(Q_OS_WIN)
        DWORD put = 0;
        if (!WriteFile(file.get(), bytes.data() + done, static_cast<DWORD>(chunk), &put, nullptr) ||
            put == 0) {
            return false;
        }
        done += put;
#endif
    }

#if defined(Q_OS_UNIX)
    int synced;
    do {
        synced = ::fsync(file.get());
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) {
        return false;
    }
#elif defined(Q_OS_WIN)
    if (!FlushFileBuffers(file.get())) {
        return false;
    }
#endif
    return file.close();
}

void ignoreWriteLimitSignal()
{
#if defined(Q_OS_UNIX)
    struct sigaction action {
    };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
#endif
}
