#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Builds zone-chars.cpp with this system's Qt, in a folder of its own, and runs it: the characters
# of what that Qt writes about time zones in Chinese go to the output file. The target
# newer_release_chars runs it inside the newer Debian release's system (scripts/chroot.sh run),
# whose Qt and time-zone data name the zones in their own way, for newer-release-chars.txt.
#
#   bash assets/zone-chars.sh <output file>
set -euo pipefail
if (($# != 1)); then
    echo "usage: $0 <output file>" >&2
    exit 2
fi
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=$(mktemp -d)
trap 'rm -rf "$BUILD"' EXIT
cmake -S "$HERE/zone-chars" -B "$BUILD/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD/build" >/dev/null
"$BUILD/build/zone-chars" "$1"
