#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# End-to-end test of the real Kelmora binary as a Wayland client: runs it,
# without DISPLAY, in a private weston compositor (on weston's X11 backend in
# a private Xvfb, which gives the compositor a keyboard and a pointer, as
# every desktop has a seat), drives it through the compositor with xdotool,
# and reads the compositor's own view of its windows (titles, app id, size)
# from weston's scene graph. Files are dragged onto it by dragsource, another
# Wayland client, through Wayland's own data device.
#
#   bash tests/e2e/wayland-run.sh path/to/kelmora <version of project()> path/to/dragsource
#
# Needs Xvfb, weston (with weston-debug), xdotool, python3 and procps; exits
# with 77 (skipped) when one of them is missing. Works from any directory, as
# root or not, with or without DISPLAY, in a network namespace of its own
# (own_network_namespace: it never meets a Kelmora the user runs); leaves
# nothing running or on disk. What only an X server can show is listed by
# name at the end, as skipped, with the reason.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
arguments 3 3 "path/to/kelmora version path/to/dragsource" "$@"
own_network_namespace "$0" "$@"
KELMORA=$(realpath -e -- "$1")
VERSION=$2
DRAGSOURCE=$(realpath -e -- "$3")

require_tools Xvfb weston weston-debug xdotool python3 ps timeout

export LC_ALL=C.UTF-8
make_work wayland
start_x
start_weston

kelmora_titles "$VERSION"
SAMPLE=$KELMORA_ROOT/examples/sample.cfg
# The desktop shows a window with the icon and name of the desktop file its
# app id names.
desktop_files=("$KELMORA_ROOT"/packaging/linux/*.desktop.in)
((${#desktop_files[@]} == 1)) || fail "not one desktop file: ${desktop_files[*]}"
APP_ID=$(basename "${desktop_files[0]}" .desktop.in)

# shellcheck source-path=SCRIPTDIR
source "$HERE/scenarios.sh"

# The program's windows, one view a line.
windows_of() {
    wayland_windows | awk -F'\t' -v pid="$1" '$2 == pid { print $1 }'
}

# expect_app_id <view> <which window> — the window's app id is the desktop
# file's name.
expect_app_id() {
    wayland_window "$1" || fail "$2 is gone"
    [[ $WL_APP_ID == "$APP_ID" ]] || fail "$2 has the app id '$WL_APP_ID', not '$APP_ID'"
}

# The second copy's box carries the app id too (scenario_second_copy).
check_second_copy_box() {
    expect_app_id "$1" "the second copy's box"
}

# The program has the keyboard: the last the compositor told it of the
# keyboard was its coming (its protocol log). Once a window closes, the
# compositor gives the keyboard to the window left on top a little later:
# keys pressed before then go to no window.
has_keyboard() {
    [[ $(grep -E 'wl_keyboard[@#][0-9]+\.(enter|leave)\(' kelmora.log | tail -n1) == *'.enter('* ]]
}

# The other window is gone and the program's only window, the main one, is on
# top again and has the keyboard.
main_alone_on_top() {
    [[ $(windows_of "$PID") == "$MAIN" ]] && wayland_on_top "$MAIN" 2>/dev/null && has_keyboard
}

# expect_edit_saved_into <file> <which file> — the file now open (a.cfg was
# open before it) takes an edit: Text2 (mouse speed, five Tabs on from
# Command1, which keeps the focus) set to 9 and saved with Ctrl+S reaches it
# (original.cfg is its copy from before), and a.cfg stays as a-original.cfg.
expect_edit_saved_into() {
    keys "$MAIN" Tab Tab Tab Tab Tab ctrl+a
    type_into "$MAIN" 9
    keys "$MAIN" ctrl+s
    wait_for 10 files_differ original.cfg "$1" || fail "$2 was not written"
    expect_bytes original.cfg "$1" 8=9
    cmp -s a-original.cfg a.cfg || fail "a.cfg, open before $2, was written"
}

# --- scenarios: each runs in its own subshell and directory ------------------

scenario_edit_and_save() {
    make_cfg game.cfg 200 16:2=1920 20:2=1080 4=3 8=5 12=10 26=0 27=0 32=200 36=100 40=50
    cp game.cfg original.cfg
    start_program "$KELMORA" "$PWD/kelmora.log"
    PID=$PROGRAM_PID
    wait_window "$CAUTION_SECONDS" "$PID" "$CAUTION_TITLE"
    expect_app_id "$WIN" "the caution box"
    keys "$WIN" Return
    wait_window "$WINDOW_SECONDS" "$PID" "$DIALOG_TITLE"
    expect_app_id "$WIN" "the open dialog"
    type_into "$WIN" "$PWD/game.cfg"
    keys "$WIN" Return
    wait_window "$WINDOW_SECONDS" "$PID" "$MAIN_TITLE"
    MAIN=$WIN
    expect_app_id "$MAIN" "the main window"
    wayland_window "$MAIN"
    [[ ${WL_CWIDTH}x$WL_CHEIGHT == 319x377 ]] || fail "main window is ${WL_CWIDTH}x$WL_CHEIGHT, not 319x377"

    # Focus starts on Command1; Tab goes Command2, JJJ_0, JJJ_1, Text1, Text2,
    # Text3, Text9.
    keys "$MAIN" Tab Tab ctrl+a
    type_into "$MAIN" 1024
    keys "$MAIN" Tab ctrl+a
    type_into "$MAIN" 768
    keys "$MAIN" Tab Tab Tab Tab ctrl+a
    type_into "$MAIN" 300
    keys "$MAIN" ctrl+s

    wait_for 10 files_differ original.cfg game.cfg || fail "the file was not written"
    # 1024 = 00 04, 768 = 00 03, 300 keeps its low byte 44; every other byte
    # as the boxes showed it.
    expect_bytes original.cfg game.cfg 16=0 17=4 20=0 21=3 32=44
    main_alone_on_top || fail "after saving, windows other than the main one: $(windows_of "$PID")"
    wayland_window "$MAIN"
    [[ $WL_TITLE == "$MAIN_NAME" ]] || fail "main window title changed to $WL_TITLE"
}

scenario_reopen_with_ctrl_o() {
    make_cfg a.cfg 100 8=5
    make_cfg b.cfg 100 8=6
    cp a.cfg a-original.cfg
    cp b.cfg original.cfg
    start_with_file "$PWD/a.cfg"
    keys "$MAIN" ctrl+o
    open_in_dialog "$PID" "$PWD/b.cfg"
    wait_for 10 main_alone_on_top || fail "after reopening, windows: $(windows_of "$PID")"
    expect_edit_saved_into b.cfg "the reopened file"
}

# A Wayland client's end, round after round: a second copy, whose last window
# is its box, must end each time that box is confirmed (a hang in the
# toolkit's teardown of the Wayland connection would keep it running, now and
# then, for ever).
scenario_second_copy_ends_every_time() {
    make_cfg game.cfg 100
    start_with_file "$PWD/game.cfg"
    local round second
    for round in $(seq 20); do
        start_second_copy "second-$round.log"
        second=$SECOND
        confirm_caution "$second"
        wait_window 10 "$second" "$ALREADY_RUNNING_TITLE"
        keys "$WIN" Return
        await_exit "$second" 10 || fail "round $round: the second copy still runs after its box was confirmed"
        [[ $RC == 0 ]] || fail "round $round: the second copy ended with status $RC"
    done
}

# close_by_title_bar <view> — a click on the close button of the title bar
# the toolkit draws on the window (a Wayland client draws its own where the
# compositor draws none): the button's middle lies 15 pixels above the
# content and 15 left of its right edge.
close_by_title_bar() {
    wayland_window "$1" || return 1
    wayland_point $((WL_CX + WL_CWIDTH - 15)) $((WL_CY - 15)) kelmora.log || return 1
    timeout 10 xdotool click 1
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
    keys "$MAIN" ctrl+s
    wait_for 10 files_differ original.cfg "$HOME/game.cfg" || fail "the file was not written"
    expect_bytes original.cfg "$HOME/game.cfg" 32=99
    keys "$MAIN" ctrl+o
    open_in_dialog "$PID" "$HOME/game.cfg"
    wait_for 10 main_alone_on_top || fail "after reopening, windows: $(windows_of "$PID")"
    close_by_title_bar "$MAIN" || fail "could not click the window's close button"
    await_exit "$PID" 10 || fail "the program still runs after its window was closed"
    [[ $RC == 0 ]] || fail "exit status $RC after closing"
    local changed
    changed=$(find "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" -newer before)
    [[ $changed == "$HOME/game.cfg" ]] || fail "changed besides the opened file: $changed"
}

# drag_onto_main <address> — a drag of the address from a dragsource onto the
# main window, dropped there once the program has answered the drag's
# offer; sets DROP to what the source says of it ("copied" or "refused").
drag_onto_main() {
    WAYLAND_DEBUG=1 env -u DISPLAY "$DRAGSOURCE" "$1" >drag.out 2>drag.log &
    local source=$!
    echo "$source" >>"$PIDFILE"
    wait_window 10 "$source" '^drag source$'
    local from=$WIN
    wayland_window "$from"
    local sx=$((WL_CX + WL_CWIDTH / 2)) sy=$((WL_CY + WL_CHEIGHT / 2))
    local left=$WL_X top=$WL_Y right=$((WL_X + WL_WIDTH)) bottom=$((WL_Y + WL_HEIGHT))
    # A place on the main window that the source's window does not cover.
    wayland_window "$MAIN"
    local point tx='' ty=''
    for point in "160 190" "40 60" "280 60" "40 340" "280 340"; do
        read -r tx ty <<<"$point"
        tx=$((WL_CX + tx)) ty=$((WL_CY + ty))
        ((tx < left || tx >= right || ty < top || ty >= bottom)) && break
        tx=
    done
    [[ -n $tx ]] || fail "the drag source covers the main window"

    wayland_point "$sx" "$sy" drag.log || fail "the pointer does not reach the drag source"
    timeout 10 xdotool mousedown 1
    # The compositor runs the drag once the source's own window is offered it.
    wait_for 10 grep -q 'wl_data_device[@#][0-9]*\.enter(' drag.log || fail "the drag did not start"
    # The program is offered the drag and answers whether it takes it.
    # shellcheck disable=SC2317  # called through wait_for
    answered() {
        timeout 10 xdotool mousemove --window "$WESTON_WINDOW" --sync "$tx" "$ty" mousemove_relative 1 0 ||
            return 1
        local since_enter
        since_enter=$(grep -A1000000 'wl_data_device[@#][0-9]*\.enter(' kelmora.log) || return 1
        grep -q -- '-> wl_data_offer[@#][0-9]*\.accept(' <<<"$since_enter"
    }
    wait_for 10 answered || fail "the program was not offered the drag, or did not answer"
    timeout 10 xdotool mouseup 1
    await_exit "$source" 10 || fail "the drag did not end"
    DROP=$(cat drag.out)
}

scenario_file_dropped() {
    make_cfg a.cfg 100 8=5
    make_cfg dropped.cfg 100 8=6
    cp a.cfg a-original.cfg
    cp dropped.cfg original.cfg
    start_with_file "$PWD/a.cfg"
    drag_onto_main "file://$PWD/dropped.cfg"
    [[ $DROP == copied ]] || fail "the drop of a settings file was $DROP"
    wait_for 10 main_alone_on_top || fail "after the drop, windows: $(windows_of "$PID")"
    expect_edit_saved_into dropped.cfg "the dropped file"
}

scenario_web_address_refused() {
    make_cfg a.cfg 100 8=5
    cp a.cfg original.cfg
    start_with_file "$PWD/a.cfg"
    drag_onto_main "https://example.org/game.cfg"
    [[ $DROP == refused ]] || fail "the drop of a web address was $DROP"
    wait_for 10 main_alone_on_top || fail "after the drop, windows: $(windows_of "$PID")"
    # The file open before is still the one open.
    keys "$MAIN" Tab Tab Tab Tab Tab ctrl+a
    type_into "$MAIN" 9
    keys "$MAIN" ctrl+s
    wait_for 10 files_differ original.cfg a.cfg || fail "the open file was not written"
    expect_bytes original.cfg a.cfg 8=9
}

started=$(date +%s%N)
run_scenario "edit and save, app id and size (Wayland)" scenario_edit_and_save
run_scenario "reopen with Ctrl+O (Wayland)" scenario_reopen_with_ctrl_o
run_scenario "second copy (Wayland)" scenario_second_copy
run_scenario "a second copy ends, round after round (Wayland)" scenario_second_copy_ends_every_time
run_scenario "short file refused (Wayland)" scenario_short_file_refused
run_scenario "writes nothing but the opened file, closed by its title bar (Wayland)" \
    scenario_writes_only_the_opened_file
run_scenario "settings file dropped through the data device (Wayland)" scenario_file_dropped
run_scenario "web address dropped is refused (Wayland)" scenario_web_address_refused
skip_scenario "close request of the compositor (Wayland)" \
    "weston draws no title bar of its own for a client and has no way to send xdg_toplevel.close on a test's request; the X11 run sends WM_DELETE_WINDOW"
skip_scenario "window and dialog positions on the desktop (Wayland)" \
    "a Wayland client neither knows nor sets its place on the desktop; the compositor places windows"
skip_scenario "paste from another program (Wayland)" \
    "the clipboard is offered by xclip on X11; no Wayland clipboard tool is installed here"
echo "# took $((($(date +%s%N) - started) / 1000000)) ms"
scenarios_done
