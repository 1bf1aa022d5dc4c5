// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/folderlist.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmora::places
{

std::vector<FolderEntry> subfoldersHolding(const QString& dir, const QString& inside,
                                           std::size_t scanLimit)
{
    std::vector<FolderEntry> found;
    const int fd =
        ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return found;
    }
    // On success the stream owns fd and closedir closes it; only the failure path closes fd by
    // hand. Until then fd still serves fstatat below.
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return found;
    }
    // The slash is part of below, so an empty inside adds nothing and the entry itself is tested.
    const QByteArray below = inside.isEmpty() ? QByteArray() : '/' + QFile::encodeName(inside);
    std::size_t scanned = 0;
    while (scanned < scanLimit) {
        const dirent* entry = ::readdir(listing);
        if (!entry) {
            break;
        }
        // Counted before any test, so hidden names and plain files use up the limit too.
        ++scanned;
        const QByteArray name(entry->d_name);
        if (name.startsWith('.')) { // ".", ".." and hidden folders
            continue;
        }
        struct stat status {
        };
        // Looks up the raw bytes relative to fd; flags of 0 follow links, so a link to a folder
        // counts.
        if (::fstatat(fd, (name + below).constData(), &status, 0) != 0 ||
            !S_ISDIR(status.st_mode)) {
            continue;
        }
        const QString decoded = QString::fromUtf8(name);
        // An invalid byte decodes to U+FFFD, which encodes to other bytes, so the comparison turns
        // false.
        found.push_back({decoded, decoded.toUtf8() == name});
    }
    ::closedir(listing);
    return found;
}

} // namespace kelmora::places
