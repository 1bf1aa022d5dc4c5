#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# End-to-end run of the real kelmora.exe under Wine on a private Xvfb server,
# with the system's own (Wine's) dialogs: the caution box, the open dialog,
# the main window with examples/sample.cfg, one edit, a save with the bytes
# checked, a second copy refused, and no registry key or settings file left
# by the program.
#
#   WINEPREFIX=<a made prefix> bash tests/e2e/wine-run.sh path/to/kelmora.exe <version>
#
# Needs wine, Xvfb, xdotool and python3; exits with 77 (skipped) when one is
# missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/xdotool.sh"
arguments 2 2 "path/to/kelmora.exe version" "$@"
EXE=$(realpath -e -- "$1")
VERSION=$2
kelmora_titles "$VERSION"
require_tools wine wineserver Xvfb xdotool python3
: "${WINEPREFIX:?the Wine prefix is made by the wine_prefix test}"

make_work wine
wine_env "$WINEPREFIX"
start_x

user_reg() {
    wineserver -w # the registry is written once Wine goes idle
    grep -E '^\[' "$WINEPREFIX/user.reg" | sed 's/\] [0-9]*$/]/' | sort
}

cp "$KELMORA_ROOT/examples/sample.cfg" "$WORK/game.cfg"
user_reg >"$WORK/keys-before"
find "$WINEPREFIX/drive_c/users" -type f | sort >"$WORK/files-before"

# A whole run: caution, dialog, window, one edit, save.
start_program "$EXE" "$WORK/kelmora.log"
first=$PROGRAM_PID
open_at_start "$first" "$(windows_path "$WORK/game.cfg")"
echo "ok: caution, open dialog and the main window with the sample"

# The screen width's box, found in the form by its name, clicked and its
# text selected.
click_control "$MAIN" JJJ_0
keys "$MAIN" ctrl+a
type_into "$MAIN" 1280
keys "$MAIN" ctrl+s
# 1280 = 00 05
expect_bytes --within 20 "$KELMORA_ROOT/examples/sample.cfg" "$WORK/game.cfg" 16=0 17=5 ||
    fail "the save did not change exactly the width"
echo "ok: the save wrote 1280 into bytes 16-17 and nothing else"

# A second copy, started with another profile (as a roaming or redirected one
# would give it), shows the caution, then says the program runs, and ends.
mkdir -p "$WORK/profile/Local" "$WORK/profile/Roaming"
profile=$(windows_path "$WORK/profile")
wine cmd /c "set LOCALAPPDATA=$profile\\Local&& set APPDATA=$profile\\Roaming&& set USERPROFILE=$profile&& $(windows_path "$EXE")" \
    >>"$WORK/kelmora.log" 2>&1 &
second=$!
echo "$second" >>"$WORK/pids"
confirm_caution "$second" # the main window's title is not the caution's
wait_window "$WINDOW_SECONDS" "$second" "$ALREADY_RUNNING_TITLE"
keys "$WIN" Return
wait_for 30 process_ended "$second" || fail "the second copy did not end"
window_titled "$MAIN_TITLE" >/dev/null || fail "the first copy's window is gone"
echo "ok: a second copy was refused and the first one kept running"

close_window "$MAIN"
wait_for 30 process_ended "$first" || fail "the window closed but the program runs on"

# Nothing of the program's in the registry, and no file.
user_reg >"$WORK/keys-after"
new_keys=$(comm -13 "$WORK/keys-before" "$WORK/keys-after")
echo "# registry keys Wine added during the run:"
# shellcheck disable=SC2001  # a prefix to every line
sed 's/^/#   /' <<<"$new_keys"
if grep -Eiq 'QtProject|Kelmora' <<<"$new_keys"; then
    fail "the program wrote to the registry"
fi
find "$WINEPREFIX/drive_c/users" -type f | sort >"$WORK/files-after"
new_files=$(comm -13 "$WORK/files-before" "$WORK/files-after")
if grep -Eiq 'QtProject|Kelmora|\.ini$' <<<"$new_files"; then
    fail "the program left files: $new_files"
fi
[[ -z $(find "$WORK/profile" -mindepth 1 ! -type d) ]] || fail "the second copy left files in its profile"
echo "ok: no registry key and no file of the program's"
