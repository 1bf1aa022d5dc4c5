// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The rows for the prefixes and games that launchers keep under a home: the
// whole of Linux's table, and the end of Windows' table, after its own
// launchers, since a home there may hold them too. Which launchers these
// are and how the side bar labels what they find: docs/code.md, "Where the
// side bar looks".
#pragma once

#include "places/launcherfiles.h"
#include "places/placecheck.h"
#include "places/placeschema.h"

#include <array>

namespace kelmora::places
{

// The groups are shown in this order, each in the order of its rows.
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

} // namespace kelmora::places
