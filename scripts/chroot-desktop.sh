#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Makes a minimal Debian system into a player's desktop without any Qt, from
# the packages a desktop itself is made of: a compositor (weston) and an X
# server (Xvfb), Mesa's drivers, a font, D-Bus and the accessibility bus. The
# libraries the portable folder takes from the system come only as those
# packages bring them, never from the folder's own list
# (packaging/portable/libraries.cmake), so that a library the folder expects
# but a desktop lacks shows. Then the tools that drive the program in the
# end-to-end tests: on the X server (xdotool, xclip, xwininfo), and over
# AT-SPI from Python (pytest, GObject introspection with Atspi). Checks that
# no Qt and no glvnd OpenGL dispatch (libopengl0, which many desktops lack)
# came with them. Run inside the system by scripts/chroot.sh make.
set -euo pipefail

apt-get update
apt-get install -y --no-install-recommends \
    weston xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0 fonts-dejavu-core \
    dbus dbus-x11 at-spi2-core \
    xdotool xclip x11-utils procps python3 python3-pytest python3-gi gir1.2-atspi-2.0
apt-get clean
packages=$(dpkg-query -W -f='${Package}\n')
if grep -i qt <<<"$packages"; then
    echo "a Qt package came with the desktop" >&2
    exit 1
fi
if grep -x 'libopengl0' <<<"$packages"; then
    echo "libopengl0 came with the desktop, which many desktops lack" >&2
    exit 1
fi
if grep -F 'libOpenGL.so.0' <<<"$(ldconfig -p)"; then
    echo "the desktop has a libOpenGL.so.0" >&2
    exit 1
fi
