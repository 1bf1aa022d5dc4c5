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
#   bash tests/e2e/package-run.sh path/to/kelmora_<version>_<arch>.deb <version>
#
# Needs dpkg-deb, Xvfb, xdotool, xprop (x11-utils), python3 and procps.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 path/to/kelmora.deb version" >&2
    exit 2
fi
DEB=$(realpath -e -- "$1")
VERSION=$2
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/lib.sh"

export LC_ALL=C.UTF-8
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-pkg.XXXXXX")
chmod 700 "$WORK"
trap 'stop_started; rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

dpkg-deb -x "$DEB" "$WORK/root"
program=$WORK/root/usr/bin/kelmora
desktop=$WORK/root/usr/share/applications/io.github.kelmora.Kelmora.desktop
[[ -x $program ]] || fail "the package holds no usr/bin/kelmora"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $wm_class ]] || fail "the desktop file names no StartupWMClass"

start_x
private_env "$WORK"
sample=$WORK/home/settings.cfg
cp "$ROOT/examples/sample.cfg" "$sample"
before=$(sha256sum <"$sample")

start_program "$program" "$WORK/kelmora.log"
pid=$PROGRAM_PID
wait_window 15 "$pid" '^Kelmora$'
keys "$WIN" Return
wait_window 10 "$pid" '^选择要打开的cfg文件！$'
type_into "$WIN" "$sample"
keys "$WIN" Return
wait_window 10 "$pid" "^KelmoraV${VERSION//./\\.}\$"
main=$WIN

# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$main" WM_CLASS)
echo "# $class"
[[ $class == *", \"$wm_class\"" ]] || fail "window class is not the desktop file's $wm_class: $class"

# Closing as a window manager does: WM_DELETE_WINDOW to the window.
python3 - "$main" <<'PYEOF' || fail "could not ask the window to close"
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
window = int(sys.argv[1])
event = Event()
event.message.type = 33  # ClientMessage
event.message.window = window
event.message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.message.format = 32
event.message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
x11.XFlush(display)
x11.XCloseDisplay(display)
PYEOF
wait_for 10 process_ended "$pid" || fail "the program still runs after its window was closed"
rc=0
wait "$pid" || rc=$?
((rc == 0)) || fail "the program ended with status $rc"
[[ $(sha256sum <"$sample") == "$before" ]] || fail "closing without saving changed the file"
echo "ok: the packaged program opened the sample as KelmoraV$VERSION and closed"
