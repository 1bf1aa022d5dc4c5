// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The raw baselines of the benchmark, timed from inside:
//
//   rawio read <file>    open, read() the whole file into one buffer, close;
//                        prints the nanoseconds from just before open to
//                        just after close
//   rawio write <file>   with the file's bytes held in memory (read first, not
//                        timed): open, pwrite() them from byte 0, close; then,
//                        once that is on disk, the same with fsync() before
//                        close; prints both times
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

namespace
{

long long now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

[[noreturn]] void fail(const char* what, const char* path)
{
    std::fprintf(stderr, "rawio: %s %s: %s\n", what, path, std::strerror(errno));
    std::exit(1);
}

// Reads the whole file into a new buffer with plain read() calls.
std::unique_ptr<char[]> readAll(const char* path, std::size_t& size)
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

// Times open, pwrite() of the buffer from byte 0, [fsync,] close.
long long writeAll(const char* path, const char* buffer, std::size_t size, bool sync)
{
    const long long start = now();
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open", path);
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(fd, buffer + done, size - done, static_cast<off_t>(done));
        if (put <= 0) {
            fail("cannot write", path);
        }
        done += static_cast<std::size_t>(put);
    }
    if (sync && fsync(fd) != 0) {
        fail("cannot fsync", path);
    }
    if (close(fd) != 0) {
        fail("cannot close", path);
    }
    return now() - start;
}

void flushFile(const char* path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        fail("cannot fsync", path);
    }
    close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rawio read|write <file>\n");
        return 2;
    }
    const std::string_view mode = argv[1];
    const char* path = argv[2];
    std::size_t size = 0;
    if (mode == "read") {
        const long long start = now();
        const auto buffer = readAll(path, size);
        const long long end = now();
        // Keep the read from being optimised away.
        volatile char last = buffer[size - 1];
        static_cast<void>(last);
        std::printf("%lld\n", end - start);
        return 0;
    }
    if (mode != "write") {
        std::fprintf(stderr, "rawio: unknown mode\n");
        return 2;
    }
    const auto buffer = readAll(path, size);
    const long long plain = writeAll(path, buffer.get(), size, false);
    // The next write starts with no dirty pages, like the first.
    flushFile(path);
    const long long synced = writeAll(path, buffer.get(), size, true);
    std::printf("%lld %lld\n", plain, synced);
    return 0;
}
