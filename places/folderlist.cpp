// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/folderlist.h"

#include <QDirIterator>

#include <algorithm>

namespace kelmora::places
{

bool nameOrder(const QString& a, const QString& b)
{
    // Length decides first and characters only break ties, so "9" comes before "10", and "b"
    // before "aa".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

QStringList fileNames(const QString& dir, const QString& pattern)
{
    QStringList names;
    QDirIterator it(dir, {pattern}, QDir::Files);
    // The pattern has already dropped other names, so this cap counts matches alone.
    while (static_cast<std::size_t>(names.size()) < maxScanned && it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    // Sorting before the cut keeps the first names in order, not merely the first ones listed.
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
    // maxEntries is signed and size() is not, hence the casts.
    if (found.size() > static_cast<std::size_t>(maxEntries)) {
        found.resize(static_cast<std::size_t>(maxEntries));
    }
    return found;
}

} // namespace kelmora::places
