#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# check-pe.py finds each protection missing: a small C program built with
# mingw-w64 once hardened as kelmora.exe is (it passes) and once for each
# protection left out (the check fails, naming it).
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

cat >"$WORK/hello.c" <<'CEOF'
#include <stdio.h>
#include <string.h>
int main(int argc, char **argv)
{
    char name[32];
    strcpy(name, argc > 1 ? argv[1] : "world");
    printf("hello, %s\n", name);
    return 0;
}
CEOF

# build <name> <compile flags> -- <link flags>: hello.o and <name>.exe.
build() {
    local name=$1 compile=() link=()
    shift
    while (($#)) && [[ $1 != -- ]]; do compile+=("$1"); shift; done
    (($#)) && shift
    link=("$@")
    "$CC" -O2 "${compile[@]}" -c "$WORK/hello.c" -o "$WORK/$name.o"
    "$CC" -static "$WORK/$name.o" -o "$WORK/$name.exe" "${link[@]}"
}

# expect <name> <pass|a failure's words>
FAIL_LATER=true
expect() {
    local name=$1 wanted=$2 out status=0
    out=$(python3 "$HERE/check-pe.py" "$WORK/$name.exe" --nm "$NM" --own "$WORK/$name.o" 2>&1) || status=$?
    if [[ $wanted == pass ]]; then
        ((status == 0)) || { fail "$name: the check fails a hardened program: $out"; return; }
    elif ((status == 0)); then
        fail "$name: the check passes a program without $wanted"
        return
    elif ! grep -q "^FAIL: .*$wanted" <<<"$out"; then
        fail "$name: the check fails, but not for $wanted: $out"
        return
    fi
    echo "ok: $name ($wanted)"
}

hardened=(-fstack-protector-strong -D_FORTIFY_SOURCE=2)
build hardened "${hardened[@]}" -- -fstack-protector-strong
expect hardened pass
build plain --
expect plain "stack protector handler"
build unprotected -D_FORTIFY_SOURCE=2 -- -lssp
expect unprotected "compiled without the stack protector"
build fixed "${hardened[@]}" -- -fstack-protector-strong -Wl,--disable-dynamicbase
expect fixed "no DYNAMIC_BASE"
build low "${hardened[@]}" -- -fstack-protector-strong -Wl,--disable-high-entropy-va
expect low "no HIGH_ENTROPY_VA"
build executable "${hardened[@]}" -- -fstack-protector-strong -Wl,--disable-nxcompat
expect executable "no NX_COMPAT"
echo "not a program" >"$WORK/text.exe"
: >"$WORK/text.o"
expect text "not a PE file"
exit "$STATUS"
