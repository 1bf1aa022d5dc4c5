#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Takes the picture of kelmora.exe for the README: the Windows program under
# Wine on a private Xvfb server (no window manager, so no title bar), through
# its start-up with the sample settings file, capturing the main window.
#
#   bash scripts/screenshot-windows.sh [output.png]   (default docs/windows.png)
#
# The program is $KELMORA_EXE, by default build-windows/kelmora.exe (made by
# scripts/build-windows.sh); nothing is built. Needs wine, Xvfb, xdotool and
# ImageMagick.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source-path=SCRIPTDIR/..
source "$ROOT/scripts/lib.sh"
kelmora_titles "$(project_version)"
output=${1:-docs/windows.png}
exe=$(realpath -e -- "${KELMORA_EXE:-build-windows/kelmora.exe}")
mkdir -p "$(dirname "$output")"
output=$(realpath -- "$output")

export LC_ALL=C.UTF-8
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-shot-win.XXXXXX")
wine_env "$WORK/prefix"
trap 'stop_started; wineserver -k 2>/dev/null || true; rm -rf "$WORK"' EXIT
start_x
bash "$ROOT/tests/wine/make-prefix.sh" wine >/dev/null 2>&1
cp "$ROOT/examples/sample.cfg" "$WORK/settings.cfg"

wine "$exe" >"$WORK/kelmora.log" 2>&1 &
echo $! >>"$WORK/pids"
wait_for 60 window_titled "$CAUTION_TITLE"
keys "$WAIT_OUT" Return
wait_for 30 window_titled "$DIALOG_TITLE"
type_into "$WAIT_OUT" "Z:${WORK//\//\\}\\settings.cfg"
keys "$WAIT_OUT" Return
wait_for 30 window_titled "$MAIN_TITLE"
main=$WAIT_OUT
capture_settled "$main" "$output"
echo "wrote $output"
