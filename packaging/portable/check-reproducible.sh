#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Builds the portable folder a second time and compares its tarball byte for
# byte with one already built, as packaging/debian/check-reproducible.sh does
# for the Debian package: the second build is made from a copy of the sources
# (without build folders and version control) in <second folder>/source,
# whose files are all dated now. It builds in the same place relative to its
# sources as the first (build/portable under the copy, for build/portable),
# so that the compiler's cache, whose base folder build-portable.sh sets to
# the sources, serves it. On a difference, says where the two differ, inside
# the tarball (built_again_same).
#
#   bash packaging/portable/check-reproducible.sh path/to/kelmora-<version>-linux-x86_64.tar.gz <second folder>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 2 2 "path/to/kelmora-<version>-linux-x86_64.tar.gz <second folder>" "$@"
FIRST=$(realpath -e -- "$1")
[[ -n $2 ]] || { echo "$0: the second folder is empty" >&2; exit 2; }
AGAIN=$(realpath -m -- "$2")
first_build=$(dirname "$FIRST")
if [[ $first_build == "$KELMORA_ROOT"/* ]]; then
    build=$AGAIN/source/${first_build#"$KELMORA_ROOT"/}
else
    build=$AGAIN/build
fi

rm -rf "$AGAIN/build"
fresh_source_copy "$AGAIN/source"
bash "$AGAIN/source/packaging/portable/build-portable.sh" "$build" >/dev/null
SECOND=$(realpath -e -- "$build/$(basename "$FIRST")")
built_again_same "$FIRST" "$SECOND" || fail "two builds of the portable folder differ"
