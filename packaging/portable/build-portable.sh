#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Builds the portable folder for Linux from a Release configuration without
# tests in its own build folder, as packaging/debian/build-package.sh builds the
# Debian package.
#
#   bash packaging/portable/build-portable.sh [build folder]   (default build-portable)
#
# Writes kelmora-<version>-linux-x86_64.tar.gz into the build folder.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 0 1 "[build folder]" "$@"
BUILD=${1:-$KELMORA_ROOT/build-portable}
CMAKE=${CMAKE:-cmake}

# The compiler's cache takes paths below the sources as relative ones, so
# that a copy of the sources built in the same place relative to it (as
# check-reproducible.sh builds) finds what this build left.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$KELMORA_ROOT CCACHE_NOHASHDIR=1
fi
"$CMAKE" -S "$KELMORA_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${launcher[@]}" \
    -DKELMORA_PORTABLE=ON -DCMAKE_INSTALL_BINDIR=.
"$CMAKE" --build "$BUILD" --target package
