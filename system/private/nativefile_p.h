// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// One open file of the operating system, as the settings file uses it. The
// portable reading and writing lies in settingsfile.cpp; settingsfile_unix.cpp
// and settingsfile_win.cpp implement this class with the system's calls.
#pragma once

// A private half of system/: nothing outside it includes this.
#ifndef KELMORA_SYSTEM_PRIVATE
#error "system/private/ is system/'s own (see system/CMakeLists.txt)"
#endif

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace kelmora::system
{

class NativeFile
{
public:
    // Neither open can block: something other than a regular file in the
    // file's place is never opened for good, or is opened without waiting.
    static NativeFile openForReading(const QString& path);
    // Opens the file for writing in place; a missing file is created at
    // exactly path, and a symbolic link whose target is missing is refused.
    static NativeFile openForWriting(const QString& path);

    NativeFile(NativeFile&& other) noexcept : handle_(std::exchange(other.handle_, closed)) {}
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    NativeFile& operator=(NativeFile&&) = delete;
    ~NativeFile();

    // The length of an open regular file; nullopt for a closed handle and for
    // anything but a regular file.
    std::optional<std::uint64_t> regularFileLength();

    // From now on reads and writes wait for the file, as the open did not
    // (on Unix; Windows' handles wait from the start). Called once
    // regularFileLength has found the file regular. False for a closed handle
    // or where the system refuses.
    bool waitFromNowOn();

    // At most maxChunk bytes at the current position; the count moved, 0 at
    // the end of the file, below 0 on an error.
    std::int64_t read(void* data, std::size_t size);
    std::int64_t write(const void* data, std::size_t size);

    // Puts what was written on the disk.
    bool flush();
    bool close();

    static constexpr std::size_t maxChunk = std::size_t{1} << 30;

private:
    static constexpr qintptr closed = -1;
    explicit NativeFile(qintptr handle) : handle_(handle) {}

    qintptr handle_; // a descriptor on Unix, a HANDLE on Windows
};

} // namespace kelmora::system
