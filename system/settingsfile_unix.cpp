// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/private/nativefile_p.h"
#include "system/settingsfile.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora::system
{

namespace
{

int openName(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// False when something other than a regular file is at name, so that it is
// not even opened (a FIFO's open would wait for a writer without O_NONBLOCK,
// and a device's open may have effects); a missing name is left to the open.
bool nothingButRegularFileAt(const QByteArray& name)
{
    struct stat status {
    };
    return ::stat(name.constData(), &status) != 0 || S_ISREG(status.st_mode);
}

} // namespace

NativeFile NativeFile::openForReading(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!nothingButRegularFileAt(name)) {
        return NativeFile(closed);
    }
    return NativeFile(openName(name, O_RDONLY));
}

NativeFile NativeFile::openForWriting(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!nothingButRegularFileAt(name)) {
        return NativeFile(closed);
    }
    // An existing file, also through a link, is written in place. Only where
    // nothing is there is a file made, and O_EXCL makes it at exactly this
    // name: a dangling link in its place fails instead of creating its target.
    int fd = openName(name, O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        fd = openName(name, O_RDWR | O_CREAT | O_EXCL, 0666);
    }
    return NativeFile(fd);
}

NativeFile::~NativeFile()
{
    if (handle_ != closed) {
        ::close(static_cast<int>(handle_));
    }
}

std::optional<std::uint64_t> NativeFile::regularFileLength()
{
    const int fd = static_cast<int>(handle_);
    struct stat status {
    };
    if (handle_ == closed || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

bool NativeFile::waitFromNowOn()
{
    const int fd = static_cast<int>(handle_);
    const int flags = handle_ == closed ? -1 : ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

std::int64_t NativeFile::read(void* data, std::size_t size)
{
    ssize_t got;
    do {
        got = ::read(static_cast<int>(handle_), data, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

std::int64_t NativeFile::write(const void* data, std::size_t size)
{
    ssize_t put;
    do {
        // Past a file size limit this fails with EFBIG (the signal is
        // ignored), on a full disk with ENOSPC.
        put = ::write(static_cast<int>(handle_), data, size);
    } while (put < 0 && errno == EINTR);
    return put;
}

bool NativeFile::flush()
{
    int synced;
    do {
        synced = ::fsync(static_cast<int>(handle_));
    } while (synced != 0 && errno == EINTR);
    return synced == 0;
}

bool NativeFile::close()
{
    return ::close(static_cast<int>(std::exchange(handle_, closed))) == 0;
}

// MemAvailable from /proc/meminfo; where there is no such file, no limit.
std::optional<std::uint64_t> availableMemory()
{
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
}

} // namespace kelmora::system
