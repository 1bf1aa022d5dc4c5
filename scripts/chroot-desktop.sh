#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Makes a minimal Debian system into what a player's desktop has, without
# any Qt: the libraries the portable folder takes from the system (see
# packaging/portable/libraries.cmake), a font, and the tools that drive the
# program on a private X server in the end-to-end tests. Run inside the
# system by scripts/chroot.sh make.
set -euo pipefail

apt-get update
apt-get install -y --no-install-recommends \
    libx11-6 libx11-xcb1 libxcb1 libxcb-randr0 libxcb-render0 libxcb-shape0 libxcb-shm0 \
    libxcb-sync1 libxcb-xfixes0 libxcb-xkb1 libxkbcommon0 libxkbcommon-x11-0 \
    libgl1 libegl1 libopengl0 libwayland-client0 libwayland-cursor0 libwayland-egl1 \
    libfontconfig1 libfreetype6 libharfbuzz0b libglib2.0-0 libdbus-1-3 zlib1g libexpat1 \
    fonts-dejavu-core \
    xvfb xauth xdotool xclip x11-utils python3 procps
apt-get clean
if dpkg-query -W -f='${Package}\n' | grep -i qt; then
    echo "a Qt package came with the desktop's libraries" >&2
    exit 1
fi
