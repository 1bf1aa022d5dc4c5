# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# shellcheck shell=bash
# Driving a program on a private X server with xdotool, for the shell runs
# that have no accessibility bridge to go by or need only a window: the Wine
# runs (tests/e2e/wine-run.sh, the installer's check, the Windows
# screenshots, the Windows benchmark), the benchmarks, the screenshots, the
# Linux suites that need an X server (tests/xvfb-suite.sh) and .ci/run's own
# Kelmora. Sourced after scripts/lib.sh; the end-to-end runs of the real
# program are the pytest package beside it.
#
# The caller makes WORK with make_work before calling start_x. Every process
# started here is recorded in the file PIDFILE (default $WORK/pids) and ended
# by stop_started, and at the latest when the script ends.

# How long a run may wait for the caution box (the first window of a start)
# and for every later window; Wine's first start in a prefix is slow.
CAUTION_SECONDS=${CAUTION_SECONDS:-15}
WINDOW_SECONDS=${WINDOW_SECONDS:-10}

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
    export QT_QPA_PLATFORM=xcb
    unset SESSION_MANAGER QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI || true
}

# start_program <binary> <log>  — starts it in the background (a .exe under
# Wine, its output added to the log), sets PROGRAM_PID.
start_program() {
    if [[ $1 == *.exe ]]; then
        wine "$1" >>"$2" 2>&1 &
    else
        "$1" >"$2" 2>&1 &
    fi
    PROGRAM_PID=$!
    echo "$PROGRAM_PID" >>"${PIDFILE:-$WORK/pids}"
}

# window_of <pid> <title regex> — the first visible window of that process
# whose title matches (xdotool matches case-insensitively, so anchor it).
window_of() {
    timeout 10 xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 | grep .
}

# another_window_of <pid> <title regex> <window id> — like window_of, but not
# that window (a box that follows another with the same title).
another_window_of() {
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
    python3 "$KELMORA_ROOT/tests/e2e/cfgfiles.py" expect "$within" "$@"
}

list_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "#   $w pid=$(xdotool getwindowpid "$w" 2>/dev/null || echo ?) \"$(xdotool getwindowname "$w" 2>/dev/null)\""
    done
}

# keys <window> <key...> — gives the window the keyboard, then presses keys.
# Without a window manager nobody else moves the focus, so set it each time.
keys() {
    local win=$1
    shift
    timeout 20 xdotool windowfocus --sync "$win" key --delay 20 "$@"
}

# type_into <window> <text>
type_into() {
    timeout 30 xdotool windowfocus --sync "$1" type --delay 10 -- "$2"
}

# point_at <window> <name> — the keyboard to the window, the pointer over the
# middle of its control of that name, found in the form (for the runs without
# an accessibility tree to find it by); click_control also clicks it.
point_at() {
    local at
    at=$(python3 "$KELMORA_ROOT/tests/e2e/form.py" middle "$2") || return 1
    # shellcheck disable=SC2086  # the x and the y
    timeout 20 xdotool windowfocus --sync "$1" mousemove --window "$1" --sync $at
}
click_control() {
    point_at "$1" "$2" && timeout 20 xdotool click 1
}

# close_window <window> — asks the window to close as a window manager does:
# WM_DELETE_WINDOW sent to it (xdotool has no way to send that), handled by
# the X server before this returns.
close_window() {
    python3 "$KELMORA_ROOT/tests/e2e/xwindow.py" close "$1"
}
