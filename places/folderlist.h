// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Bounded listings of folders, as the search for game places makes them:
// what a listing keeps is capped, so a huge folder costs a bounded amount of
// memory. A listing of sub-folders also stops after a bounded number of
// entries; a listing of files by pattern caps only the names that match, and
// goes through the whole folder to find them. Files are read by
// readSmallFile (smallfile.h, in system/). The portable part lies in
// folderlist.cpp; folderlist_unix.cpp and folderlist_win.cpp list a folder
// with the system's calls.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace kelmora::places
{

inline constexpr std::size_t maxScanned = 65536; // entries looked at in one folder
inline constexpr qsizetype maxEntries = 1024;    // of which the first in name order are kept

struct FolderEntry {
    QString name;   // for showing; a byte that is not UTF-8 shows as U+FFFD
    bool exactName; // name gives the folder back as a path
};

// The sub-folders of dir that hold the folder at the relative path inside
// ("drive_c", "pfx/drive_c"; empty: any sub-folder), hidden ones left out,
// looking at no more than scanLimit entries of dir, in the order listed.
// Names that are not UTF-8 are kept: their folders are looked into by their
// bytes. (The system's half.)
std::vector<FolderEntry> subfoldersHolding(const QString& dir, const QString& inside,
                                           std::size_t scanLimit);

// The same, the first maxEntries in name order out of at most maxScanned.
std::vector<FolderEntry> subfolders(const QString& dir, const QString& inside);

// The first maxEntries names in name order of the files of dir matching the
// wildcard pattern, out of the first maxScanned that match (every entry of
// dir is looked at to find them).
QStringList fileNames(const QString& dir, const QString& pattern);

// Numbered folders in numeric order, then names alphabetically.
bool nameOrder(const QString& a, const QString& b);

} // namespace kelmora::places
