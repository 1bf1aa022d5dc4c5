#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Gathers the release files, made in different build folders (the Debian
# package in build/package, the portable tarball in build/portable, the
# Windows zip and installer in build-windows), into one folder with
# SHA256SUMS beside them, as `sha256sum --check` reads it, and checks the
# folder (check-release-files.sh). The folder is made anew: one this script
# made before (it has a SHA256SUMS) is emptied first; any other must be empty.
#
#   bash packaging/release-files.sh <out folder> <release file>...
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
arguments 2 "" "<out folder> <release file>..." "$@"
OUT=$(realpath -m -- "$1")
shift
missing=0
for file in "$@"; do
    [[ -f $file ]] || { echo "FAIL: missing release file: $file" >&2; missing=1; }
done
((missing == 0)) || exit 1
names=$(for file in "$@"; do basename -- "$file"; done | sort)
[[ -z $(uniq -d <<<"$names") ]] || { echo "FAIL: two release files named $(uniq -d <<<"$names")" >&2; exit 1; }

if [[ -f $OUT/SHA256SUMS ]]; then
    find "$OUT" -mindepth 1 -maxdepth 1 -type f -delete
elif [[ -d $OUT && -n $(ls -A "$OUT") ]]; then
    echo "FAIL: $OUT is not empty and holds no SHA256SUMS: not a release folder" >&2
    exit 1
fi
mkdir -p "$OUT"
cp -p -- "$@" "$OUT"/
mapfile -t names <<<"$names"
(cd "$OUT" && sha256sum -- "${names[@]}" >SHA256SUMS)
cat "$OUT/SHA256SUMS"
bash "$(dirname "${BASH_SOURCE[0]}")/check-release-files.sh" "$OUT" "${names[@]}"
