// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "folderlist.h"

#include "nativefile_p.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

// Bounds what the search takes from folders and files. Both listings gather a limited number of
// candidates, sort them by one shared order and only then cut them to maxEntries, so the cut drops
// the last in order, not the last listed. Reading a file resolves its path first, turns away the
// kernel's trees, and sizes the buffer from the length of the opened file.
bool systemTree(const QString& canonical)
{
    for (const QLatin1String tree :
         {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        // The added slash keeps the match to whole path components: /dev/null matches /dev,
        // /devices does not.
        if (canonical == tree || canonical.startsWith(tree + u'/')) {
            return true;
        }
    }
    return false;
}

// Devices, pipes and sockets are never opened for good, so reading cannot
// block or run for ever.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || systemTree(canonical)) {
        return std::nullopt;
    }
    NativeFile file = NativeFile::openForReading(canonical);
    const std::optional<std::uint64_t> length = file.regularFileLength();
    if (!length || !file.waitFromNowOn() || *length > static_cast<std::uint64_t>(maxBytes)) {
        return std::nullopt;
    }
    QByteArray data(static_cast<qsizetype>(*length), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < data.size()) {
        const std::int64_t got =
            file.read(data.data() + done, static_cast<std::size_t>(data.size() - done));
        if (got <= 0) {
            break; // shrank while being read: what was there
        }
        done += static_cast<qsizetype>(got);
    }
    // The buffer started uninitialized, so its unread tail must go: of 100 bytes expected and 60
    // read, 60 are returned.
    data.truncate(done);
    return data;
}

bool nameOrder(const QString& a, const QString& b)
{
    // Length decides before the characters do: "9" comes before "10", but so does "b".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

QStringList fileNames(const QString& dir, const QString& pattern)
{
    QStringList names;
    QDirIterator it(dir, {pattern}, QDir::Files);
    while (static_cast<std::size_t>(names.size()) < maxScanned && it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    std::sort(names.begin(), names.end(), nameOrder);
    if (names.size() > maxEntries) {
        names.resize(maxEntries);
    }
    return names;
}

std::vector<FolderEntry> subfolders(const QString& dir, const QString& inside)
{
    std::vector<FolderEntry> found = subfoldersHolding(dir, inside, maxScanned);
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return nameOrder(a.name, b.name); });
    if (found.size() > static_cast<std::size_t>(maxEntries)) {
        found.resize(static_cast<std::size_t>(maxEntries));
    }
    return found;
}
