#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks the papers of an unpacked portable folder:
# - NOTICE.txt, named in README.txt, names the Qt version lib/libQt6Core.so.6
#   is, and the source package of every Qt piece;
# - Kelmora's MIT licence, the font's OFL, Qt's LGPL-3 and GPL-3 are there;
# - licences/sources.txt names every file in lib/, plugins/ and translations/
#   once, with its package, source and versions and a copyright file the
#   folder holds, and names no file the folder lacks;
# - every licence text a copyright file points to (/usr/share/common-licenses/)
#   is in licences/common-licenses/.
#
#   bash packaging/portable/check-licences.sh <folder>
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 <unpacked portable folder>" >&2
    exit 2
fi
FOLDER=$(realpath -e -- "$1")
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
FAIL_LATER=true
cd "$FOLDER"

for paper in NOTICE.txt licences/kelmora/LICENSE licences/kelmora/OFL.txt \
    licences/common-licenses/LGPL-3 licences/common-licenses/GPL-3; do
    [[ -s $paper ]] || fail "missing: $paper"
done
grep -qF NOTICE.txt README.txt || fail "README.txt does not name NOTICE.txt"

table=licences/sources.txt
[[ -s $table ]] || { fail "missing: $table"; exit 1; }
declare -A paper_of source_of
while IFS=$'\t' read -r file package version source source_version paper; do
    [[ $file == '#'* ]] && continue
    [[ -z ${paper_of[$file]+set} ]] || fail "$table names $file twice"
    paper_of[$file]=$paper
    source_of[$file]=$source
    [[ -f $file ]] || fail "$table names $file, which the folder lacks"
    [[ -n $package && -n $version && -n $source && -n $source_version ]] ||
        fail "$table: $file without its package, source or version"
    [[ $paper == licences/* && -s $paper ]] || fail "$file: its copyright file '$paper' is missing"
done <"$table"
while IFS= read -r -d '' file; do
    [[ -n ${paper_of[$file]+set} ]] || fail "$file has no licence: $table does not name it"
done < <(find lib plugins translations -type f -print0)

mapfile -t papers < <(printf '%s\n' "${paper_of[@]}" | sort -u)
for paper in "${papers[@]}"; do
    [[ -f $paper ]] || continue
    while read -r name; do
        [[ -s licences/common-licenses/$name ]] ||
            fail "$paper points to /usr/share/common-licenses/$name, which licences/common-licenses/ lacks"
    done < <(grep -oE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$paper" | sed 's|.*/||' | sort -u)
done

qt=$(grep -aoE 'Qt [0-9]+\.[0-9]+\.[0-9]+ \([^()]* shared \(dynamic\) [a-z]+ build' lib/libQt6Core.so.6 | head -n1 | cut -d' ' -f2 || true)
if [[ -z $qt ]]; then
    fail "lib/libQt6Core.so.6 names no Qt version"
else
    grep -qF "Qt $qt " NOTICE.txt || fail "NOTICE.txt does not name Qt $qt, the version of lib/libQt6Core.so.6"
fi
for file in "${!source_of[@]}"; do
    [[ $file == lib/libQt6* || $file == plugins/* || $file == translations/* ]] || continue
    grep -qF "${source_of[$file]}" NOTICE.txt || fail "NOTICE.txt does not name ${source_of[$file]}, the source of $file"
done
((STATUS != 0)) || echo "ok: ${#paper_of[@]} bundled files, each with its copyright file; Qt $qt named in NOTICE.txt"
exit $STATUS
