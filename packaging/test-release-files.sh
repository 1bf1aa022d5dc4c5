#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# release-files.sh and check-release-files.sh on small made-up release files:
# the folder they make passes `sha256sum --check` and the check; the check
# fails on a changed file, a file SHA256SUMS does not list, a listed file gone
# and a release file never gathered; gathering fails on a missing file and
# on a folder that is not a release folder, and makes a release folder anew.
#
#   bash packaging/test-release-files.sh
set -euo pipefail

HERE=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source-path=SCRIPTDIR
source "$HERE/../scripts/lib.sh"
arguments 0 0 "" "$@"
make_work release
FAIL_LATER=true

mkdir -p "$WORK/package" "$WORK/windows"
printf 'deb\n' >"$WORK/package/kelmora_1.0_amd64.deb"
printf 'tar\n' >"$WORK/package/kelmora-1.0-linux-x86_64.tar.gz"
printf 'zip\n' >"$WORK/windows/kelmora-1.0-windows-x64.zip"
printf 'exe\n' >"$WORK/windows/kelmora-1.0-windows-x64.exe"
files=("$WORK"/package/* "$WORK"/windows/*)
names=(kelmora_1.0_amd64.deb kelmora-1.0-linux-x86_64.tar.gz kelmora-1.0-windows-x64.zip
    kelmora-1.0-windows-x64.exe)
out=$WORK/release

bash "$HERE/release-files.sh" "$out" "${files[@]}" >/dev/null || fail "gathering four release files fails"
(cd "$out" && sha256sum --check --strict SHA256SUMS) >/dev/null || fail "sha256sum --check fails on the folder"
[[ $(wc -l <"$out/SHA256SUMS") == 4 ]] || fail "SHA256SUMS has not four lines: $(cat "$out/SHA256SUMS")"
bash "$HERE/check-release-files.sh" "$out" "${names[@]}" >/dev/null || fail "the check fails on the folder as made"

keep=$WORK/kept
cp -a "$out" "$keep"
reset() { rm -rf "$out" && cp -a "$keep" "$out"; }
printf 'other\n' >"$out/kelmora-1.0-windows-x64.zip"
expect_failure "a changed file" "does not match" bash "$HERE/check-release-files.sh" "$out"
reset
printf 'new\n' >"$out/kelmora-1.1-windows-x64.zip"
expect_failure "an unlisted file" "does not list kelmora-1.1-windows-x64.zip" \
    bash "$HERE/check-release-files.sh" "$out"
reset
rm "$out/kelmora_1.0_amd64.deb"
expect_failure "a listed file gone" "does not match" bash "$HERE/check-release-files.sh" "$out"
reset
expect_failure "a release file not gathered" "does not list the release file kelmora-1.0.msi" \
    bash "$HERE/check-release-files.sh" "$out" "${names[@]}" kelmora-1.0.msi
expect_failure "gathering a missing file" "missing release file: $WORK/windows/kelmora.msi" \
    bash "$HERE/release-files.sh" "$WORK/again" "${files[@]}" "$WORK/windows/kelmora.msi"
expect_failure "gathering into a folder of other files" "not a release folder" \
    bash "$HERE/release-files.sh" "$WORK/package" "$WORK/windows/kelmora-1.0-windows-x64.zip"

# Made again with fewer files, the folder holds only those.
printf 'newer\n' >"$out/leftover.txt"
bash "$HERE/release-files.sh" "$out" "$WORK/windows/kelmora-1.0-windows-x64.zip" >/dev/null ||
    fail "gathering into an earlier release folder fails"
[[ $(ls "$out") == $'SHA256SUMS\nkelmora-1.0-windows-x64.zip' ]] || fail "the remade folder holds: $(ls "$out")"
exit $STATUS
