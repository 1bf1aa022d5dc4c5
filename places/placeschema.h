// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The schema of a table of places: what a row says of where a launcher keeps
// games or prefixes, and the kinds its fields take. The rows are in
// homerows.h and in each system's placetable_<system>.cpp; placecheck.h
// checks them while they compile.
#pragma once

#include "places/launcherfiles.h"

#include <QByteArray>
#include <QLatin1String>
#include <QStringList>

#include <optional>

namespace kelmora::places
{

// From a prefix folder to its drive C:.
inline constexpr QLatin1String wineDriveC{"drive_c"};
inline constexpr QLatin1String protonDriveC{"pfx/drive_c"}; // Steam's and Heroic's Proton

// How a row's folder is looked at.
enum class Walk {
    Prefix,        // the folder is a prefix
    PrefixesIn,    // each sub-folder of the folder holding a drive C: is a prefix
    PrefixFiles,   // each file of the folder matching the pattern names prefixes
    SteamRoot,     // a Steam installation: its libraries, their games and prefixes
    GameFiles,     // each file of the folder matching the pattern names a game's folder
    RegistryGames, // each sub-key of the row's registry key names a game's folder
};

// What a row's relative path starts from.
enum class Base {
    Environment, // the variable named by the row; only an absolute value counts
    Home,
    DataHome,    // $XDG_DATA_HOME when absolute, then ~/.local/share
    ConfigHome,  // $XDG_CONFIG_HOME when absolute, then ~/.config
    ProgramData, // %ProgramData%, Windows' folder for every user's program data
    Registry,    // the folder named by a string value in the registry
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

// The path from a prefix folder to its drive C: (ProtonOrWine: the Wine one,
// for looking for either).
constexpr QLatin1String driveCPath(DriveC kind)
{
    return kind == DriveC::Proton ? protonDriveC : wineDriveC;
}

// A launcher's Flatpak build keeps the same relative path under its own
// folder: ~/.var/app/<id>/<base>.
struct Flatpak {
    const char* id = nullptr;
    const char* base = nullptr; // the Flatpak's stand-in for the row's base
};

// Where in the registry, for Base::Registry and Walk::RegistryGames.
struct RegistryPlace {
    const char* key = nullptr;   // "HKEY_CURRENT_USER\\Software\\..."
    const char* value = nullptr; // Base::Registry: the value naming the folder
    // Walk::RegistryGames: the values of each sub-key naming its game and its folder.
    const char* gameName = nullptr;
    const char* gameFolder = nullptr;
};

struct PlaceRow {
    // Labels the places found ("Lutris witcher"); rows in a row with the same
    // group are one group, whose places are shown together or not at all.
    const char* group;
    Walk walk;
    Base base;
    const char* path = ""; // under the base; for Base::Environment, the variable
    Flatpak flatpak = {};
    RegistryPlace registry = {};
    // Looked at only when the rows before it in its group named no folder.
    bool orElse = false;
    DriveC driveC = DriveC::Wine;
    // Walk::PrefixFiles and Walk::GameFiles: which files, and what each says.
    const char* files = nullptr;
    QStringList (*prefixesIn)(const QByteArray& file) = nullptr;
    std::optional<InstalledGame> (*gameIn)(const QByteArray& file) = nullptr;
};

} // namespace kelmora::places
