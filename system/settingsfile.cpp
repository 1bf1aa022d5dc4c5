// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/settingsfile.h"

#include "system/private/nativefile_p.h"

#include <algorithm>
#include <limits>
#include <new>

namespace kelmora::system
{

ReadResult readSettingsFile(const QString& path, std::size_t minLength,
                            std::optional<std::uint64_t> memoryLimit)
{
    NativeFile file = NativeFile::openForReading(path);
    const std::optional<std::uint64_t> length = file.regularFileLength();
    if (!length || !file.waitFromNowOn()) {
        return ReadRefusal::Unreadable;
    }
    if (*length < minLength) {
        return ReadRefusal::TooShort;
    }
    if ((memoryLimit && *length > *memoryLimit) ||
        *length > static_cast<std::uint64_t>(std::numeric_limits<qsizetype>::max() - 1)) {
        return ReadRefusal::Unreadable;
    }
    // Not filled before the file fills it.
    QByteArray bytes;
    try {
        bytes = QByteArray(static_cast<qsizetype>(*length), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return ReadRefusal::Unreadable;
    }

    // Exactly the length the file had when opened: a tail that grew since is
    // not taken, a file that ends early was cut while being read.
    char* const data = bytes.data();
    const auto size = static_cast<std::size_t>(*length);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t got =
            file.read(data + done, std::min(size - done, NativeFile::maxChunk));
        if (got <= 0) {
            return ReadRefusal::Unreadable;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

bool writeSettingsFile(const QString& path, std::span<const std::uint8_t> bytes)
{
    NativeFile file = NativeFile::openForWriting(path);
    if (!file.regularFileLength() || !file.waitFromNowOn()) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Past a file size limit or on a full disk the write fails.
        const std::int64_t put =
            file.write(bytes.data() + done, std::min(bytes.size() - done, NativeFile::maxChunk));
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return file.flush() && file.close();
}

} // namespace kelmora::system
