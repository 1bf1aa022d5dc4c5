// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "bench/rawio.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

// The error code is fetched as an argument, before fprintf() runs and could replace it. No other
// system call may come between the failure and this one.
[[noreturn]] void fail(const char* what, const char* path)
{
    std::fprintf(stderr, "rawio: %s %s: error %lu\n", what, path, ::GetLastError());
    std::exit(1);
}

// Returns only an open handle, which the caller must close. OPEN_EXISTING neither creates nor
// empties the file, so a shorter write leaves the old tail in place.
HANDLE openFile(const char* path, DWORD access)
{
    const HANDLE file = ::CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fail("cannot open", path);
    }
    return file;
}

} // namespace

// The system's performance counter.
long long rawio::now()
{
    // The frequency is fixed while the system runs, so it is asked for once, on the first call.
    static const long long frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER count{};
    ::QueryPerformanceCounter(&count);
    // Scaled in floating point because the product outgrows 64 bits: at 10000000 ticks a second,
    // 1000 s is 1e10 ticks, and times 1e9 that is 1e19. A count of 25000000 gives 2500000000 ns.
    return static_cast<long long>(static_cast<double>(count.QuadPart) * 1e9 /
                                  static_cast<double>(frequency));
}

// In reads of at most 1 GiB.
std::unique_ptr<char[]> rawio::readAll(const char* path, std::size_t& size)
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
        // ReadFile takes a 32-bit length. A rest of exactly 4 GiB would be cut to 0 by the cast
        // without the cap; 2.5 GiB goes in three reads.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1U << 30));
        // At the end of the file ReadFile succeeds with 0 bytes, so without the second test a file
        // that shrank would loop forever.
        if (!::ReadFile(file, buffer.get() + done, chunk, &got, nullptr) || got == 0) {
            fail("cannot read", path);
        }
        done += got;
    }
    ::CloseHandle(file);
    return buffer;
}

// CreateFile, WriteFile from byte 0, [FlushFileBuffers,] CloseHandle.
long long rawio::writeAll(const char* path, const char* buffer, std::size_t size, bool flush)
{
    const long long start = now();
    const HANDLE file = openFile(path, GENERIC_WRITE);
    std::size_t done = 0;
    while (done < size) {
        DWORD put = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1U << 30));
        // With no OVERLAPPED given, each write continues where the handle's file pointer stands,
        // which is 0 after opening.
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

void rawio::flushFile(const char* path)
{
    // FlushFileBuffers needs a handle with write access, though nothing is written here.
    const HANDLE file = openFile(path, GENERIC_WRITE);
    if (!::FlushFileBuffers(file)) {
        fail("cannot flush", path);
    }
    ::CloseHandle(file);
}
