# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# shellcheck shell=bash
# What the end-to-end runs of the real program share, on X11 (run.sh) and as
# a Wayland client (wayland-run.sh): their helpers, and the scenarios that
# read the same on both (the shell library's window and key functions follow
# the display the run started). Sourced after scripts/lib.sh; KELMORA is the
# program.

# make_cfg <path> <length> [offset=byte | offset:2=value ...]
# A file of recognisable bytes (no two neighbours equal) with the given fields.
make_cfg() {
    python3 "$KELMORA_ROOT/tests/e2e/make-cfg.py" "$@"
}

files_differ() { ! cmp -s "$1" "$2"; }

# start_with_file <cfg path> — starts the program, opens the file, waits for
# the main window. Sets PID and MAIN.
start_with_file() {
    start_program "$KELMORA" "$PWD/kelmora.log"
    PID=$PROGRAM_PID
    open_at_start "$PID" "$1"
}

# await_exit <pid> <seconds> [condition] — waits until the condition (by
# default: the process ended) holds, then reaps the process; sets RC to its
# exit status.
await_exit() {
    wait_for "$2" "${3:-process_ended}" "$1" || return 1
    RC=0
    wait "$1" || RC=$?
}

# A file shorter than the settings file's smallest is refused: the box says
# so, no main window shows, and the program ends once the box is confirmed.
scenario_short_file_refused() {
    make_cfg short.cfg 49
    start_program "$KELMORA" "$PWD/kelmora.log"
    local pid=$PROGRAM_PID
    confirm_caution "$pid"
    open_in_dialog "$pid" "$PWD/short.cfg"
    wait_window 10 "$pid" "$OPEN_FAILED_TITLE"
    window_of "$pid" "$MAIN_TITLE" >/dev/null && fail "the main window showed"
    keys "$WIN" Return
    await_exit "$pid" 10 || fail "the program still runs after the refusal"
    [[ $RC == 0 ]] || fail "exit status $RC after the refusal"
}

# start_second_copy <log> — another copy of the same user, started from
# another environment: no runtime directory, another home, as under su or from
# a launcher that cleans it; on the run's display (as a Wayland client without
# DISPLAY under Wayland). Sets SECOND.
start_second_copy() {
    local display=()
    [[ -z ${UNDER_WAYLAND:-} ]] || display=(-u DISPLAY)
    mkdir -p "$PWD/elsewhere/home"
    env "${display[@]}" -u XDG_RUNTIME_DIR HOME="$PWD/elsewhere/home" XDG_CACHE_HOME="$PWD/elsewhere/home/.cache" \
        XDG_CONFIG_HOME="$PWD/elsewhere/home/.config" XDG_DATA_HOME="$PWD/elsewhere/home/.local/share" \
        "$KELMORA" >"$1" 2>&1 &
    SECOND=$!
    echo "$SECOND" >>"$PIDFILE"
}

# check_second_copy_box <window> — what a run checks of the second copy's
# box besides its title; nothing here, a run may define it again.
check_second_copy_box() { :; }

# A second copy of the same user shows the box that says a copy runs, never
# the open dialog, and ends once the box is confirmed; the first runs on.
scenario_second_copy() {
    make_cfg game.cfg 100 16:2=800 20:2=600
    start_with_file "$PWD/game.cfg"
    local first=$PID first_main=$MAIN
    grep -q " @Kelmora-$(id -u)-0\$" /proc/net/unix || fail "the first copy holds no guard name"

    start_second_copy "$PWD/elsewhere/second.log"
    local second=$SECOND
    confirm_caution "$second"
    wait_window 10 "$second" "$ALREADY_RUNNING_TITLE"
    check_second_copy_box "$WIN"
    window_of "$second" "$DIALOG_TITLE" >/dev/null && fail "the second copy shows the open dialog"
    keys "$WIN" Return
    await_exit "$second" 10 || fail "the second copy still runs"
    [[ $RC == 0 ]] || fail "the second copy ended with status $RC"

    process_running "$first" || fail "the first copy ended"
    [[ $(window_of "$first" "$MAIN_TITLE") == "$first_main" ]] || fail "the first copy's window is gone"
}
