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
