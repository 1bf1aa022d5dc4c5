// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Reading and writing the settings file as it lies on disk.
//
// Neither direction can block on what the user picked: a named pipe, socket,
// device or directory in the file's place is refused after a non-blocking
// open, before a byte moves. A read takes the whole file into one buffer that
// is never zero-filled first and is refused before allocating when the file
// is longer than the memory the system can give. A write goes over the same
// file in place (same inode, owner, mode and links), from its first byte and
// without truncating, and only counts once the system has put it on disk.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>

// The bytes of a settings file, owned once and handed on by move.
class SettingsBytes
{
public:
    SettingsBytes() = default;
    SettingsBytes(std::unique_ptr<std::uint8_t[]> data, std::size_t size) noexcept
        : data_(std::move(data)), size_(data_ ? size : 0)
    {
    }
    SettingsBytes(SettingsBytes&& other) noexcept
        : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0))
    {
    }
    SettingsBytes& operator=(SettingsBytes&& other) noexcept
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    SettingsBytes(const SettingsBytes&) = delete;
    SettingsBytes& operator=(const SettingsBytes&) = delete;
    ~SettingsBytes() = default;

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::uint8_t* data() noexcept { return data_.get(); }
    const std::uint8_t* data() const noexcept { return data_.get(); }
    std::uint8_t* begin() noexcept { return data(); }
    std::uint8_t* end() noexcept { return data() + size_; }
    const std::uint8_t* begin() const noexcept { return data(); }
    const std::uint8_t* end() const noexcept { return data() + size_; }

    std::span<std::uint8_t> span() noexcept { return {data(), size_}; }
    std::span<const std::uint8_t> span() const noexcept { return {data(), size_}; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

// Why a file was not read; shown as texts::Unreadable or texts::TooShort.
enum class ReadRefusal {
    Unreadable, // cannot be opened or read, not a regular file, or too large for memory
    TooShort,   // a regular file shorter than the least length asked for
};

// Either the file's bytes or the reason it was refused.
class ReadResult
{
public:
    ReadResult(SettingsBytes bytes) noexcept : value_(std::move(bytes)) {}
    ReadResult(ReadRefusal refusal) noexcept : value_(refusal) {}

    bool ok() const noexcept { return std::holds_alternative<SettingsBytes>(value_); }
    explicit operator bool() const noexcept { return ok(); }

    // Only when !ok().
    ReadRefusal refusal() const { return std::get<ReadRefusal>(value_); }

    // Only when ok(). takeBytes leaves this result holding no bytes.
    const SettingsBytes& bytes() const { return std::get<SettingsBytes>(value_); }
    SettingsBytes takeBytes() { return std::move(std::get<SettingsBytes>(value_)); }

private:
    std::variant<SettingsBytes, ReadRefusal> value_;
};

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
// a file that grew keeps its tail, one that shrank gets its length back, a
// missing one is created with the default mode. True only when every byte is
// written, flushed to disk and the file closed without error; anything but a
// regular file in its place is left untouched and gives false.
[[nodiscard]] bool writeSettingsFile(const QString& path, std::span<const std::uint8_t> bytes);

// Makes a write past the process's file size limit fail with an error instead
// of ending the program. Called once at start; does nothing where there is no
// such signal.
void ignoreWriteLimitSignal();
