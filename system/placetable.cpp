// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where Linux keeps games and the prefixes of Windows games, under a home,
// and how each is labelled:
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
#include "placetable.h"

#include "launcherfiles.h"

#include <array>

namespace
{

constexpr std::array rows{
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

} // namespace

std::span<const PlaceRow> homeRows()
{
    return rows;
}
