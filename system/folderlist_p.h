// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The sub-folders of one folder, as the search for game places lists them.
// folderlist_unix.cpp and folderlist_win.cpp read them with the system's calls.
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

struct FolderEntry {
    QString name;   // for showing; a byte that is not UTF-8 shows as U+FFFD
    bool exactName; // name gives the folder back as a path
};

// The sub-folders of dir that hold the folder at the relative path inside
// ("drive_c", "pfx/drive_c"; empty: any sub-folder), hidden ones left out, looking at no more than
// scanLimit entries of dir. Names that are not UTF-8 are kept: their
// folders are looked into by their bytes.
std::vector<FolderEntry> subfoldersHolding(const QString& dir, const QString& inside,
                                           std::size_t scanLimit);
