#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# The Windows installer under Wine, in a fresh prefix: a silent install puts
# kelmora.exe and a Start-menu entry in place, the installed program starts
# (its caution box shows on a private Xvfb server), and a silent uninstall
# leaves neither behind.
#
#   bash packaging/windows/check-installer.sh path/to/kelmora-<version>-windows-x64.exe <version>
#
# Needs wine, Xvfb and xdotool; exits with 77 (skipped) when one is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/xdotool.sh"
arguments 2 2 "path/to/kelmora-installer.exe version" "$@"
INSTALLER=$(realpath -e -- "$1")
VERSION=$2
kelmora_titles "$VERSION"
require_tools wine wineserver Xvfb xdotool

make_work installer
wine_env "$WORK/prefix"

start_x
bash "$KELMORA_ROOT/tests/wine/make-prefix.sh" wine >/dev/null 2>&1

wine "$INSTALLER" /S
wineserver -w
local_app_data=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
installed=$(winepath -u "$local_app_data\\Programs\\Kelmora" 2>/dev/null)
[[ -f $installed/kelmora.exe ]] || fail "no kelmora.exe in $installed"
links=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Kelmora*.lnk' | wc -l)
((links >= 1)) || fail "no Start-menu entry"
echo "ok: installed into $local_app_data\\Programs\\Kelmora with a Start-menu entry"

start_program "$installed/kelmora.exe" "$WORK/kelmora.log"
wait_window "$CAUTION_SECONDS" "$PROGRAM_PID" "$CAUTION_TITLE" ||
    fail "the installed program showed no caution box"
echo "ok: the installed program starts"
stop_programs

# The uninstaller hands over to a copy of itself in the temp folder, which
# removes the folder; wineserver -w waits until every Wine process has ended.
wine "$installed/Uninstall.exe" /S
wineserver -w
[[ ! -e $installed ]] || fail "left in $installed: $(find "$installed")"
links=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Kelmora*.lnk' | wc -l)
((links == 0)) || fail "the Start-menu entry is still there"
echo "ok: the silent uninstall left nothing"
