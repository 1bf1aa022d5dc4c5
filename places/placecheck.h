// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The check of a table of places (placeschema.h), made while the table
// compiles: each system's table, and homerows.h's rows alone, are asserted
// well formed, so a malformed row fails the build naming its fault and row.
#pragma once

#include "places/placeschema.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace kelmora::places
{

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

} // namespace kelmora::places
