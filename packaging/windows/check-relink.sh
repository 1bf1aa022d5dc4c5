#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Follows NOTICE.txt's way to relink kelmora.exe with a Qt of one's own: a
# copy of the build's static Qt without what Kelmora's Qt script keeps beside
# it (share/kelmora/build-facts/ and the records made from them), as a Qt the
# player built would be, given as KELMORA_QT_WINDOWS to the windows preset in
# a copy of the sources (the configure and build steps of the workflow; the
# suites are the build's own). The build must stop at the license papers with
# one line that says what is missing and how to write it; with the facts
# written into that Qt's prefix (here: the ones the build's Qt keeps, which is
# what `python3 packaging/tools qt-facts` writes for a Qt built otherwise), it
# must link kelmora.exe with the same papers as the build's own.
#
#   bash packaging/windows/check-relink.sh <build folder> <work folder>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 2 2 "<build folder> <work folder>" "$@"
FIRST=$(realpath -e -- "$1")
AGAIN=$(realpath -m -- "$2")
QT=$(sed -n 's/^KELMORA_QT_WINDOWS:PATH=//p' "$FIRST/CMakeCache.txt")
[[ -n $QT ]] || fail "$FIRST/CMakeCache.txt names no KELMORA_QT_WINDOWS"
# The prefix's own folder: were it a symbolic link, the copy below would be
# the link, and removing the copy's facts would remove the prefix's.
QT=$(realpath -e -- "$QT")
[[ -d $QT/share/kelmora/build-facts ]] || fail "$QT keeps no build facts to give the copy"

# The copy's files are hard links: nothing here changes a file of Qt, the
# records are made into a new folder. It lies in the copy of the sources, so
# that the compiler's cache (whose base folder the preset sets to the
# sources) serves the next run wherever the checkout is.
rm -rf "$AGAIN"
fresh_source_copy "$AGAIN/source"
own=$AGAIN/source/qt-own
cp -al "$QT" "$own"
rm -rf "$own/share/kelmora/build-facts" "$own"/share/kelmora/records-* "$own/share/kelmora/qt-source" \
    "$own/share/kelmora/qt-compiled-files.txt"
unset KELMORA_SIGN_PKCS12

build() {
    (
        cd "$AGAIN/source"
        KELMORA_QT_WINDOWS=$own cmake --preset windows -DBUILD_TESTING=OFF >"$AGAIN/configure.log" 2>&1 &&
            cmake --build --preset windows >"$AGAIN/build.log" 2>&1
    )
}

if build; then
    fail "the build with a Qt that keeps no facts of its build makes papers from nowhere"
fi
mapfile -t said < <(grep '^FAIL: ' "$AGAIN/build.log" || true)
if ((${#said[@]} != 1)); then
    tail -n 30 "$AGAIN"/*.log >&2
    fail "the build does not stop with one line saying what is missing (${#said[@]} FAIL lines)"
fi
for words in "$own keeps no facts of its Qt build (share/kelmora/build-facts/)" \
    "python3 packaging/tools qt-facts $own <its qtbase source folder> <its build folder>"; do
    grep -qF -- "$words" <<<"${said[0]}" || fail "the line does not say '$words': ${said[0]}"
done
echo "ok: without its build facts, the build stops with: ${said[0]}"

cp -a "$QT/share/kelmora/build-facts" "$own/share/kelmora/"
build || { tail -n 30 "$AGAIN"/*.log >&2; fail "with the facts written, the build fails (logs in $AGAIN)"; }
papers=packaging/windows/papers
diff -r "$FIRST/$papers" "$AGAIN/source/build-windows/$papers" >&2 ||
    fail "kelmora.exe linked with the other Qt has other papers"
echo "ok: with its facts written, kelmora.exe links with the other Qt and the same papers"
exit "$STATUS"
