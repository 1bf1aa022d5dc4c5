// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where players' games and prefixes live: one row for each place a launcher
// keeps them, walked in order by the search for game places (gameplaces.cpp).
// Each system has its own table (placetable_unix.cpp, placetable_win.cpp).
// Adding a launcher is adding rows here, and a function in launcherfiles.h
// where it keeps its games in a file of a kind not read yet.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

// From a prefix folder to its drive C:.
inline constexpr QLatin1String wineDriveC{"drive_c"};
inline constexpr QLatin1String protonDriveC{"pfx/drive_c"}; // Steam's and Heroic's Proton

// How a row's folder is looked at.
enum class Walk {
    Prefix,      // the folder is a prefix
    PrefixesIn,  // each sub-folder of the folder holding a drive C: is a prefix
    PrefixFiles, // each file of the folder matching the pattern names prefixes
    SteamRoot,   // a Steam installation: its libraries, their games and prefixes
};

// What a row's relative path starts from.
enum class Base {
    Environment, // the variable named by the row; only an absolute value counts
    Home,
    DataHome,   // $XDG_DATA_HOME when absolute, then ~/.local/share
    ConfigHome, // $XDG_CONFIG_HOME when absolute, then ~/.config
};

// What leads from a prefix folder to its drive C:. Steam with Proton lists the
// game folders of the games that have a prefix; a Steam without prefixes
// (Windows) lists every installed game's folder.
enum class DriveC {
    Wine,         // drive_c
    Proton,       // pfx/drive_c
    ProtonOrWine, // pfx/drive_c where there is one, else drive_c
    None,         // no prefixes: the games run on the system itself
};

// A launcher's Flatpak build keeps the same relative path under its own
// folder: ~/.var/app/<id>/<base>.
struct Flatpak {
    const char* id = nullptr;
    const char* base = nullptr; // the Flatpak's stand-in for the row's base
};

struct PlaceRow {
    // Labels the places found ("Lutris witcher"); rows in a row with the same
    // group are one group, whose places are shown together or not at all.
    const char* group;
    Walk walk;
    Base base;
    const char* path = ""; // under the base; for Base::Environment, the variable
    Flatpak flatpak = {};
    DriveC driveC = DriveC::Wine;
    // Walk::PrefixFiles: which files, and what each file says.
    const char* files = nullptr;
    QStringList (*prefixesIn)(const QByteArray& file) = nullptr;
};

// This system's table.
std::span<const PlaceRow> placeTable();
