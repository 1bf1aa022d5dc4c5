#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Builds the Debian package from a Release configuration without tests in its
# own build folder, so that the package holds an optimised, stripped program
# whatever the calling build is.
#
#   bash packaging/debian/build-package.sh [build folder]     (default build-package)
#
# Writes kelmora_<version>_<arch>.deb into the build folder.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 0 1 "[build folder]" "$@"
BUILD=${1:-$KELMORA_ROOT/build-package}
CMAKE=${CMAKE:-cmake}

"$CMAKE" -S "$KELMORA_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
"$CMAKE" --build "$BUILD" --target package
