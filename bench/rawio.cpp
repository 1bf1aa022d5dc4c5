// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The raw baselines of the benchmark, timed from inside with the system's
// calls (rawio.h), on Linux and on Windows (run under Wine):
//
//   rawio read <file>    open, read the whole file into one buffer, close;
//                        prints the nanoseconds from just before the open to
//                        just after the close
//   rawio write <file>   with the file's bytes held in memory (read first, not
//                        timed): open, write them from byte 0, close; then,
//                        once that is on disk, the same with a flush to the
//                        disk before the close; prints both times
#include "bench/rawio.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view mode = argc == 3 ? argv[1] : "";
    if (mode != "read" && mode != "write") {
        std::fprintf(stderr, "usage: rawio read|write <file>\n");
        return 2;
    }
    const char* path = argv[2];
    std::size_t size = 0;
    if (mode == "read") {
        const long long start = rawio::now();
        const auto buffer = rawio::readAll(path, size);
        const long long end = rawio::now();
        // Keeps the read from being optimised away; an empty file has no
        // last byte.
        volatile char last = size ? buffer[size - 1] : 0;
        static_cast<void>(last);
        std::printf("%lld\n", end - start);
        return 0;
    }
    const auto buffer = rawio::readAll(path, size);
    const long long plain = rawio::writeAll(path, buffer.get(), size, false);
    // The next write starts with no dirty pages, like the first.
    rawio::flushFile(path);
    const long long flushed = rawio::writeAll(path, buffer.get(), size, true);
    std::printf("%lld %lld\n", plain, flushed);
    return 0;
}
