#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Builds the Debian package a second time and compares it byte for byte with
# a package already built: the same sources must give the same package,
# whatever their folder, their files' modification times, the build folder
# and the time of the build. The second build is made from a copy of the
# sources (without build folders and version control) in <second folder>/source,
# whose files are all dated now, into <second folder>/build. On a difference,
# says where the two packages differ (built_again_same).
#
#   bash packaging/debian/check-reproducible.sh path/to/kelmora_<version>_<arch>.deb <second folder>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 2 2 "path/to/kelmora.deb <second build folder>" "$@"
FIRST=$(realpath -e -- "$1")
[[ -n $2 ]] || { echo "$0: the second folder is empty" >&2; exit 2; }
AGAIN=$(realpath -m -- "$2")

fresh_source_copy "$AGAIN/source"
bash "$AGAIN/source/packaging/debian/build-package.sh" "$AGAIN/build" >/dev/null
SECOND=$(realpath -e -- "$AGAIN/build/$(basename "$FIRST")")
built_again_same "$FIRST" "$SECOND" || fail "two builds of the package differ"
