// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where games live on Windows, each labelled by the game's name:
//   Steam   the folder named by SteamPath under the user's key
//           HKEY_CURRENT_USER\Software\Valve\Steam, else by InstallPath under
//           the machine's; its steamapps\libraryfolders.vdf names the
//           libraries, and each library's steamapps\appmanifest_<id>.acf a
//           game in steamapps\common\<installdir>
//   GOG     HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\GOG.com\Games\<id>, its
//           values gameName and path
//   Epic    %ProgramData%\Epic\EpicGamesLauncher\Data\Manifests\*.item, their
//           DisplayName and InstallLocation
// Then, as on Linux, the prefixes and games under the home (homeRows in
// placetable.h).
// Only read: no key is made or written. The system's dialog offers each game
// folder, and the copy Windows keeps of it for old programs where there is
// one (see systemdialog.h).
#include "placetable.h"

#include <array>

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
