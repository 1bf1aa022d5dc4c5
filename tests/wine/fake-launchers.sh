#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Makes a fresh Wine prefix at $WINEPREFIX and lays out in it the launchers
# of a Windows player, for tst_windowsplaces: Steam named in the user's registry, with two
# libraries and a game in each; an older Steam named only in the machine's
# registry, which is not to be looked at; a GOG game; an Epic game; and the
# copy Windows keeps for old programs of the Steam game under Program Files.
#
#   bash tests/wine/fake-launchers.sh path/to/wine64
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 1 "path/to/wine64" "$@"
: "${WINEPREFIX:?}"
wine=$1
bash "$(dirname "$0")/make-prefix.sh" "$wine"
c=$WINEPREFIX/drive_c

reg_add() { "$wine" reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null; }

# $1: the library, $2: app id, $3: name, $4: folder under steamapps/common
steam_game() {
    mkdir -p "$1/steamapps/common/$4"
    printf '"AppState"\n{\n\t"appid"\t\t"%s"\n\t"name"\t\t"%s"\n\t"installdir"\t\t"%s"\n}\n' \
        "$2" "$3" "$4" >"$1/steamapps/appmanifest_$2.acf"
}

steam="$c/Program Files (x86)/Steam"
mkdir -p "$steam/steamapps"
cat >"$steam/steamapps/libraryfolders.vdf" <<'VDF'
"libraryfolders"
{
	"0"
	{
		"path"		"C:\\Program Files (x86)\\Steam"
		"label"		""
	}
	"1"
	{
		"path"		"C:\\SteamLibrary"
		"label"		""
	}
}
VDF
steam_game "$steam" 1234560 "Fake Steam Game" FakeSteamGame
steam_game "$c/SteamLibrary" 70 "Second Library Game" Second
# Steam writes its own path in forward slashes and in lower case.
reg_add 'HKCU\Software\Valve\Steam' SteamPath 'c:/program files (x86)/steam'

steam_game "$c/Old Steam" 80 "Old Steam Game" OldGame
reg_add 'HKLM\SOFTWARE\WOW6432Node\Valve\Steam' InstallPath 'C:\Old Steam'

mkdir -p "$c/GOG Games/Fake GOG Game"
reg_add 'HKLM\SOFTWARE\WOW6432Node\GOG.com\Games\1207658924' gameName 'Fake GOG Game'
reg_add 'HKLM\SOFTWARE\WOW6432Node\GOG.com\Games\1207658924' path 'C:\GOG Games\Fake GOG Game'

manifests="$c/ProgramData/Epic/EpicGamesLauncher/Data/Manifests"
mkdir -p "$manifests" "$c/Program Files/Epic Games/FakeEpic"
cat >"$manifests/4F1C2A9E0B7D4E35.item" <<'ITEM'
{
	"FormatVersion": 0,
	"bIsIncompleteInstall": false,
	"DisplayName": "Fake Epic Game",
	"InstallLocation": "C:\\Program Files\\Epic Games\\FakeEpic",
	"AppName": "Quail"
}
ITEM

local_app_data=$("$wine" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
twin="$("$wine" winepath -u "$local_app_data" | tr -d '\r')/VirtualStore/Program Files (x86)/Steam/steamapps/common/FakeSteamGame"
mkdir -p "$twin"
wineserver -w
echo "ok: launchers laid out in $WINEPREFIX"
