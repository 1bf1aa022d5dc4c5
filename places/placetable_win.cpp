// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where games live on Windows: the games of Windows' own launchers, each
// labelled by the game's name, then, as on Linux, the prefixes and games
// under the home (homerows.h). Which launchers, and where each keeps its
// games: docs/code.md, "Where the side bar looks".
// Only read: no key is made or written. The system's dialog offers each game
// folder, and the copy Windows keeps of it for old programs where there is
// one (see systemDialogPlaces in placelabels.h).
#include "places/placetable.h"

#include "places/homerows.h"
#include "places/placecheck.h"

#include <array>

namespace kelmora::places
{

namespace
{

constexpr std::array windowsRows{
    PlaceRow{.group = "Steam",
             .walk = Walk::SteamRoot,
             .base = Base::Registry,
             .registry = {.key = "HKEY_CURRENT_USER\\Software\\Valve\\Steam", .value = "SteamPath"},
             .driveC = DriveC::None},
    PlaceRow{.group = "Steam",
             .walk = Walk::SteamRoot,
             .base = Base::Registry,
             .registry = {.key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Valve\\Steam",
                          .value = "InstallPath"},
             .orElse = true,
             .driveC = DriveC::None},
    PlaceRow{.group = "GOG",
             .walk = Walk::RegistryGames,
             .base = Base::Registry,
             .registry = {.key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games",
                          .gameName = "gameName",
                          .gameFolder = "path"}},
    PlaceRow{.group = "Epic",
             .walk = Walk::GameFiles,
             .base = Base::ProgramData,
             .path = "Epic/EpicGamesLauncher/Data/Manifests",
             .files = "*.item",
             .gameIn = epicManifest},
};

constexpr auto rows = joinedRows(windowsRows, homeRows);
static_assert(WellFormedPlaceTable<checkPlaceTable(rows).fault, checkPlaceTable(rows).row>);

} // namespace

std::span<const PlaceRow> placeTable()
{
    return rows;
}

} // namespace kelmora::places
