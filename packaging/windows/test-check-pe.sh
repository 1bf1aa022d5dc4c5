#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The release tools' hardening check finds each protection missing: a small C
# program (hello.c) built with mingw-w64 once hardened as kelmora.exe is (it
# passes) and once for each protection left out (the check fails, naming it).
#
#   bash packaging/windows/test-check-pe.sh <mingw-w64 gcc> <mingw-w64 nm>
set -euo pipefail

HERE=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
arguments 2 2 "<mingw gcc> <mingw nm>" "$@"
CC=$1
NM=$2
make_work pe

# build <name> <compile flags> -- <link flags>: hello.o and <name>.exe.
build() {
    local name=$1 compile=() link=()
    shift
    while (($#)) && [[ $1 != -- ]]; do compile+=("$1"); shift; done
    (($#)) && shift
    link=("$@")
    "$CC" -O2 "${compile[@]}" -c "$HERE/hello.c" -o "$WORK/$name.o"
    "$CC" -static "$WORK/$name.o" -o "$WORK/$name.exe" "${link[@]}"
}

FAIL_LATER=true
# check <name> — the hardening check of <name>.exe, with <name>.o as its own code.
check() {
    python3 "$KELMORA_ROOT/packaging/tools" check-hardening "$WORK/$1.exe" --nm "$NM" --own "$WORK/$1.o"
}

hardened=(-fstack-protector-strong -D_FORTIFY_SOURCE=2)
build hardened "${hardened[@]}" -- -fstack-protector-strong
if out=$(check hardened 2>&1); then
    echo "ok: hardened passes"
else
    fail "the check fails a hardened program: $out"
fi
build plain --
expect_failure plain "FAIL: no stack protector handler" check plain
build unprotected -D_FORTIFY_SOURCE=2 -- -lssp
expect_failure unprotected "FAIL: compiled without the stack protector" check unprotected
build fixed "${hardened[@]}" -- -fstack-protector-strong -Wl,--disable-dynamicbase
expect_failure fixed "FAIL: no DYNAMIC_BASE" check fixed
build low "${hardened[@]}" -- -fstack-protector-strong -Wl,--disable-high-entropy-va
expect_failure low "FAIL: no HIGH_ENTROPY_VA" check low
build executable "${hardened[@]}" -- -fstack-protector-strong -Wl,--disable-nxcompat
expect_failure executable "FAIL: no NX_COMPAT" check executable
echo "not a program" >"$WORK/text.exe"
: >"$WORK/text.o"
expect_failure text "FAIL: not a PE file" check text
exit "$STATUS"
