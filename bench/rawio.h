// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// What the benchmark's raw baselines need of the system, each call as plain
// as the system has it: rawio_unix.cpp with open(), read(), pwrite() and
// fsync(); rawio_win.cpp with CreateFile, ReadFile, WriteFile and
// FlushFileBuffers. Every failure ends the program with a message.
#pragma once

#include <cstddef>
#include <memory>

namespace rawio
{

// A monotonic clock, in nanoseconds.
long long now();

// Reads the whole file into a new buffer; size is set to its length.
std::unique_ptr<char[]> readAll(const char* path, std::size_t& size);

// Times open, a write of the buffer from byte 0, [a flush to the disk,] close.
long long writeAll(const char* path, const char* buffer, std::size_t size, bool flush);

// Puts what was written to the file on the disk.
void flushFile(const char* path);

} // namespace rawio
