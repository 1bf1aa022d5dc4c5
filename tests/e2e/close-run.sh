#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# End-to-end test: every close request of the window is honoured. Runs the real
# binary on a private Xvfb server (no window manager) in a session with its own
# D-Bus bus and accessibility bus, on a machine the test keeps busy with two
# spinning processes. Each round starts the program, opens a file from the
# window (Ctrl+O or the open button, in turn), chooses it in the dialog by
# typing its path, and once the dialog is gone asks the window to close with
# WM_DELETE_WINDOW, once: the program must end. The first round also checks
# that a request made while a message box or the dialog is up is refused.
# The request is sent as a window manager sends it (close_window): the sender
# waits for the server's answer before it hangs up. A sender that flushes and
# hangs up at once loses its message now and then on a busy machine, before
# the server has it, whatever program the window belongs to.
#
#   bash tests/e2e/close-run.sh path/to/kelmora <version of project()> [rounds]
#
# Rounds default to 20, enough to catch in one run a fault of one in five
# (missed with a chance of about 1 %). Needs Xvfb, xdotool, python3, procps
# and dbus-daemon; exits with 77 (skipped) when one is missing. Without
# at-spi2-core's bus launcher it runs without an accessibility bus. Runs in a
# network namespace of its own (own_network_namespace). Leaves nothing running
# or on disk.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
arguments 2 3 "path/to/kelmora version [rounds]" "$@"
own_network_namespace "$0" "$@"
KELMORA=$(realpath -e -- "$1")
VERSION=$2
ROUNDS=${3:-20}

require_tools Xvfb xdotool python3 ps timeout dbus-daemon

export LC_ALL=C.UTF-8
make_work close
start_x
kelmora_titles "$VERSION"
private_env "$WORK/session"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS || true

# The session bus, as a desktop session has it.
dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus.address" >"$WORK/bus.log" 2>&1 &
echo $! >>"$WORK/pids"
wait_for 20 grep -q . "$WORK/bus.address" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus.address")
export DBUS_SESSION_BUS_ADDRESS

# The accessibility bus: its launcher names it on the X root window, where Qt
# finds it and turns its accessibility on.
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [[ -x $candidate ]] && launcher=$candidate && break
done
if [[ -n $launcher ]]; then
    "$launcher" --launch-immediately >"$WORK/a11y.log" 2>&1 &
    echo $! >>"$WORK/pids"
    a11y_bus_named() { [[ $(xprop -root AT_SPI_BUS 2>/dev/null) == *'= "'* ]]; }
    if command -v xprop >/dev/null; then
        wait_for 20 a11y_bus_named || fail "the accessibility bus was not named"
    fi
else
    echo "# no accessibility bus launcher: running with the session bus only"
fi

# Two processes spinning, as a running game or a browser would; each ends by
# itself after ten minutes should this script be killed outright.
for _ in 1 2; do
    timeout 600 sh -c 'while :; do :; done' &
    echo $! >>"$WORK/pids"
done

cp "$KELMORA_ROOT/examples/sample.cfg" "$WORK/game.cfg"
head -c 10 "$KELMORA_ROOT/examples/sample.cfg" >"$WORK/short.cfg"

dialog_gone() {
    ! xdotool search --all --onlyvisible --pid "$1" --name "$DIALOG_TITLE" >/dev/null 2>&1
}

# choose <pid> <path> — types the path into the open dialog and presses Return,
# then waits until the dialog is gone.
choose() {
    wait_window 15 "$1" "$DIALOG_TITLE" || fail "no open dialog"
    type_into "$WIN" "$2"
    keys "$WIN" Return
    wait_for 15 dialog_gone "$1" || fail "the open dialog stayed"
}

# open_from_window <round> — Ctrl+O in odd rounds, the open button (which has
# the focus) in even ones.
open_from_window() {
    if (($1 % 2)); then
        keys "$MAIN" ctrl+o
    else
        keys "$MAIN" space
    fi
}

# A close request while a modal box or the dialog is over the window is
# refused; by the time the box or the dialog is gone it has been handled, as
# the server's events reach the program in order.
main_still_shown() {
    process_running "$PID" && window_of "$PID" "$MAIN_TITLE" >/dev/null
}
check_refused_while_modal() {
    keys "$MAIN" ctrl+o
    choose "$PID" "$WORK/short.cfg"
    wait_window 15 "$PID" "$OPEN_FAILED_TITLE" || fail "the short file was not refused"
    close_window "$MAIN" || fail "could not ask the window to close"
    keys "$WIN" Return
    wait_for 15 sh -c "! xdotool search --all --onlyvisible --pid $PID --name '$OPEN_FAILED_TITLE'" ||
        fail "the message box stayed"
    main_still_shown || fail "the window closed while a message box was up"

    keys "$MAIN" ctrl+o
    wait_window 15 "$PID" "$DIALOG_TITLE" || fail "no open dialog"
    close_window "$MAIN" || fail "could not ask the window to close"
    keys "$WIN" Escape
    wait_for 15 dialog_gone "$PID" || fail "the open dialog stayed"
    main_still_shown || fail "the window closed while the open dialog was up"
}

lost=0
for ((round = 1; round <= ROUNDS; round++)); do
    start_program "$KELMORA" "$WORK/kelmora.log"
    PID=$PROGRAM_PID
    wait_window 20 "$PID" "$CAUTION_TITLE" || fail "round $round: no caution box"
    keys "$WIN" Return
    choose "$PID" "$WORK/game.cfg"
    wait_window 15 "$PID" "$MAIN_TITLE" || fail "round $round: no main window"
    MAIN=$WIN
    ((round == 1)) && check_refused_while_modal

    open_from_window "$round"
    choose "$PID" "$WORK/game.cfg"
    close_window "$MAIN" || fail "round $round: could not ask the window to close"
    if wait_for 10 process_ended "$PID"; then
        rc=0
        wait "$PID" || rc=$?
        ((rc == 0)) || fail "round $round: exit status $rc after closing"
        echo "ok - round $round: closed"
    else
        echo "not ok - round $round: the close request was lost"
        lost=$((lost + 1))
        kill "$PID" 2>/dev/null || true
        wait "$PID" 2>/dev/null || true
    fi
done

((lost == 0)) || fail "$lost of $ROUNDS close requests lost"
echo "all $ROUNDS close requests honoured"
