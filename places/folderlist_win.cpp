// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/folderlist.h"

#include <QDirIterator>
#include <QFileInfo>

namespace kelmora::places
{

std::vector<FolderEntry> subfoldersHolding(const QString& dir, const QString& inside,
                                           std::size_t scanLimit)
{
    std::vector<FolderEntry> found;
    // Without QDir::Hidden in the filter, hidden folders are left out.
    QDirIterator it(dir, QDir::Dirs | QDir::NoDotAndDotDot);
    // Counts each folder tested, whether or not it holds inside, which bounds the isDir lookups.
    for (std::size_t scanned = 0; scanned < scanLimit && it.hasNext(); ++scanned) {
        it.next();
        if (inside.isEmpty() || QFileInfo(it.filePath() + u'/' + inside).isDir()) {
            // Windows names reach QString without a byte decoding, so each leads back to its
            // folder.
            found.push_back({it.fileName(), true});
        }
    }
    return found;
}

} // namespace kelmora::places
