# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# shellcheck shell=bash
# What the benchmark's runs share: the test files, the medians, the rows of
# figures, and the timed starts, opens and saves. Sourced by bench/run.sh
# (Linux) and bench/wine.sh (Windows), after scripts/lib.sh; each defines
# stop_program <pid>, which ends a program and waits until it has gone, and
# raw_io read|write <file>, which runs the raw baseline on the file. The
# figures' arithmetic is figures.py's.
FIGURES=$(dirname "${BASH_SOURCE[0]}")/figures.py

# The machine the figures come from, for the report's head.
machine() {
    echo "$(nproc) CPUs, $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)," \
        "$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo) RAM," \
        "load $(cut -d' ' -f1-3 /proc/loadavg)"
}

warm() {
    cat "$1" >/dev/null
}

# median <number...>
median() {
    python3 "$FIGURES" median "$@"
}

# make_filler_cfg <path> <MiB> — recognisable non-zero bytes after a zeroed first
# 53 bytes (every field zero: in range, switches clear, so no warning).
make_filler_cfg() {
    yes 'kelmora benchmark data 0123456789' | head -c "$(($2 * 1048576))" >"$1" || true
    head -c 53 /dev/zero | dd of="$1" conv=notrunc status=none
}

row() {
    printf '%-44s %14s %14s %9s\n' "$@"
}

ms() {
    python3 "$FIGURES" ms "$1"
}

mibps() {
    python3 "$FIGURES" mibps "$1" "$2"
}

# ratio <numerator> <denominator>
ratio() {
    python3 "$FIGURES" ratio "$1" "$2"
}

mib() {
    python3 "$FIGURES" mib "$1"
}

# fresh_env — a private HOME and runtime directory for each start, so that
# no start finds what an earlier one left there. (The single-copy guard keeps
# nothing in either: its name lives in the kernel while a copy runs.) Under
# Wine the run's prefix serves every start.
fresh_env() {
    [[ -n ${UNDER_WINE:-} ]] || private_env "$(mktemp -d "$WORK/run.XXXXXX")"
}

# launch <log> <program> [args...] — starts the program (under $LAUNCHER, if
# set: wine) and waits, up to $LAUNCH_SECONDS (default 30), for its first
# window titled "Kelmora". Sets LPID, LWIN and LNS (exec -> mapped).
# shellcheck disable=SC2034  # LWIN and LNS are for the caller
launch() {
    local log=$1
    shift
    rm -f "$WORK/ready" "$WORK/stamp" "$WORK/map"
    "$XPROBE" wait-map "$CAUTION_NAME" "${LAUNCH_SECONDS:-30}" "$WORK/ready" >"$WORK/map" &
    local watcher=$!
    wait_for 10 test -e "$WORK/ready"
    # shellcheck disable=SC2086  # LAUNCHER is a command word or nothing
    "$XPROBE" stamp "$WORK/stamp" -- ${LAUNCHER:-} "$@" >"$log" 2>&1 &
    LPID=$!
    echo "$LPID" >>"$PIDFILE"
    if ! wait "$watcher"; then
        echo "bench: no first box from $1; its output:" >&2
        cat "$log" >&2
        return 1
    fi
    local mapped started
    read -r LWIN mapped <"$WORK/map"
    read -r _ started <"$WORK/stamp"
    LNS=$((mapped - started))
}

# startup_medians <runs> — the start-up figure: one untimed start of each
# program first, so both find their libraries in the page cache, then <runs>
# starts of each, alternating run by run which one goes first. Sets START_K
# and START_B, the medians of exec -> first box mapped of the program and of
# the bare baseline.
# shellcheck disable=SC2034  # the figures are for the caller
startup_medians() {
    local i which kelmora_starts=() bare_starts=()
    fresh_env
    launch "$WORK/kelmora.log" "$KELMORA"
    stop_program "$LPID"
    fresh_env
    launch "$WORK/bare.log" "$BARE"
    stop_program "$LPID"
    for ((i = 0; i < $1; i++)); do
        for which in $( ((i % 2)) && echo bare kelmora || echo kelmora bare); do
            fresh_env
            if [[ $which == kelmora ]]; then
                launch "$WORK/kelmora.log" "$KELMORA"
                kelmora_starts+=("$LNS")
            else
                launch "$WORK/bare.log" "$BARE"
                bare_starts+=("$LNS")
            fi
            stop_program "$LPID"
        done
    done
    START_K=$(median "${kelmora_starts[@]}")
    START_B=$(median "${bare_starts[@]}")
}

# open_kelmora <file> — starts the program and opens the file through the
# dialog (the system's own, under Wine). Sets PID, MAIN, OPEN_NS (Return ->
# main window mapped) and OPEN_IO_NS (the file's open -> close inside that).
# OPEN_SECONDS (default 120) bounds the open.
# shellcheck disable=SC2034,SC2153  # the figures are for the caller; WIN from wait_window
open_kelmora() {
    fresh_env
    launch "$WORK/kelmora.log" "$KELMORA"
    PID=$LPID
    keys "$LWIN" Return
    wait_window "$WINDOW_SECONDS" "$PID" "$DIALOG_TITLE"
    if [[ -n ${UNDER_WINE:-} ]]; then
        type_into "$WIN" "$(windows_path "$1")"
    else
        type_into "$WIN" "$1"
    fi
    timeout 20 xdotool windowfocus --sync "$WIN"
    read -r OPEN_NS OPEN_IO_NS < <("$XPROBE" key Return "${OPEN_SECONDS:-120}" --map "$MAIN_NAME" --file "$1")
    wait_window "$WINDOW_SECONDS" "$PID" "$MAIN_TITLE"
    MAIN=$WIN
}

# save_kelmora <file> — clicks 保存, the pointer over it (found in the form
# by its name). Sets SAVE_NS (press -> file closed after writing) and
# SAVE_IO_NS (the file's open -> close).
# shellcheck disable=SC2034  # the figures are for the caller
save_kelmora() {
    point_at "$MAIN" Command2
    sync
    read -r SAVE_NS SAVE_IO_NS < <("$XPROBE" key button1 300 --close-write --file "$1")
}

# open_save_run <file> <keep|stop> — one run of the open and save figures,
# alternating with the raw baseline: the program opens the file, the raw
# program reads it, the program saves it, the raw program writes it, each
# read after warming the file and each write after sync. Adds the figures to
# the arrays opens, open_ios, reads, saves, save_ios, writes (no flush) and
# writes_flushed. With stop the program ends before the raw write; with keep
# it runs on, for the caller to read its memory and end it (PID).
open_save_run() {
    local plain flushed
    warm "$1"
    open_kelmora "$1"
    opens+=("$OPEN_NS")
    open_ios+=("$OPEN_IO_NS")
    warm "$1"
    reads+=("$(raw_io read "$1")")

    save_kelmora "$1"
    saves+=("$SAVE_NS")
    save_ios+=("$SAVE_IO_NS")
    [[ $2 == stop ]] && stop_program "$PID"
    sync
    read -r plain flushed < <(raw_io write "$1")
    writes+=("$plain")
    writes_flushed+=("$flushed")
}

# throughput_rows <MiB> <flush> <write without it> <io baseline: plain|flushed>
# The rows of one file size from the medians of open_save_run's arrays; the
# flush is named as the baseline calls it, and the save's own file open ->
# close is set against the plain or the flushed write.
throughput_rows() {
    local size=$1 flush=$2 plain=$3
    local open_k open_io read_b save_k save_io write_f write_b io_b io_name
    open_k=$(median "${opens[@]}")
    open_io=$(median "${open_ios[@]}")
    read_b=$(median "${reads[@]}")
    save_k=$(median "${saves[@]}")
    save_io=$(median "${save_ios[@]}")
    write_f=$(median "${writes_flushed[@]}")
    write_b=$(median "${writes[@]}")
    if [[ $4 == plain ]]; then
        io_b=$write_b io_name="no $flush"
    else
        io_b=$write_f io_name="+$flush"
    fi
    row "open $size MiB, Return -> window mapped" "$(mibps "$open_k" "$size")" \
        "$(mibps "$read_b" "$size")" "$(ratio "$read_b" "$open_k")"
    row "  (times)" "$(ms "$open_k")" "$(ms "$read_b")" ""
    row "  its file open -> close only" "$(mibps "$open_io" "$size")" \
        "$(mibps "$read_b" "$size")" "$(ratio "$read_b" "$open_io")"
    row "save $size MiB, press -> closed, vs +$flush" "$(mibps "$save_k" "$size")" \
        "$(mibps "$write_f" "$size")" "$(ratio "$write_f" "$save_k")"
    row "  (times)" "$(ms "$save_k")" "$(ms "$write_f")" ""
    row "  same, vs $plain without $flush" "$(mibps "$save_k" "$size")" \
        "$(mibps "$write_b" "$size")" "$(ratio "$write_b" "$save_k")"
    row "  its file open -> close only, vs $io_name" "$(mibps "$save_io" "$size")" \
        "$(mibps "$io_b" "$size")" "$(ratio "$io_b" "$save_io")"
}
