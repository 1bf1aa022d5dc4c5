// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Reading and writing the settings file as it lies on disk.
//
// Neither direction can block on what the user picked: a named pipe, socket,
// device or directory in the file's place is refused before a byte moves. A
// read takes the whole file into one buffer that is never zero-filled first
// and is refused before allocating when the file is longer than the memory the
// system can give. A write goes over the same file in place (same file, owner,
// mode and links), from its first byte and without truncating, and only counts
// once the system has put it on disk.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace kelmora::system
{

// Why a file was not read.
enum class ReadRefusal {
    Unreadable, // cannot be opened or read, not a regular file, or too large for memory
    TooShort,   // a regular file shorter than the least length asked for
};

// The file's bytes, exactly as long as the file, or why it was refused.
using ReadResult = std::variant<QByteArray, ReadRefusal>;

// The memory the system can give this process now, in bytes; nullopt when it
// cannot tell, which sets no limit.
std::optional<std::uint64_t> availableMemory();

// Reads the whole regular file at path, following symbolic links. In this
// order: a file that cannot be opened, is not a regular file, or fails its
// status is Unreadable; one shorter than minLength is TooShort; one longer
// than memoryLimit (nullopt: no limit), one whose buffer cannot be had, and
// one that ends before its length while being read are Unreadable.
[[nodiscard]] ReadResult readSettingsFile(const QString& path, std::size_t minLength,
                                          std::optional<std::uint64_t> memoryLimit);

// Writes bytes over the file at path from its first byte without truncating:
// a file that grew keeps its tail, one that shrank gets its length back. A
// missing file is created as a new regular file at exactly path, never through
// a symbolic link: a dangling link in its place fails. True only when every
// byte is written, flushed to disk and the file closed without error; anything
// but a regular file in its place is left untouched and gives false.
[[nodiscard]] bool writeSettingsFile(const QString& path, std::span<const std::uint8_t> bytes);

// The bytes of a read file as the field table takes them.
inline std::span<std::uint8_t> byteSpan(QByteArray& bytes)
{
    return {reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}
inline std::span<const std::uint8_t> byteSpan(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace kelmora::system
