#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# check-licences.sh against folders with a paper missing: each case changes a
# copy of the unpacked portable folder and expects the check to fail, naming
# what is missing. The folder as built must pass.
#
#   bash packaging/portable/test-licences.sh path/to/kelmora-<version>-linux-x86_64.tar.gz
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 1 "path/to/kelmora-<version>-linux-x86_64.tar.gz" "$@"
TARBALL=$(realpath -e -- "$1")
CHECK=$(dirname "${BASH_SOURCE[0]}")/check-licences.sh
make_work licences
FAIL_LATER=true

tar xzf "$TARBALL" -C "$WORK"
built=$(echo "$WORK"/kelmora-*)
bash "$CHECK" "$built" >/dev/null || fail "the folder as built does not pass"

# case <name> <what the check must say> <shell code run in the copy>
case_() {
    local name=$1 expected=$2 change=$3 copy=$WORK/case out
    rm -rf "$copy"
    cp -al "$built" "$copy" # files are replaced or removed, never changed in place
    (cd "$copy" && eval "$change")
    if out=$(bash "$CHECK" "$copy" 2>&1); then
        fail "$name: the check passes"
    elif ! grep -qF -- "$expected" <<<"$out"; then
        fail "$name: the check does not say '$expected': $out"
    else
        echo "ok: $name"
    fi
}
qt_copyright=$(awk -F'\t' '$1 == "lib/libQt6Core.so.6" {print $6}' "$built/licences/sources.txt")
case_ "a library without a licence" "lib/libextra.so.1 has no licence" \
    'cp lib/libmd.so.0 lib/libextra.so.1'
case_ "a plugin without a licence" "plugins/imageformats/libqsvg.so has no licence" \
    'cp plugins/imageformats/libqico.so plugins/imageformats/libqsvg.so'
case_ "Qt's copyright file gone" "its copyright file '$qt_copyright' is missing" "rm $qt_copyright"
case_ "Qt's LGPL-3 gone" "missing: licences/common-licenses/LGPL-3" 'rm licences/common-licenses/LGPL-3'
case_ "a licence text a copyright file names gone" "which licences/common-licenses/ lacks" \
    'rm licences/common-licenses/LGPL-2.1'
case_ "the font's licence gone" "missing: licences/kelmora/OFL.txt" 'rm licences/kelmora/OFL.txt'
case_ "a listed file gone" "names lib/libmd.so.0, which the folder lacks" 'rm lib/libmd.so.0'
case_ "the notice names another Qt" "NOTICE.txt does not name Qt" \
    'sed "s/Qt [0-9][0-9.]* /Qt 5.15.2 /g" NOTICE.txt >notice && mv notice NOTICE.txt'
case_ "README.txt without the notice" "README.txt does not name NOTICE.txt" \
    'grep -v NOTICE.txt README.txt >readme && mv readme README.txt'
exit $STATUS
