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
BUILD=${1:-$KELMORA_ROOT/build-portable}
CMAKE=${CMAKE:-cmake}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
"$CMAKE" -S "$KELMORA_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${launcher[@]}" \
    -DKELMORA_PORTABLE=ON -DCMAKE_INSTALL_BINDIR=.
"$CMAKE" --build "$BUILD" --target package
