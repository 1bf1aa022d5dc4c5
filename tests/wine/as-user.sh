#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Runs a Windows program under Wine as an ordinary user, in a fresh prefix of
# that user's own, with a protected game folder laid out under its
# C:\Program Files (x86): a folder and a settings file that the user can read
# but not write, as Windows keeps them for a standard user (and for an
# administrator under UAC). Windows keeps a read-only file read-only even for
# an administrator, but Wine run by root writes everything: root runs the
# program as nobody, anyone else as themselves.
#
#   bash tests/wine/as-user.sh <wine> <settings file> <program.exe> [argument...]
#
# The user gets everything from a folder made for the run and removed
# afterwards, outside the checkout: the checkout and its build folder may lie
# where nobody else can enter (a home folder of mode 0700, a mktemp -d
# folder), so the program (statically linked, with any DLL beside it) is
# copied there, and the run starts in it.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 3 '' "wine settings-file program.exe [argument...]" "$@"
wine=$1
sample=$(realpath -e -- "$2")
program=$(realpath -e -- "$3")
shift 3
game='Kelmora 测试游戏 Game' # the name tst_protectedgame looks for

if ((EUID == 0)); then
    user=nobody
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
else
    user=$(id -un)
    as_user=()
fi
work=
wine_settings
run() {
    (cd "$work" && "${as_user[@]}" env HOME="$work/home" TMPDIR="$work/tmp" USER="$user" \
        LOGNAME="$user" WINEPREFIX="$work/prefix" "$@")
}
remove_work() {
    [[ -n $work && -d $work ]] || return 0
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
# A folder the user owns, in $TMPDIR or, where the user cannot reach that,
# in /tmp; the user's own $TMPDIR (Wine's server folder) lies in it.
make_user_work() {
    work=$(mktemp -d "$1/kelmora-as-user.XXXXXX")
    chmod 755 "$work"
    if ((EUID == 0)); then
        chown "$user:" "$work"
    fi
    run test -w "$work" 2>/dev/null
}
cleanup() {
    if [[ -n $work && -d $work ]]; then
        run wineserver -k 2>/dev/null || true
    fi
    remove_work
}
trap cleanup EXIT
if ! make_user_work "${TMPDIR:-/tmp}"; then
    remove_work
    make_user_work /tmp
fi

# The program and its DLLs, copied where the user can read them.
mkdir "$work/bin"
shopt -s nullglob
cp -- "$program" "$(dirname "$program")"/*.dll "$work/bin/"
shopt -u nullglob
chmod -R a+rX,go-w "$work/bin"
program=$work/bin/$(basename "$program")
run test -r "$program" || {
    echo "FAIL: $user cannot read $program" >&2
    exit 1
}

run mkdir -p "$work/home" "$work/tmp"
run "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || {
    cat "$work/wineboot.log" >&2
    exit 1
}
run wineserver -w
programs="$work/prefix/drive_c/Program Files (x86)"
[[ -d $programs ]] || {
    echo "FAIL: the prefix has no Program Files (x86)" >&2
    exit 1
}

# Made by the one who runs this: root's own for nobody, else made read-only.
mkdir "$programs/$game"
cp "$sample" "$programs/$game/game.cfg"
if ((EUID == 0)); then
    chmod 644 "$programs/$game/game.cfg"
    chmod 755 "$programs/$game"
else
    chmod 444 "$programs/$game/game.cfg"
    chmod 555 "$programs/$game"
fi
echo "# as $user (uid $(run id -u)), in $work/prefix: $(basename "$program") $*"
run "$wine" "$program" "$@"
