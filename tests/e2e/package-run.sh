#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Runs the program from a built Debian package, without installing it: the
# package is unpacked with dpkg-deb into a private folder, and its kelmora is
# started on a private Xvfb server. The caution box is confirmed, the sample
# settings file is opened through the dialog, the main window must appear
# with the caption of this version and the X11 class the desktop file names,
# and closing it must end the program with status 0.
#
#   bash tests/e2e/package-run.sh path/to/kelmora_<version>_<arch>.deb <version> <app id>
#
# Runs in a network namespace of its own, so that it never meets a Kelmora
# the user runs (own_network_namespace). Needs dpkg-deb, Xvfb, xdotool, xprop
# (x11-utils), python3 and procps.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 3 3 "path/to/kelmora.deb version app-id" "$@"
own_network_namespace "$0" "$@"
DEB=$(realpath -e -- "$1")
VERSION=$2
APP_ID=$3
kelmora_titles "$VERSION"

export LC_ALL=C.UTF-8
make_work pkg

dpkg-deb -x "$DEB" "$WORK/root"
program=$WORK/root/usr/bin/kelmora
desktop=$WORK/root/usr/share/applications/$APP_ID.desktop
[[ -x $program ]] || fail "the package holds no usr/bin/kelmora"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $wm_class ]] || fail "the desktop file names no StartupWMClass"

start_x
private_env "$WORK"
sample=$WORK/home/settings.cfg
cp "$KELMORA_ROOT/examples/sample.cfg" "$sample"
before=$(sha256sum <"$sample")

start_program "$program" "$WORK/kelmora.log"
pid=$PROGRAM_PID
open_at_start "$pid" "$sample"
main=$MAIN

# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$main" WM_CLASS)
echo "# $class"
[[ $class == *", \"$wm_class\"" ]] || fail "window class is not the desktop file's $wm_class: $class"

close_window "$main" || fail "could not ask the window to close"
wait_for 10 process_ended "$pid" || fail "the program still runs after its window was closed"
rc=0
wait "$pid" || rc=$?
((rc == 0)) || fail "the program ended with status $rc"
[[ $(sha256sum <"$sample") == "$before" ]] || fail "closing without saving changed the file"
echo "ok: the packaged program opened the sample as KelmoraV$VERSION and closed"
