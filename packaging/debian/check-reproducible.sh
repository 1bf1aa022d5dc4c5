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
# says which members of the package differ.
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
built_again_same "$FIRST" "$SECOND" && exit 0

echo "FAIL: two builds of the package differ" >&2
make_work repro
for n in 1 2; do
    deb=$FIRST
    ((n == 1)) || deb=$SECOND
    mkdir -p "$WORK/$n/data" "$WORK/$n/control"
    dpkg-deb -x "$deb" "$WORK/$n/data"
    dpkg-deb -e "$deb" "$WORK/$n/control"
    dpkg-deb -c "$deb" >"$WORK/$n/listing"
done
diff "$WORK/1/listing" "$WORK/2/listing" >&2 || true
diff -r "$WORK/1/control" "$WORK/2/control" >&2 || true
diff -r "$WORK/1/data" "$WORK/2/data" >&2 || true
exit 1
