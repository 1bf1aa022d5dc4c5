#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Runs the program from a built Debian package, without installing it: the
# package is unpacked with dpkg-deb into a private folder, its desktop file
# must name the X11 class, and its kelmora goes through the end-to-end
# scenarios that show a whole start on a private X server (tests/e2e/run.sh):
# the caution box, the sample opened through the dialog, the main window with
# the caption of this version and the class the desktop file names, an edit
# saved byte for byte, a second copy refused, nothing written but the opened
# file and the end once the window is closed.
#
#   bash tests/e2e/package-run.sh path/to/kelmora_<version>_<arch>.deb <version> <app id>
#
# Needs dpkg-deb and what the end-to-end runs need (Xvfb, xdotool, xprop,
# python3-pytest, python3-gi, gir1.2-atspi-2.0, at-spi2-core, dbus).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
arguments 3 3 "path/to/kelmora.deb version app-id" "$@"
DEB=$(realpath -e -- "$1")
VERSION=$2
APP_ID=$3

make_work pkg
dpkg-deb -x "$DEB" "$WORK/root"
program=$WORK/root/usr/bin/kelmora
desktop=$WORK/root/usr/share/applications/$APP_ID.desktop
[[ -x $program ]] || fail "the package holds no usr/bin/kelmora"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $wm_class ]] || fail "the desktop file names no StartupWMClass"

bash "$HERE/run.sh" x11 "$program" "$VERSION" --wm-class="$wm_class" \
    -k "edit_and_save or test_second_copy or writes_nothing"
echo "ok: the packaged program ran as KelmoraV$VERSION with the class $wm_class"
