// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where players' games and prefixes live: one row for each place a launcher
// keeps them, walked in order by the search for game places (gameplaces.cpp).
// Each system has its own table (placetable_unix.cpp, placetable_win.cpp);
// the rows for what lies under a home (homeRows, below) are in both. Adding a
// launcher is adding rows there, and a function in launcherfiles.h where it
// keeps its games in a file of a kind not read yet. Every table is checked
// while it is compiled (placeTableFault).
#pragma once

#include "launcherfiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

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

// What can be wrong with a table; each system's table is checked for it at
// compile time (checkPlaceTable, WellFormedPlaceTable).
enum class PlaceTableFault {
    None,
    NoGroup,              // a row without a group name
    GroupSplit,           // a group's rows do not stand together
    OrElseFirst,          // a group's first row is marked orElse
    NoPath,               // path is null, or Base::Environment names no variable
    FlatpakHalf,          // a Flatpak without its id or its base, or for a variable
    RegistryBaseUnnamed,  // Base::Registry without its key or value
    RegistryGamesUnnamed, // Walk::RegistryGames without its key and values, or not on
                          // Base::Registry
    FilesWithoutPattern,  // Walk::PrefixFiles or Walk::GameFiles without the files' pattern
    PrefixFilesUnread,    // Walk::PrefixFiles without prefixesIn
    GameFilesUnread,      // Walk::GameFiles without gameIn
    ReaderOfAnotherWalk,  // a pattern or parse function the row's walk never uses
    PrefixWithoutDriveC,  // a prefix walk with DriveC::None
    SteamGroupMixed,      // a group of Steam roots with other walks or drives
};

constexpr PlaceTableFault placeRowFault(const PlaceRow& row)
{
    using enum PlaceTableFault;
    if (!row.group || !*row.group) {
        return NoGroup;
    }
    if (!row.path || (row.base == Base::Environment && !*row.path)) {
        return NoPath;
    }
    if (!row.flatpak.id != !row.flatpak.base || (row.flatpak.id && row.base == Base::Environment)) {
        return FlatpakHalf;
    }
    const bool registryGames = row.walk == Walk::RegistryGames;
    if (row.base == Base::Registry && !registryGames &&
        (!row.registry.key || !row.registry.value)) {
        return RegistryBaseUnnamed;
    }
    if (registryGames && (row.base != Base::Registry || !row.registry.key || row.registry.value ||
                          !row.registry.gameName || !row.registry.gameFolder)) {
        return RegistryGamesUnnamed;
    }
    const bool prefixFiles = row.walk == Walk::PrefixFiles;
    const bool gameFiles = row.walk == Walk::GameFiles;
    if ((prefixFiles || gameFiles) && !row.files) {
        return FilesWithoutPattern;
    }
    if (prefixFiles && !row.prefixesIn) {
        return PrefixFilesUnread;
    }
    if (gameFiles && !row.gameIn) {
        return GameFilesUnread;
    }
    if ((row.files && !prefixFiles && !gameFiles) || (row.prefixesIn && !prefixFiles) ||
        (row.gameIn && !gameFiles)) {
        return ReaderOfAnotherWalk;
    }
    const bool prefixWalk = row.walk == Walk::Prefix || row.walk == Walk::PrefixesIn || prefixFiles;
    if (prefixWalk && row.driveC == DriveC::None) {
        return PrefixWithoutDriveC;
    }
    return None;
}

// A table's first fault and the index of the row it lies in; None and 0 for
// a table without one.
struct PlaceTableCheck {
    PlaceTableFault fault = PlaceTableFault::None;
    std::size_t row = 0;
};

constexpr PlaceTableCheck checkPlaceTable(std::span<const PlaceRow> rows)
{
    using enum PlaceTableFault;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (const PlaceTableFault fault = placeRowFault(rows[i]); fault != None) {
            return {fault, i};
        }
        const std::string_view group = rows[i].group;
        const bool first = i == 0 || group != rows[i - 1].group;
        if (first && rows[i].orElse) {
            return {OrElseFirst, i};
        }
        for (std::size_t before = 0; first && before < i; ++before) {
            if (group == rows[before].group) {
                return {GroupSplit, i};
            }
        }
        // A group of Steam roots is walked as one installation.
        const PlaceRow& row = rows[i];
        const PlaceRow& before = rows[first ? i : i - 1];
        if ((row.walk == Walk::SteamRoot || before.walk == Walk::SteamRoot) &&
            (row.walk != before.walk || row.driveC != before.driveC)) {
            return {SteamGroupMixed, i};
        }
    }
    return {};
}

// A table is checked with
//   static_assert(WellFormedPlaceTable<checkPlaceTable(rows).fault, checkPlaceTable(rows).row>);
// whose error names the fault and the row ("[with row = 8; fault =
// PlaceTableFault::PrefixFilesUnread]").
template <PlaceTableFault fault, std::size_t row>
concept WellFormedPlaceTable = bool(fault == PlaceTableFault::None && row == 0);

// The two tables as one, first then second.
template <std::size_t First, std::size_t Second>
constexpr std::array<PlaceRow, First + Second>
joinedRows(const std::array<PlaceRow, First>& first, const std::array<PlaceRow, Second>& second)
{
    std::array<PlaceRow, First + Second> rows{};
    std::size_t i = 0;
    for (const PlaceRow& row : first) {
        rows[i++] = row;
    }
    for (const PlaceRow& row : second) {
        rows[i++] = row;
    }
    return rows;
}

// This system's table.
std::span<const PlaceRow> placeTable();

// The rows for the prefixes and games that Linux launchers keep under a home,
// and how placelabels.h labels what they find:
//   <game name>            <library>/steamapps/common/<installdir> of a Steam
//                          game that has a Proton prefix, named by its
//                          steamapps/appmanifest_<id>.acf
//   Wine <folder>          $WINEPREFIX, ~/.wine
//   Proton: <game name>    <library>/steamapps/compatdata/<app id>/pfx/drive_c
//   Proton <app id>        the same, where no manifest names the game
//   Heroic <folder>        the winePrefix of each heroic/GamesConfig/*.json
//                          in the config home, natively and as a Flatpak
//   Lutris <folder>        ~/Games/<slug>/drive_c, and the prefix: lines of
//                          lutris/games/*.yml in the config home
//   Bottles <bottle>       bottles/bottles/<bottle>/drive_c in the data home,
//                          natively and as a Flatpak
// The groups are shown in this order, each in the order of its rows. They
// are the whole of Linux's table, and follow Windows' own launchers in its
// table, where a home may hold them too.
inline constexpr std::array homeRows{
    PlaceRow{
        .group = "Wine", .walk = Walk::Prefix, .base = Base::Environment, .path = "WINEPREFIX"},
    PlaceRow{.group = "Wine", .walk = Walk::Prefix, .base = Base::Home, .path = ".wine"},
    // The Steam libraries' lists lie in the installation; ~/.steam/steam is
    // usually a link to one in the data home.
    PlaceRow{.group = "Proton",
             .walk = Walk::SteamRoot,
             .base = Base::Home,
             .path = ".steam/steam",
             .driveC = DriveC::Proton},
    PlaceRow{.group = "Proton",
             .walk = Walk::SteamRoot,
             .base = Base::DataHome,
             .path = "Steam",
             .flatpak = {"com.valvesoftware.Steam", ".local/share"},
             .driveC = DriveC::Proton},
    // A Heroic game runs in a Wine prefix or in a Proton one.
    PlaceRow{.group = "Heroic",
             .walk = Walk::PrefixFiles,
             .base = Base::ConfigHome,
             .path = "heroic/GamesConfig",
             .flatpak = {"com.heroicgameslauncher.hgl", "config"},
             .driveC = DriveC::ProtonOrWine,
             .files = "*.json",
             .prefixesIn = heroicPrefixes},
    PlaceRow{.group = "Lutris", .walk = Walk::PrefixesIn, .base = Base::Home, .path = "Games"},
    PlaceRow{.group = "Lutris",
             .walk = Walk::PrefixFiles,
             .base = Base::ConfigHome,
             .path = "lutris/games",
             .flatpak = {"net.lutris.Lutris", "config"},
             .files = "*.yml",
             .prefixesIn = lutrisPrefixes},
    PlaceRow{.group = "Bottles",
             .walk = Walk::PrefixesIn,
             .base = Base::DataHome,
             .path = "bottles/bottles",
             .flatpak = {"com.usebottles.bottles", "data"}},
};
static_assert(WellFormedPlaceTable<checkPlaceTable(homeRows).fault, checkPlaceTable(homeRows).row>);
