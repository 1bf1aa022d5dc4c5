# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# shellcheck shell=bash
# The shell library of the scripts that build, check or drive the program: the
# scripts' common start (arguments, a private work folder removed at the end),
# reporting a failure, the version, the Wine environment, a network namespace
# of their own, waiting on a condition. Driving a program on a private X
# server with xdotool is tests/e2e/xdotool.sh's.
# Sourced by every test and script that needs it (`grep -rl scripts/lib.sh`
# lists them).
#
# Every process a script records in the file PIDFILE (default $WORK/pids,
# tests/e2e/xdotool.sh's start_program) is ended when it ends.

KELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The folder that keeps what takes long to make (the static Qt for Windows,
# the Debian systems in chroots, their ccache): KELMORA_CACHE when set.
KELMORA_CACHE=${KELMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelmora}
# The Debian release the systems in chroots are made of (scripts/chroot.sh).
KELMORA_CHROOT_SUITE=${KELMORA_CHROOT_SUITE:-trixie}

# Exit status that tells CTest the test was skipped.
SKIPPED=77

# fail <message> — says what failed and ends the script with status 1. A
# script that goes on to report every failure sets FAIL_LATER=true first:
# fail then sets STATUS=1, the status that script ends with, and returns.
STATUS=0
# shellcheck disable=SC2034  # STATUS is for the caller
fail() {
    echo "FAIL: $*" >&2
    if [[ ${FAIL_LATER:-false} == true ]]; then
        STATUS=1
        return 0
    fi
    exit 1
}

# arguments <least> <most> <usage> "$@" — unless the script was given from
# <least> to <most> arguments (<most> empty: no limit), says how it is called
# and exits with status 2.
arguments() {
    local least=$1 most=$2 usage=$3
    shift 3
    if (($# < least)) || { [[ -n $most ]] && (($# > most)); }; then
        echo "usage: $0 $usage" >&2
        exit 2
    fi
}

# expect_failure <name> <what it must say> <command>... — runs the command,
# which must fail and say that (in its output or its errors); says so when it
# does, and fails naming the case when it does not.
expect_failure() {
    local name=$1 expected=$2 output
    shift 2
    if output=$("$@" 2>&1); then
        fail "$name: passes"
    elif ! grep -qF -- "$expected" <<<"$output"; then
        fail "$name: does not say '$expected': $output"
    else
        echo "ok: $name"
    fi
}

# make_work <name> — makes WORK, a private temporary folder named after the
# script, and sets the traps that clean up when the script ends, however it
# ends: the programs (stop_programs), then the folder. An interrupt ends the
# script the same way.
make_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-$1.XXXXXX")
    trap clean_up_work EXIT
    trap 'exit 130' INT TERM
}
# shellcheck disable=SC2317  # called by the trap
clean_up_work() {
    stop_programs
    rm -rf "$WORK"
}

# fresh_source_copy <folder> — a copy of the sources made afresh in the
# folder (without build folders, version control and caches), every file
# dated now: the releases' second builds, which must give the same bytes.
fresh_source_copy() {
    rm -rf "$1"
    mkdir -p "$1"
    tar -C "$KELMORA_ROOT" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . |
        tar -C "$1" --touch -xf -
}

# built_again_same <first> <second> — whether a release file built a second
# time, from a fresh copy of the sources (fresh_source_copy), is the same as
# the first, byte for byte; says so when it is, and where they differ when not:
# diffoscope's report, which reads into a .deb, .tar.gz, .zip or program.
built_again_same() {
    if cmp -s "$1" "$2"; then
        echo "ok: $(basename "$1") is the same, byte for byte, built again from a fresh copy"
        return 0
    fi
    echo "# where the two builds of $(basename "$1") differ (diffoscope):" >&2
    diffoscope --no-progress --text - --max-text-report-size 500000 "$1" "$2" >&2 ||
        (($? == 1)) || echo "# diffoscope could not compare them (bash scripts/install-deps.sh --test)" >&2
    return 1
}

# own_network_namespace <script> [argument...] — runs the script again in a
# network namespace of its own: as root a plain one, otherwise (or where root
# may not make one) inside a user namespace of its own that maps the user to
# itself, or else to root. Copies of the program find each other by a name in
# the network namespace, so a test's copies then meet neither a Kelmora the
# user runs nor another test's. Where no such namespace can be made, the
# script is skipped (SKIPPED) and says why: it would meet them.
own_network_namespace() {
    [[ -z ${KELMORA_OWN_NET:-} ]] || return 0
    local way
    for way in "--net" "--user --map-current-user --net" "--user --map-root-user --net"; do
        # shellcheck disable=SC2086  # the options, word by word
        if unshare $way true 2>/dev/null; then
            KELMORA_OWN_NET=1 exec unshare $way -- bash "$@"
        fi
    done
    echo "skipped: no network namespace of its own can be made here (it needs root or" \
        "unprivileged user namespaces), and without one the program started here would" \
        "meet a Kelmora this user runs" >&2
    exit "$SKIPPED"
}

# stop_programs — ends every process recorded under WORK (stop_started) and,
# once wine_env was used, Wine's server with whatever still runs under it.
stop_programs() {
    local file
    for file in "$WORK"/pids "$WORK"/*/pids; do
        [[ -e $file ]] && stop_started "$file"
    done
    if [[ -n ${UNDER_WINE:-} ]]; then
        wineserver -k 2>/dev/null || true
    fi
}

# project_version — the version written in project(), for the scripts run by
# hand; CTest gives the tests the version on their command lines.
project_version() {
    sed -nE 's/^ *VERSION ([0-9.]+)$/\1/p' "$KELMORA_ROOT/CMakeLists.txt" | head -n1
}

# wine_env <prefix> — the environment of every Wine run here: the prefix, and
# tests/wine/wine.env (which the Windows build's tests get as well). From here
# on windows are found by their titles alone (Wine's windows belong to
# processes Wine starts itself), waits are longer, and Wine's server is ended
# with the work folder. (start_program starts any .exe under Wine.)
# shellcheck disable=SC2034  # the waits are tests/e2e/xdotool.sh's
wine_env() {
    export WINEPREFIX=$1
    wine_settings
    UNDER_WINE=true
    CAUTION_SECONDS=60
    WINDOW_SECONDS=30
}

# wine_settings — exports tests/wine/wine.env alone, for a script that gives
# Wine its prefix itself.
wine_settings() {
    local line
    while IFS= read -r line; do
        if [[ $line == [A-Z]*=* ]]; then
            export "${line?}"
        fi
    done <"$KELMORA_ROOT/tests/wine/wine.env"
}

# windows_path <path> — the path as Windows programs under Wine name it.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

# require_tools <program...> — exits with SKIPPED, naming what is missing,
# when one of the programs cannot be found.
require_tools() {
    local tool absent=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || absent+=("$tool")
    done
    if ((${#absent[@]})); then
        echo "$(basename "$0"): skipped, missing: ${absent[*]}" >&2
        exit "$SKIPPED"
    fi
}

# wait_for <seconds> <command...>
# Runs the command every 0.1 s until it succeeds; its output from the
# successful run is left in WAIT_OUT. Fails with a message after <seconds>.
# shellcheck disable=SC2034  # WAIT_OUT is for the caller
wait_for() {
    local seconds=$1
    shift
    local deadline=$(($(date +%s%N) + seconds * 1000000000))
    while true; do
        if WAIT_OUT=$("$@" 2>/dev/null); then
            return 0
        fi
        if (($(date +%s%N) >= deadline)); then
            echo "# timed out after ${seconds}s waiting for: $*" >&2
            return 1
        fi
        sleep 0.1
    done
}

# The process has ended (gone, or a zombie waiting to be reaped).
process_ended() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
    [[ $state == Z* ]]
}

process_running() {
    ! process_ended "$1"
}

# stop_started [pid file] — ends every process recorded there that still
# runs, newest first, and reaps those that are children of this shell.
stop_started() {
    local file=${1:-${PIDFILE:-$WORK/pids}}
    [[ -f $file ]] || return 0
    local pid
    for pid in $(tac "$file"); do
        if process_running "$pid"; then
            kill "$pid" 2>/dev/null || true
        fi
    done
    for pid in $(tac "$file"); do
        wait "$pid" 2>/dev/null || true
    done
    : >"$file"
}
