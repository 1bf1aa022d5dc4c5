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

if (($# != 2)); then
    echo "usage: $0 path/to/kelmora.exe version" >&2
    exit 2
fi
EXE=$(realpath -e -- "$1")
VERSION=$2
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
kelmora_titles "$VERSION"
require_tools wine wineserver Xvfb xdotool python3
: "${WINEPREFIX:?the Wine prefix is made by the wine_prefix test}"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-wine.XXXXXX")
cleanup() {
    stop_started "$WORK/pids"
    wineserver -k 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_x

# Wine's windows are found by their titles alone: this display shows nothing
# else.
wait_wine_window() {
    if ! wait_for "$1" window_titled "$2"; then
        echo "# no window titled /$2/; visible windows:" >&2
        list_windows >&2
        return 1
    fi
    WIN=$WAIT_OUT
}
start_exe() {
    wine "$EXE" >>"$WORK/kelmora.log" 2>&1 &
    START_PID=$!
    echo "$START_PID" >>"$WORK/pids"
}
user_reg() {
    wineserver -w # the registry is written once Wine goes idle
    grep -E '^\[' "$WINEPREFIX/user.reg" | sed 's/\] [0-9]*$/]/' | sort
}

cp "$ROOT/examples/sample.cfg" "$WORK/game.cfg"
GAME_CFG="Z:${WORK//\//\\}\\game.cfg"
user_reg >"$WORK/keys-before"
find "$WINEPREFIX/drive_c/users" -type f | sort >"$WORK/files-before"

# A whole run: caution, dialog, window, one edit, save.
start_exe
first=$START_PID
wait_wine_window 60 "$CAUTION_TITLE"
keys "$WIN" Return
wait_wine_window 30 "$DIALOG_TITLE"
type_into "$WIN" "$GAME_CFG"
keys "$WIN" Return
wait_wine_window 30 "$MAIN_TITLE"
MAIN=$WIN
echo "ok: caution, open dialog and the main window with the sample"

# Command1 has the focus; two tabs reach JJJ(0), the screen width.
keys "$MAIN" Tab Tab ctrl+a
type_into "$MAIN" 1280
keys "$MAIN" ctrl+s
python3 - "$ROOT/examples/sample.cfg" "$WORK/game.cfg" <<'PYEOF' || fail "the save did not change exactly the width"
import sys, time
before = open(sys.argv[1], "rb").read()
expected = bytearray(before)
expected[16:18] = (1280).to_bytes(2, "little")
deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    after = open(sys.argv[2], "rb").read()
    if after == bytes(expected):
        sys.exit(0)
    time.sleep(0.1)
changed = [i for i in range(max(len(before), len(after))) if before[i:i + 1] != after[i:i + 1]]
sys.exit(f"bytes changed: {changed}")
PYEOF
echo "ok: the save wrote 1280 into bytes 16-17 and nothing else"

# A second copy shows the caution, then says the program runs, and ends.
start_exe
second=$START_PID
wait_wine_window 60 "$CAUTION_TITLE" # the main window's title is not the caution's
keys "$WIN" Return
wait_wine_window 30 "$ALREADY_RUNNING_TITLE"
keys "$WIN" Return
wait_for 30 process_ended "$second" || fail "the second copy did not end"
window_titled "$MAIN_TITLE" >/dev/null || fail "the first copy's window is gone"
echo "ok: a second copy was refused and the first one kept running"

close_window "$MAIN"
wait_for 30 process_ended "$first" || fail "the window closed but the program runs on"

# Nothing of the program's in the registry, and no file but its lock.
user_reg >"$WORK/keys-after"
new_keys=$(comm -13 "$WORK/keys-before" "$WORK/keys-after")
echo "# registry keys Wine added during the run:"
sed 's/^/#   /' <<<"$new_keys"
if grep -Eiq 'QtProject|Kelmora' <<<"$new_keys"; then
    fail "the program wrote to the registry"
fi
find "$WINEPREFIX/drive_c/users" -type f | sort >"$WORK/files-after"
new_files=$(comm -13 "$WORK/files-before" "$WORK/files-after" | grep -v '/AppData/Local/Kelmora/kelmora.lock$' || true)
if grep -Eiq 'QtProject|Kelmora|\.ini$' <<<"$new_files"; then
    fail "the program left files: $new_files"
fi
echo "ok: no registry key and no file of the program's but its lock"
