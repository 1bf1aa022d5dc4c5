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
#   bash tests/wine/as-user.sh <wine> <work folder> <settings file> <program.exe> [argument...]
#
# The work folder is made afresh (and removed afterwards); when the user
# cannot reach it, a folder under /tmp is used instead.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 4 '' "wine work-folder settings-file program.exe [argument...]" "$@"
wine=$1
work=$2
sample=$(realpath -e -- "$3")
program=$(realpath -e -- "$4")
shift 4
game='Kelmora 测试游戏 Game' # the name tst_protectedgame looks for

if ((EUID == 0)); then
    user=nobody
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
else
    user=$(id -un)
    as_user=()
fi
wine_settings
run() {
    "${as_user[@]}" env HOME="$work/home" USER="$user" LOGNAME="$user" WINEPREFIX="$work/prefix" "$@"
}
remove_work() {
    [[ -d $work ]] || return 0
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
fresh_work() {
    remove_work
    mkdir -p "$work"
    if ((EUID == 0)); then
        chown "$user:" "$work"
    fi
    run test -w "$work" 2>/dev/null
}
if ! fresh_work; then
    remove_work
    work=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-as-user.XXXXXX")
    chmod 755 "$work"
    fresh_work
fi
cleanup() {
    run wineserver -k 2>/dev/null || true
    remove_work
}
trap cleanup EXIT

run mkdir -p "$work/home"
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
