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

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xdotool.sh"
arguments 0 1 "[output.png]" "$@"
kelmora_titles "$(project_version)"
output=${1:-docs/windows.png}
exe=$(realpath -e -- "${KELMORA_EXE:-build-windows/kelmora.exe}")
mkdir -p "$(dirname "$output")"
output=$(realpath -- "$output")

export LC_ALL=C.UTF-8
make_work shot-win
wine_env "$WORK/prefix"
start_x
bash "$KELMORA_ROOT/tests/wine/make-prefix.sh" wine >/dev/null 2>&1
cp "$KELMORA_ROOT/examples/sample.cfg" "$WORK/settings.cfg"

start_program "$exe" "$WORK/kelmora.log"
open_at_start "$PROGRAM_PID" "$(windows_path "$WORK/settings.cfg")"
capture_settled "$MAIN" "$output"
echo "wrote $output"
