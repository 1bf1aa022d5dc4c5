#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Builds the Windows release a second time and compares it byte for byte with
# the one already built: kelmora.exe, the zip and the installer must be the
# same whatever the folder, the files' modification times and the time of the
# build. The second build is made from a copy of the sources (without build
# folders and version control) in <second folder>/source, whose files are all
# dated now, with the windows presets (without the test suites, which the
# release does not hold); ccache makes most of it hits. On a difference, says
# where the two differ, inside the zip and the programs (built_again_same).
#
#   bash packaging/windows/check-reproducible.sh <build folder> <release name> <second folder>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 3 3 "<build folder> kelmora-<version>-windows-x64 <second folder>" "$@"
FIRST=$(realpath -e -- "$1")
NAME=$2
[[ -n $3 ]] || { echo "$0: the second folder is empty" >&2; exit 2; }
AGAIN=$(realpath -m -- "$3")
KELMORA_QT_WINDOWS=$(sed -n 's/^KELMORA_QT_WINDOWS:PATH=//p' "$FIRST/CMakeCache.txt")
export KELMORA_QT_WINDOWS
[[ -n $KELMORA_QT_WINDOWS ]] || fail "$FIRST/CMakeCache.txt names no KELMORA_QT_WINDOWS"

# Signatures are not reproducible: both builds are unsigned.
unset KELMORA_SIGN_PKCS12
start=$SECONDS
rm -rf "$AGAIN"
fresh_source_copy "$AGAIN/source"
(
    cd "$AGAIN/source"
    cmake --preset windows -DBUILD_TESTING=OFF >"$AGAIN/configure.log"
    cmake --build --preset windows >"$AGAIN/build.log"
    cd build-windows
    cpack --config CPackConfig.cmake >"$AGAIN/cpack.log"
) || { tail -n 30 "$AGAIN"/*.log >&2; fail "the second build failed (logs in $AGAIN)"; }
echo "# the second build took $((SECONDS - start)) s"
SECOND=$AGAIN/source/build-windows

FAIL_LATER=true
for file in "$NAME.zip" "$NAME.exe"; do
    built_again_same "$FIRST/$file" "$SECOND/$file" || fail "$file differs between the two builds"
done
exit "$STATUS"
