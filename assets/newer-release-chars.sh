#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Writes newer-release-chars.txt: the characters of what the newer Debian release's Qt writes in
# the program, which make-assets.sh puts into the font besides this machine's: that Qt's Chinese
# texts that qt-texts.txt names (font-chars.py, which also fails when one of them is missing there)
# and its time-zone texts (zone-chars.sh's output in that release's system). The target
# newer_release_chars runs it (`cmake --build build --target newer_release_chars`), with both made
# from the system scripts/run-chroot-tests.sh keeps, as root (see ./CMakeLists.txt).
#
#   bash assets/newer-release-chars.sh <its qtbase_zh_CN .ts> <its zone characters> <output file>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
arguments 3 3 "<its qtbase_zh_CN .ts> <its zone characters> <output file>" "$@"
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PYTHON=${PYTHON:-/usr/bin/python3}
make_work newer-chars
"$PYTHON" "$HERE/font-chars.py" - - "$HERE/qt-texts.txt" '' "$WORK/qt-chars.txt" "$1"
zones=$(tr -d '[:space:]' <"$2")
[[ -n $zones ]] || fail "$2: no characters"
{
    echo "# The characters of what the newer Debian release's Qt writes in the program, for the font"
    echo "# (make-assets.sh): first its Chinese texts that qt-texts.txt names, then its time-zone texts"
    echo "# (zonetexts.h). Remade by \`cmake --build build --target newer_release_chars\`, from that"
    echo "# release's system, as root (assets/newer-release-chars.sh, assets/zone-chars.sh)."
    cat "$WORK/qt-chars.txt"
    echo "$zones"
} >"$3"
echo "wrote $3"
