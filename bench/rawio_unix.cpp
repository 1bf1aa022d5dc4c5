// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "bench/rawio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

// The reason printed comes from errno, so this must be called straight after the call that failed,
// before another call can change it. It ends the process, so callers need no error path of their
// own.
[[noreturn]] void fail(const char* what, const char* path)
{
    std::fprintf(stderr, "rawio: %s %s: %s\n", what, path, std::strerror(errno));
    std::exit(1);
}

} // namespace

long long rawio::now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole seconds are widened before scaling: 2 s and 5 ns give 2000000005.
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// With plain read() calls.
std::unique_ptr<char[]> rawio::readAll(const char* path, std::size_t& size)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open", path);
    }
    struct stat info {
    };
    if (fstat(fd, &info) != 0) {
        fail("cannot stat", path);
    }
    size = static_cast<std::size_t>(info.st_size);
    // No value-initialisation: the pages are first touched by read().
    std::unique_ptr<char[]> buffer(new char[size]);
    std::size_t done = 0;
    // A read may return fewer bytes than asked, so the loop goes on from done. An empty file skips
    // it.
    while (done < size) {
        const ssize_t got = read(fd, buffer.get() + done, size - done);
        if (got <= 0) {
            fail("cannot read", path);
        }
        done += static_cast<std::size_t>(got);
    }
    close(fd);
    return buffer;
}

// open, pwrite() from byte 0, [fsync,] close.
long long rawio::writeAll(const char* path, const char* buffer, std::size_t size, bool flush)
{
    const long long start = now();
    // Without O_CREAT or O_TRUNC the file must already exist, and bytes beyond size stay as they
    // were.
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open", path);
    }
    std::size_t done = 0;
    while (done < size) {
        // The offset follows done: if 4 of 10 bytes are taken, the next call writes 6 at offset 4.
        const ssize_t put = pwrite(fd, buffer + done, size - done, static_cast<off_t>(done));
        if (put <= 0) {
            fail("cannot write", path);
        }
        done += static_cast<std::size_t>(put);
    }
    // The flush comes before the end time is read, so its cost is part of the result.
    if (flush && fsync(fd) != 0) {
        fail("cannot fsync", path);
    }
    if (close(fd) != 0) {
        fail("cannot close", path);
    }
    return now() - start;
}

void rawio::flushFile(const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    // fsync() covers the file's data whichever descriptor wrote it, so one opened for reading is
    // enough here.
    if (fd < 0 || fsync(fd) != 0) {
        fail("cannot fsync", path);
    }
    close(fd);
}
