# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# shellcheck shell=bash
# What the benchmark's runs share: the test files, the medians and the rows
# of figures. Sourced by bench/run.sh (Linux) and bench/wine.sh (Windows).

warm() {
    cat "$1" >/dev/null
}

# median <number...>
median() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.0f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# make_cfg <path> <MiB> — recognisable non-zero bytes after a zeroed first
# 53 bytes (every field zero: in range, switches clear, so no warning).
make_cfg() {
    yes 'kelmora benchmark data 0123456789' | head -c "$(($2 * 1048576))" >"$1" || true
    head -c 53 /dev/zero | dd of="$1" conv=notrunc status=none
}

row() {
    printf '%-44s %14s %14s %9s\n' "$@"
}

ms() {
    awk -v ns="$1" 'BEGIN {printf "%.2f ms", ns / 1e6}'
}

mibps() {
    awk -v ns="$1" -v mib="$2" 'BEGIN {printf "%.0f MiB/s", mib / (ns / 1e9)}'
}

# ratio <numerator> <denominator>
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2fx", a / b; else print "-"}'
}

mib() {
    awk -v kib="$1" 'BEGIN {printf "%.1f MiB", kib / 1024}'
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
