// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The raw baselines of the benchmark on Windows (run under Wine), timed from
// inside with the system's performance counter:
//
//   rawio read <file>    CreateFile, ReadFile of the whole file into one
//                        buffer, CloseHandle; prints the nanoseconds from
//                        just before the open to just after the close
//   rawio write <file>   with the file's bytes held in memory (read first, not
//                        timed): CreateFile, WriteFile of them from byte 0,
//                        CloseHandle; then, once that is on disk, the same
//                        with FlushFileBuffers before the close; prints both
//                        times
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace
{

long long now()
{
    static const long long frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER count{};
    ::QueryPerformanceCounter(&count);
    return static_cast<long long>(static_cast<double>(count.QuadPart) * 1e9 /
                                  static_cast<double>(frequency));
}

[[noreturn]] void fail(const char* what, const char* path)
{
    std::fprintf(stderr, "rawio: %s %s: error %lu\n", what, path, ::GetLastError());
    std::exit(1);
}

HANDLE openFile(const char* path, DWORD access)
{
    const HANDLE file = ::CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fail("cannot open", path);
    }
    return file;
}

// Reads the whole file into a new buffer, in reads of at most 1 GiB.
std::unique_ptr<char[]> readAll(const char* path, std::size_t& size)
{
    const HANDLE file = openFile(path, GENERIC_READ);
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(file, &length)) {
        fail("cannot size", path);
    }
    size = static_cast<std::size_t>(length.QuadPart);
    std::unique_ptr<char[]> buffer(new char[size]);
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1U << 30));
        if (!::ReadFile(file, buffer.get() + done, chunk, &got, nullptr) || got == 0) {
            fail("cannot read", path);
        }
        done += got;
    }
    ::CloseHandle(file);
    return buffer;
}

// Times open, WriteFile of the buffer from byte 0, [FlushFileBuffers,] close.
long long writeAll(const char* path, const char* buffer, std::size_t size, bool flush)
{
    const long long start = now();
    const HANDLE file = openFile(path, GENERIC_WRITE);
    std::size_t done = 0;
    while (done < size) {
        DWORD put = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1U << 30));
        if (!::WriteFile(file, buffer + done, chunk, &put, nullptr) || put == 0) {
            fail("cannot write", path);
        }
        done += put;
    }
    if (flush && !::FlushFileBuffers(file)) {
        fail("cannot flush", path);
    }
    if (!::CloseHandle(file)) {
        fail("cannot close", path);
    }
    return now() - start;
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
        volatile char last = size ? buffer[size - 1] : 0; // the read is kept
        static_cast<void>(last);
        std::printf("%lld\n", end - start);
        return 0;
    }
    if (mode == "write") {
        const auto buffer = readAll(path, size);
        const long long plain = writeAll(path, buffer.get(), size, false);
        const HANDLE file = openFile(path, GENERIC_WRITE); // that on the disk first
        if (!::FlushFileBuffers(file)) {
            fail("cannot flush", path);
        }
        ::CloseHandle(file);
        const long long flushed = writeAll(path, buffer.get(), size, true);
        std::printf("%lld %lld\n", plain, flushed);
        return 0;
    }
    std::fprintf(stderr, "usage: rawio read|write <file>\n");
    return 2;
}
