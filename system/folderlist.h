// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Bounded looks at folders and files, as the search for game places makes
// them: what a listing keeps and every file read are capped, so a huge folder
// or a huge or odd file costs a bounded amount of memory. A listing of
// sub-folders also stops after a bounded number of entries; a listing of
// files by pattern caps only the names that match, and goes through the
// whole folder to find them. Only regular files are read, never one under
// /proc, /sys or /dev (whose "regular" files can wait for ever), and never
// through a blocking open. The portable part lies in folderlist.cpp;
// folderlist_unix.cpp and folderlist_win.cpp list a folder with the
// system's calls.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

inline constexpr qint64 maxFileBytes = 1024 * 1024;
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

// The whole content of a regular file of at most maxBytes; nothing for any
// other file, and for any file in the kernel's own trees.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes = maxFileBytes);

// Whether a canonical path lies in the kernel's own trees (/proc, /sys,
// /dev), whose files are no settings of anybody's and may block a reader
// (/proc/kmsg) or have effects when read.
bool systemTree(const QString& canonical);

// Numbered folders in numeric order, then names alphabetically.
bool nameOrder(const QString& a, const QString& b);
