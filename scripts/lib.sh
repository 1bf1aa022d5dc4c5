# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# shellcheck shell=bash
# The shell library of the scripts that drive the real program or check a
# release: the scripts' common start (arguments, a private work folder
# removed at the end), reporting a failure, the version, the Wine
# environment, driving the program on a private X server with xdotool (or as
# a Wayland client of a private weston on it), and the end-to-end runs' scenario
# runner.
# Sourced by every test and script that needs it (`grep -rl scripts/lib.sh`
# lists them).
#
# The caller makes WORK with make_work before calling start_x. Every process
# started here is recorded in the file PIDFILE (default $WORK/pids) and ended
# by stop_started, and at the latest when the script ends.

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

# How long a run may wait for the caution box (the first window of a start)
# and for every later window; Wine's first start in a prefix is slow.
CAUTION_SECONDS=15
WINDOW_SECONDS=10

# wine_env <prefix> — the environment of every Wine run here: the prefix, and
# tests/wine/wine.env (which the Windows build's tests get as well). From here
# on windows are found by their titles alone (Wine's windows belong to
# processes Wine starts itself), waits are longer, and Wine's server is ended
# with the work folder. (start_program starts any .exe under Wine.)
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

# kelmora_titles <version> — the titles of the program's windows, as
# anchored patterns for wait_window (*_TITLE), and the main window's and the
# caution's as plain names (*_NAME). The version is the one of project(),
# which the caller is given by CTest or the build.
# shellcheck disable=SC2034  # the titles are for the caller
kelmora_titles() {
    MAIN_NAME="KelmoraV$1"
    CAUTION_NAME=Kelmora
    MAIN_TITLE="^${MAIN_NAME//./\\.}\$"
    CAUTION_TITLE="^$CAUTION_NAME\$"
    DIALOG_TITLE='^选择要打开的cfg文件！$'
    ALREADY_RUNNING_TITLE='^凸 -_- 凸$'
    WARNING_TITLE='^注意$'
    OPEN_FAILED_TITLE='^程序终止$'
    OUT_OF_RANGE_TITLE='^数值错误$'
    SAVE_FAILED_TITLE='^未知错误！$'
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

# Starts Xvfb on the first free display and exports DISPLAY.
start_x() {
    local fdfile=$WORK/xvfb.display
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$fdfile" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    echo "$XVFB_PID" >>"${PIDFILE:-$WORK/pids}"
    # Xvfb writes the display number once it accepts connections.
    if ! wait_for 20 grep -Eq '^[0-9]+$' "$fdfile"; then
        echo "# Xvfb did not start:" >&2
        sed 's/^/#   /' "$WORK/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$fdfile")"
    export DISPLAY
}

# Makes a private environment for one run of the program: its own HOME and
# runtime directory.
# private_env <dir>
private_env() {
    local dir=$1
    mkdir -p "$dir/home" "$dir/run"
    chmod 700 "$dir/run"
    export HOME=$dir/home
    export XDG_RUNTIME_DIR=$dir/run
    export XDG_CONFIG_HOME=$dir/home/.config
    export XDG_CACHE_HOME=$dir/home/.cache
    export XDG_DATA_HOME=$dir/home/.local/share
    if [[ -n ${UNDER_WAYLAND:-} ]]; then
        export QT_QPA_PLATFORM=wayland
    else
        export QT_QPA_PLATFORM=xcb
    fi
    unset SESSION_MANAGER QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI || true
}

# start_program <binary> <log>  — starts it in the background (a .exe under
# Wine, its output added to the log; under Wayland without DISPLAY, so that
# it can only be a Wayland client, and with its protocol log, which tells
# when it has the pointer: wayland_point), sets PROGRAM_PID.
start_program() {
    if [[ $1 == *.exe ]]; then
        wine "$1" >>"$2" 2>&1 &
    elif [[ -n ${UNDER_WAYLAND:-} ]]; then
        env -u DISPLAY WAYLAND_DEBUG=1 "$1" >"$2" 2>&1 &
    else
        "$1" >"$2" 2>&1 &
    fi
    PROGRAM_PID=$!
    echo "$PROGRAM_PID" >>"${PIDFILE:-$WORK/pids}"
}

# window_of <pid> <title regex> — the first visible window of that process
# whose title matches (xdotool matches case-insensitively, so anchor it).
window_of() {
    if [[ -n ${UNDER_WAYLAND:-} ]]; then
        wayland_window_of "$1" "$2" ""
        return
    fi
    timeout 10 xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 | grep .
}

# another_window_of <pid> <title regex> <window id> — like window_of, but not
# that window (a box that follows another with the same title).
another_window_of() {
    if [[ -n ${UNDER_WAYLAND:-} ]]; then
        wayland_window_of "$1" "$2" "$3"
        return
    fi
    timeout 10 xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null |
        grep -vx "$3" | head -n1 | grep .
}

# window_titled <title regex> — the first visible window of any process with
# that title: Wine's windows belong to processes Wine starts itself.
window_titled() {
    timeout 10 xdotool search --all --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep .
}

# capture_settled <window> <output.png> — captures the window until two
# captures in a row are the same and show a drawn window (not a blank of few
# colours). Uses $WORK.
capture_settled() {
    rm -f "$WORK/shot.ppm" "$WORK/new.ppm"
    wait_for 20 capture_once "$1" || return 1
    convert "$WORK/new.ppm" -strip "$2"
}
capture_once() {
    # PPM: pixels only, so equal pictures are equal files.
    import -window "$1" "$WORK/new.ppm" || return 1
    if [[ -f $WORK/shot.ppm ]] && cmp -s "$WORK/shot.ppm" "$WORK/new.ppm" &&
        (($(identify -format '%k' "$WORK/new.ppm") > 16)); then
        return 0
    fi
    mv "$WORK/new.ppm" "$WORK/shot.ppm"
    return 1
}

# The window, or nothing once the process has ended (no use waiting longer).
window_or_end() {
    window_of "$1" "$2" || process_ended "$1"
}

# wait_window <seconds> <pid> <title regex> — sets WIN. Under Wine any
# window with the title will do, and only the time limit ends the wait.
# shellcheck disable=SC2034  # WIN is for the caller
wait_window() {
    local probe=(window_or_end "$2" "$3")
    [[ -n ${UNDER_WINE:-} ]] && probe=(window_titled "$3")
    if ! wait_for "$1" "${probe[@]}"; then
        echo "# no window titled /$3/ from process $2; visible windows:" >&2
        list_windows >&2
        return 1
    fi
    if [[ -z $WAIT_OUT ]]; then
        echo "# process $2 ended while a window titled /$3/ was awaited" >&2
        return 1
    fi
    WIN=$WAIT_OUT
}

# confirm_caution <pid> — the first box of every start, confirmed.
confirm_caution() {
    wait_window "$CAUTION_SECONDS" "$1" "$CAUTION_TITLE"
    keys "$WIN" Return
}

# open_in_dialog <pid> <path typed into the file-name box>
open_in_dialog() {
    wait_window "$WINDOW_SECONDS" "$1" "$DIALOG_TITLE"
    type_into "$WIN" "$2"
    keys "$WIN" Return
}

# open_at_start <pid> <path> — a start's way to its main window: the caution
# confirmed, the file opened through the dialog. Sets MAIN.
# shellcheck disable=SC2034  # MAIN is for the caller
open_at_start() {
    confirm_caution "$1"
    open_in_dialog "$1" "$2"
    wait_window "$WINDOW_SECONDS" "$1" "$MAIN_TITLE"
    MAIN=$WIN
}

# expect_bytes [--within <seconds>] <original> <saved> [offset=byte ...]
# The saved file is the original with exactly these bytes changed; with
# --within, once it is so, waiting that long at the most.
expect_bytes() {
    local within=0
    if [[ $1 == --within ]]; then
        within=$2
        shift 2
    fi
    python3 "$KELMORA_ROOT/scripts/expect-bytes.py" "$within" "$@"
}

list_windows() {
    if [[ -n ${UNDER_WAYLAND:-} ]]; then
        wayland_windows | sed 's/^/#   /'
        return 0
    fi
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "#   $w pid=$(xdotool getwindowpid "$w" 2>/dev/null || echo ?) \"$(xdotool getwindowname "$w" 2>/dev/null)\""
    done
}

# keys <window> <key...> — gives the window the keyboard, then presses keys.
# Without a window manager nobody else moves the focus, so set it each time.
# Under Wayland the compositor gives the keyboard to the window it shows on
# top, and only takes the keys: that must be a window of this window's
# program (wayland_on_top --process).
keys() {
    local win=$1
    shift
    if [[ -n ${UNDER_WAYLAND:-} ]]; then
        wayland_on_top --process "$win" || return 1
        timeout 20 xdotool key --delay 20 "$@"
        return
    fi
    timeout 20 xdotool windowfocus --sync "$win" key --delay 20 "$@"
}

# type_into <window> <text>
type_into() {
    if [[ -n ${UNDER_WAYLAND:-} ]]; then
        wayland_on_top --process "$1" || return 1
        timeout 30 xdotool type --delay 10 -- "$2"
        return
    fi
    timeout 30 xdotool windowfocus --sync "$1" type --delay 10 -- "$2"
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

# close_window <window> — asks the window to close as a window manager does:
# WM_DELETE_WINDOW sent to it (xdotool has no way to send that), handled by
# the X server before this returns.
close_window() {
    python3 "$KELMORA_ROOT/scripts/close-window.py" "$1"
}

# --- the program as a Wayland client ----------------------------------------
# start_weston — starts the compositor weston on the X server start_x
# started: on its X11 backend, whose one X window is weston's desktop
# (1024x768, at the X screen's top left corner, so that a place on the desktop
# is the same place in that window) and takes the X server's keyboard and
# pointer, which xdotool drives; with the settings of tests/e2e/weston.ini and
# its debug protocol, whose scene graph tells which windows it shows, where,
# with which titles and app ids (wayland_windows). Exports WAYLAND_DISPLAY, an
# absolute path, so that clients find the compositor whatever their own
# runtime directory; sets WESTON_WINDOW. From then on (UNDER_WAYLAND) the
# program starts without DISPLAY, as a Wayland client, and windows are found
# and driven through the compositor.
start_weston() {
    local dir=$WORK/weston
    mkdir -p "$dir"
    chmod 700 "$dir"
    XDG_RUNTIME_DIR=$dir weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
        --config="$KELMORA_ROOT/tests/e2e/weston.ini" --socket=wayland-kelmora --debug \
        >"$WORK/weston.log" 2>&1 &
    echo $! >>"${PIDFILE:-$WORK/pids}"
    export WAYLAND_DISPLAY=$dir/wayland-kelmora
    if ! wait_for 20 wayland_windows || ! wait_for 10 xdotool search --class '^Weston Compositor$'; then
        echo "# weston did not start:" >&2
        sed 's/^/#   /' "$WORK/weston.log" >&2
        return 1
    fi
    WESTON_WINDOW=$(head -n1 <<<"$WAIT_OUT")
    timeout 10 xdotool windowfocus --sync "$WESTON_WINDOW"
    UNDER_WAYLAND=true
}

# wayland_windows — the compositor's top-level windows, topmost first, one a
# line: view, pid, the surface's x, y, width, height, the content's (the
# window without the decorations its client draws), app id, title
# (weston-windows.py).
wayland_windows() {
    python3 "$KELMORA_ROOT/scripts/weston-windows.py"
}

# wayland_window_of <pid> <title regex> <view to pass over, or empty> — the
# first (topmost) window of that process whose title matches.
wayland_window_of() {
    local view pid title
    while IFS=$'\t' read -r view pid _ _ _ _ _ _ _ _ _ title; do
        if [[ $pid == "$1" && $title =~ $2 && $view != "$3" ]]; then
            echo "$view"
            return 0
        fi
    done < <(wayland_windows)
    return 1
}

# wayland_window <view> — that window's line of wayland_windows; sets
# WL_X, WL_Y, WL_WIDTH, WL_HEIGHT (the surface), WL_CX, WL_CY, WL_CWIDTH,
# WL_CHEIGHT (the content), WL_APP_ID and WL_TITLE.
# shellcheck disable=SC2034  # the fields are for the caller
wayland_window() {
    local line
    line=$(wayland_windows | awk -F'\t' -v view="$1" '$1 == view' | grep .) || return 1
    IFS=$'\t' read -r _ _ WL_X WL_Y WL_WIDTH WL_HEIGHT WL_CX WL_CY WL_CWIDTH WL_CHEIGHT \
        WL_APP_ID WL_TITLE <<<"$line"
}

# wayland_on_top <view> — whether the compositor shows that window on top of
# every other, the one it gives the keyboard, or (with --process) a window of
# the same process, which the toolkit gives the keys to the window meant (a
# pop-up list of the open dialog, which the toolkit may show as a window of its
# own, takes them for the dialog); says which is on top when it is not.
wayland_on_top() {
    local process=false
    if [[ $1 == --process ]]; then
        process=true
        shift
    fi
    local top own_pid
    top=$(wayland_windows | head -n1)
    [[ ${top%%$'\t'*} == "$1" ]] && return 0
    if $process; then
        own_pid=$(wayland_windows | awk -F'\t' -v view="$1" '$1 == view { print $2 }')
        [[ -n $own_pid && $(cut -f2 <<<"$top") == "$own_pid" ]] && return 0
    fi
    echo "# window $1 is not on top; on top: $top" >&2
    return 1
}

# wayland_point <x> <y> <protocol log> — moves the pointer to that place of
# the desktop and waits until the client whose protocol log (WAYLAND_DEBUG)
# that is has been told (the compositor sends the pointer's events to the
# window under it, and a button pressed before would go astray).
wayland_point() {
    local before
    before=$(grep -Ec 'wl_pointer[@#][0-9]+\.(enter|motion)\(' "$3")
    # shellcheck disable=SC2317  # called through wait_for
    told() {
        timeout 10 xdotool mousemove --window "$WESTON_WINDOW" --sync "$1" "$2" mousemove_relative 1 0 \
            mousemove --window "$WESTON_WINDOW" "$1" "$2" || return 1
        (($(grep -Ec 'wl_pointer[@#][0-9]+\.(enter|motion)\(' "$3") > before))
    }
    wait_for 5 told "$@" && return 0
    # Now and then no window at all gets the pointer (seen with weston 10, in
    # the sanitizer build, after the open dialog's pop-up lists had come and
    # gone; the cause is not known): a click on the empty desktop, as a
    # user's, is tried once, and the run says so.
    echo "# the pointer at $1,$2 reaches no window logged in $3; a click on the empty desktop" >&2
    wayland_click_empty_desktop || return 1
    if ! wait_for 5 told "$@"; then
        echo "# the pointer at $1,$2 still reaches no window logged in $3" >&2
        return 1
    fi
    echo "# the pointer reaches it after that click" >&2
}

# wayland_click_empty_desktop — a click on a corner of the desktop that no
# window covers.
wayland_click_empty_desktop() {
    local corner x y covered
    for corner in "2 2" "1021 2" "2 765" "1021 765"; do
        read -r x y <<<"$corner"
        covered=$(wayland_windows | awk -F'\t' -v x="$x" -v y="$y" \
            '$3 <= x && x < $3 + $5 && $4 <= y && y < $4 + $6 { print $1 }')
        if [[ -z $covered ]]; then
            timeout 10 xdotool mousemove --window "$WESTON_WINDOW" --sync "$x" "$y" click 1
            return
        fi
    done
    echo "# every corner of the desktop is covered" >&2
    return 1
}

# --- running scenarios ------------------------------------------------------
# run_scenario <name> <function> — runs the function in a subshell of its
# own, in a folder of its own under WORK with its own private environment
# (private_env) and pid file, and reports "ok - <name>" or "not ok - <name>"
# with what it said and its logs; counts PASSED and FAILED. skip_scenario
# <name> <why> reports a case that is not run here, by name ("skip - <name>:
# why"), and counts SKIPPED_CASES. scenarios_done prints the count and says
# whether every scenario run passed.
PASSED=0
FAILED=0
SKIPPED_CASES=0
run_scenario() {
    local name=$1 fn=$2 dir=$WORK/$2 rc=0
    mkdir -p "$dir"
    set +e
    (
        set -euo pipefail
        PIDFILE=$dir/pids
        # shellcheck disable=SC2317  # called by the trap
        on_exit() {
            local status=$?
            if ((status != 0)); then
                echo "# windows at the failure:"
                list_windows
            fi
            stop_started
        }
        trap on_exit EXIT
        private_env "$dir"
        cd "$dir"
        "$fn"
    ) >"$dir/output" 2>&1
    rc=$?
    set -e
    if ((rc == 0)); then
        echo "ok - $name"
        PASSED=$((PASSED + 1))
    else
        echo "not ok - $name"
        sed 's/^/  /' "$dir/output"
        local log
        for log in "$dir"/*.log "$dir"/elsewhere/*.log; do
            [[ -s $log ]] && { echo "  # $(basename "$log"):"; sed 's/^/  #   /' "$log"; }
        done
        FAILED=$((FAILED + 1))
    fi
}
skip_scenario() {
    echo "skip - $1: $2"
    SKIPPED_CASES=$((SKIPPED_CASES + 1))
}
scenarios_done() {
    if ((SKIPPED_CASES)); then
        echo "$PASSED passed, $FAILED failed, $SKIPPED_CASES skipped"
    else
        echo "$PASSED passed, $FAILED failed"
    fi
    ((FAILED == 0))
}
