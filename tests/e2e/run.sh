#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# End-to-end test of the real Kelmora binary: runs it on a private Xvfb
# server (no window manager) and drives it with xdotool through the keyboard,
# checking what it shows and what it writes.
#
#   bash tests/e2e/run.sh path/to/kelmora <version of project()>
#
# Needs Xvfb, xdotool, xwininfo, xclip, python3 and procps; exits with 77
# (skipped) when one of them is missing. The scenario of a share that does not
# answer also needs bindfs and a /dev/fuse it may open, and is passed over
# without them. Works from any directory, as root or not, with or without
# DISPLAY, in a network namespace of its own (own_network_namespace: it never
# meets a Kelmora the user runs); leaves nothing running or on disk.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
arguments 2 2 "path/to/kelmora version" "$@"
own_network_namespace "$0" "$@"
KELMORA=$(realpath -e -- "$1")
VERSION=$2

require_tools Xvfb xdotool xwininfo xclip python3 ps timeout

export LC_ALL=C.UTF-8
make_work e2e
start_x

kelmora_titles "$VERSION"
SAMPLE=$KELMORA_ROOT/examples/sample.cfg

# shellcheck source-path=SCRIPTDIR
source "$HERE/scenarios.sh"

# The program's visible windows, one id a line.
windows_of() {
    timeout 10 xdotool search --all --onlyvisible --pid "$1" --name . 2>/dev/null || true
}

# --- scenarios: each runs in its own subshell and directory ------------------

scenario_edit_and_save() {
    make_cfg game.cfg 200 16:2=1920 20:2=1080 4=3 8=5 12=10 26=0 27=0 32=200 36=100 40=50
    cp game.cfg original.cfg
    start_with_file "$PWD/game.cfg"

    local size
    size=$(xwininfo -id "$MAIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [[ $size == 319x377 ]] || fail "main window is $size, not 319x377"

    # Focus starts on Command1; Tab goes Command2, JJJ_0, JJJ_1, Text1, Text2,
    # Text3, Text9.
    keys "$MAIN" Tab Tab ctrl+a
    type_into "$MAIN" 1024
    keys "$MAIN" Tab ctrl+a
    type_into "$MAIN" 768
    keys "$MAIN" Tab Tab Tab Tab ctrl+a
    type_into "$MAIN" 300
    # Click "保存" (Command2, 272,130 35x21 in the window) with the mouse.
    timeout 20 xdotool mousemove --window "$MAIN" --sync 289 140 click 1

    wait_for 10 files_differ original.cfg game.cfg || fail "the file was not written"
    # 1024 = 00 04, 768 = 00 03, 300 keeps its low byte 44.
    expect_bytes original.cfg game.cfg 16=0 17=4 20=0 21=3 32=44
    local shown
    shown=$(windows_of "$PID")
    [[ $shown == "$MAIN" ]] || fail "after saving, windows other than the main one: $shown"
    [[ $(xdotool getwindowname "$MAIN") == "$MAIN_NAME" ]] || fail "main window title changed"
}

scenario_cancel_at_start() {
    start_program "$KELMORA" "$PWD/kelmora.log"
    local pid=$PROGRAM_PID
    confirm_caution "$pid"
    wait_window 10 "$pid" "$DIALOG_TITLE"
    keys "$WIN" Escape
    # While waiting for the end, note any window other than the dialog.
    # shellcheck disable=SC2317  # called through await_exit
    ended_quietly() {
        local w
        for w in $(windows_of "$1"); do
            [[ $(xdotool getwindowname "$w" 2>/dev/null) == 选择要打开的cfg文件！ ]] ||
                echo "$w" >>shown-after-cancel
        done
        process_ended "$1"
    }
    await_exit "$pid" 10 ended_quietly || fail "the program still runs after cancelling"
    [[ $RC == 0 ]] || fail "exit status $RC after cancelling"
    [[ ! -e shown-after-cancel ]] || fail "a window showed after cancelling: $(sort -u shown-after-cancel)"
}

scenario_warning_on_open() {
    make_cfg risky.cfg 100 26=1 27=1
    cp risky.cfg original.cfg
    start_program "$KELMORA" "$PWD/kelmora.log"
    local pid=$PROGRAM_PID
    confirm_caution "$pid"
    open_in_dialog "$pid" "$PWD/risky.cfg"

    wait_window 10 "$pid" "$WARNING_TITLE"
    local first=$WIN
    keys "$first" Return
    wait_for 10 another_window_of "$pid" "$WARNING_TITLE" "$first" || fail "only one warning for two switches"
    local second=$WAIT_OUT
    window_of "$pid" "$MAIN_TITLE" >/dev/null && fail "the main window showed before the second warning"
    keys "$second" Return

    wait_window 10 "$pid" "$MAIN_TITLE"
    window_of "$pid" "$WARNING_TITLE" >/dev/null && fail "a third warning"
    cmp -s original.cfg risky.cfg || fail "opening changed the file"
}

scenario_dialog_starts_in_program_folder() {
    # A copy of the program in a folder of its own, next to a settings file;
    # started from elsewhere, the bare file name must find that file.
    mkdir -p bin elsewhere
    if [[ -e $(dirname "$KELMORA")/qt.conf ]]; then
        # A folder that brings its own Qt (the portable one) moves as a whole.
        cp -al "$(dirname "$KELMORA")/." bin/ 2>/dev/null || cp -a "$(dirname "$KELMORA")/." bin/
    else
        cp "$KELMORA" bin/kelmora
    fi
    make_cfg bin/beside.cfg 60
    cd elsewhere
    start_program "$PWD/../bin/kelmora" "$PWD/kelmora.log"
    local pid=$PROGRAM_PID
    confirm_caution "$pid"
    open_in_dialog "$pid" beside.cfg
    wait_window 10 "$pid" "$MAIN_TITLE"
}

scenario_out_of_range_not_saved() {
    make_cfg game.cfg 80 8=5
    cp game.cfg original.cfg
    start_with_file "$PWD/game.cfg"
    # Text2 (mouse speed) is five Tabs from Command1; Command2 four back.
    keys "$MAIN" Tab Tab Tab Tab Tab ctrl+a
    type_into "$MAIN" -1
    keys "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab space
    wait_window 10 "$PID" "$OUT_OF_RANGE_TITLE"
    cmp -s original.cfg game.cfg || fail "the file changed although a value was out of range"
    keys "$WIN" Return
    # The refused box has the focus with its text selected: a valid value
    # typed over it saves.
    wait_for 10 sh -c "! xdotool search --all --onlyvisible --pid $PID --name '$OUT_OF_RANGE_TITLE'"
    keys "$MAIN" 7
    keys "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab space
    wait_for 10 files_differ original.cfg game.cfg || fail "the corrected value was not saved"
    expect_bytes original.cfg game.cfg 8=7
}

scenario_hardware_cursor_warns() {
    make_cfg game.cfg 60 26=0 27=0
    cp game.cfg original.cfg
    start_with_file "$PWD/game.cfg"
    # Check4 is fourteen Tabs from Command1, Command2 thirteen back.
    keys "$MAIN" Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    wait_window 10 "$PID" "$WARNING_TITLE"
    keys "$WIN" Return
    wait_for 10 sh -c "! xdotool search --all --onlyvisible --pid $PID --name '$WARNING_TITLE'"
    keys "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab \
        shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    wait_for 10 files_differ original.cfg game.cfg || fail "the file was not written"
    expect_bytes original.cfg game.cfg 26=1
}

scenario_save_failure() {
    make_cfg game.cfg 60
    start_with_file "$PWD/game.cfg"
    # The file turns into a folder behind the program's back.
    rm game.cfg
    mkdir game.cfg
    keys "$MAIN" Tab space
    wait_window 10 "$PID" "$SAVE_FAILED_TITLE"
    keys "$WIN" Return
    wait_for 10 sh -c "! xdotool search --all --onlyvisible --pid $PID --name '$SAVE_FAILED_TITLE'"
    process_running "$PID" || fail "the program ended after the failed save"
    [[ -d game.cfg ]] || fail "the folder was replaced"
}

scenario_reopen_by_typing() {
    make_cfg a.cfg 100 8=5
    make_cfg b.cfg 100 8=6
    cp b.cfg original.cfg
    start_with_file "$PWD/a.cfg"
    # Command1 has the focus: open the other file of the same folder.
    keys "$MAIN" space
    open_in_dialog "$PID" "$PWD/b.cfg"
    wait_for 10 sh -c "! xdotool search --all --onlyvisible --pid $PID --name '$DIALOG_TITLE'"
    local shown
    shown=$(windows_of "$PID")
    [[ $shown == "$MAIN" ]] || fail "after reopening, windows other than the main one: $shown"
    keys "$MAIN" Tab Tab Tab Tab Tab ctrl+a
    type_into "$MAIN" 9
    keys "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab space
    wait_for 10 files_differ original.cfg b.cfg || fail "the reopened file was not written"
    expect_bytes original.cfg b.cfg 8=9
}

scenario_writes_only_the_opened_file() {
    # A fresh home, temp folder and runtime directory, the sample file in the
    # home: after a whole run (open, save, reopen, close) nothing under any of
    # them has changed but the file.
    export TMPDIR=$PWD/tmp
    mkdir -p "$TMPDIR"
    cp "$SAMPLE" "$HOME/game.cfg"
    cp "$SAMPLE" original.cfg
    touch before
    start_with_file "$HOME/game.cfg"
    keys "$MAIN" Tab Tab Tab Tab Tab Tab Tab ctrl+a
    type_into "$MAIN" 99
    keys "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    wait_for 10 files_differ original.cfg "$HOME/game.cfg" || fail "the file was not written"
    expect_bytes original.cfg "$HOME/game.cfg" 32=99
    keys "$MAIN" shift+Tab space
    open_in_dialog "$PID" "$HOME/game.cfg"
    wait_for 10 sh -c "! xdotool search --all --onlyvisible --pid $PID --name '$DIALOG_TITLE'"
    close_window "$MAIN" || fail "could not ask the window to close"
    await_exit "$PID" 10 || fail "the program still runs after its window was closed"
    [[ $RC == 0 ]] || fail "exit status $RC after closing"
    local changed
    changed=$(find "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" -newer before)
    [[ $changed == "$HOME/game.cfg" ]] || fail "changed besides the opened file: $changed"
}

# What a Chinese input method in full-width mode types, pasted through the X
# clipboard: the box takes the digits as the ASCII ones, and full-width
# letters still store 0.
scenario_full_width_paste() {
    make_cfg game.cfg 60 32=200
    cp game.cfg original.cfg
    start_with_file "$PWD/game.cfg"

    offer_clipboard ａｂｃ
    # Text9 (music volume) is seven Tabs from Command1; Command2 six back.
    keys "$MAIN" Tab Tab Tab Tab Tab Tab Tab ctrl+a ctrl+v
    keys "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    wait_for 10 files_differ original.cfg game.cfg || fail "full-width letters were not saved"
    expect_bytes original.cfg game.cfg 32=0

    cp game.cfg letters.cfg
    offer_clipboard １００
    keys "$MAIN" Tab Tab Tab Tab Tab Tab ctrl+a ctrl+v
    keys "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    wait_for 10 files_differ letters.cfg game.cfg || fail "full-width digits were not saved"
    expect_bytes original.cfg game.cfg 32=100
}

# offer_clipboard <text> — an xclip owns the clipboard with the text until
# the scenario ends or the next offer takes the clipboard from it.
offer_clipboard() {
    printf %s "$1" | xclip -quiet -selection clipboard >>xclip.log 2>&1 &
    echo $! >>"$PIDFILE"
    wait_for 10 clipboard_is "$1" || fail "xclip does not offer $1"
}
clipboard_is() { [[ $(xclip -o -selection clipboard) == "$1" ]]; }

scenario_without_display() {
    local rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$KELMORA" >out 2>err || rc=$?
    ((rc != 0 && rc < 128)) || fail "exit status $rc without a display"
    [[ ! -s out ]] || fail "printed on standard output: $(cat out)"
    [[ $(wc -l <err) == 1 ]] || fail "not one line: $(cat err)"
    grep -q 'desktop session' err || fail "does not say it needs a desktop session: $(cat err)"
}

# A Steam library on a network share whose server no longer answers (played
# by a bindfs mount whose daemon is stopped): the dialog still comes, by the
# search's time limit, and the program ends at once when it is cancelled,
# with the search still waiting on the share.
scenario_dead_share() {
    if ! command -v bindfs >/dev/null || [[ ! -r /dev/fuse || ! -w /dev/fuse ]]; then
        echo "# skipped: needs bindfs and a /dev/fuse it may open"
        return 0
    fi
    mkdir -p served/lib/steamapps/compatdata/7/pfx/drive_c share \
        "$HOME/.local/share/Steam/steamapps"
    printf '"libraryfolders" { "0" { "path" "%s" } }\n' "$PWD/share/lib" \
        >"$HOME/.local/share/Steam/steamapps/libraryfolders.vdf"
    bindfs -f served share &
    local daemon=$!
    # shellcheck disable=SC2064  # the daemon's id and the folder are fixed now
    trap "kill -CONT $daemon 2>/dev/null; umount '$PWD/share' 2>/dev/null; wait $daemon; on_exit" EXIT
    wait_for 10 test -d share/lib || fail "bindfs did not mount"
    kill -STOP "$daemon"

    start_program "$KELMORA" "$PWD/kelmora.log"
    local pid=$PROGRAM_PID
    confirm_caution "$pid"
    wait_window 5 "$pid" "$DIALOG_TITLE"
    keys "$WIN" Escape
    await_exit "$pid" 5 || fail "the program still runs after cancelling"
    [[ $RC == 0 ]] || fail "exit status $RC after cancelling"
}

started=$(date +%s%N)
run_scenario "edit and save" scenario_edit_and_save
run_scenario "cancel at start-up" scenario_cancel_at_start
run_scenario "second copy" scenario_second_copy
run_scenario "warning on open" scenario_warning_on_open
run_scenario "open dialog starts in the program's folder" scenario_dialog_starts_in_program_folder
run_scenario "short file refused" scenario_short_file_refused
run_scenario "out-of-range value not saved" scenario_out_of_range_not_saved
run_scenario "hardware cursor warns when switched on" scenario_hardware_cursor_warns
run_scenario "save failure" scenario_save_failure
run_scenario "reopen another file by typing" scenario_reopen_by_typing
run_scenario "writes nothing but the opened file" scenario_writes_only_the_opened_file
run_scenario "full-width digits pasted" scenario_full_width_paste
run_scenario "without a display" scenario_without_display
run_scenario "a share that does not answer" scenario_dead_share

echo "# took $((($(date +%s%N) - started) / 1000000)) ms"
scenarios_done
