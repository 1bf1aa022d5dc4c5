#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Runs the portable folder on a system without Qt: checks that no Qt is
# installed, unpacks the archive into a private folder, lets ldd resolve
# every piece of it (the program, its libraries, its plugins) against this
# system (the libraries of the folder's lib/fallback/ the system's where it
# has them, else the folder's), runs every end-to-end scenario on a private X
# server (run.sh) on the unpacked program, and checks that nothing in the
# folder changed meanwhile.
#
#   bash tests/e2e/portable-run.sh path/to/kelmora-<version>-linux-x86_64.tar.gz <version>
#
# Made to run in the system scripts/chroot-desktop.sh prepares.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
arguments 2 2 "path/to/kelmora-<version>-linux-x86_64.tar.gz version" "$@"
TARBALL=$(realpath -e -- "$1")
VERSION=$2

qt=$(dpkg-query -W -f='${Package}\n' 2>/dev/null | grep -i qt || true)
[[ -z $qt ]] || fail "this system has Qt packages: $qt"
found=$(find /usr /opt /etc \( -name 'libQt6Core.so*' -o -name 'libQt5Core.so*' \) -print 2>/dev/null || true)
[[ -z $found ]] || fail "this system has a Qt library: $found"

make_work portable
tar xzf "$TARBALL" -C "$WORK"
folder=$WORK/kelmora-$VERSION-linux-x86_64
[[ -x $folder/kelmora ]] || fail "no kelmora in the folder"

pieces=0
while IFS= read -r -d '' file; do
    out=$(ldd "$file" 2>&1) || fail "ldd ${file#"$folder"/}: $out"
    if grep 'not found' <<<"$out"; then
        fail "${file#"$folder"/} misses libraries here"
    fi
    pieces=$((pieces + 1))
done < <(find "$folder" -type f \( -name kelmora -o -name '*.so*' \) -print0)
echo "ok: ldd resolves all $pieces programs and libraries of the folder"
# The libraries of lib/fallback/ are the system's where it has them, else the folder's.
system=$(ldconfig -p)
users=$(ldd "$folder/lib/libQt6Gui.so.6" "$folder/lib/libQt6XcbQpa.so.6")
for file in "$folder"/lib/fallback/*; do
    name=${file##*/}
    used=$(awk -v name="$name" '$1 == name {print $3}' <<<"$users" | sort -u)
    if grep -qF "$name " <<<"$system"; then
        [[ -n $used && $used != "$folder"/* ]] || fail "$name is '$used', though this system has its own"
    else
        [[ $used == "$file" ]] || fail "$name is '$used', not the folder's fallback"
    fi
    echo "ok: $name is $used"
done

touch "$WORK/before"
bash "$HERE/run.sh" x11 "$folder/kelmora" "$VERSION"
changed=$(find "$folder" -newer "$WORK/before")
[[ -z $changed ]] || fail "written in the folder while it ran: $changed"
echo "ok: the portable folder ran here, and nothing in it changed"
