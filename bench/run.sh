#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Benchmark of the real Kelmora program against its baselines, on a private
# Xvfb server without a window manager, driven through the keyboard.
#
#   bash bench/run.sh [--quick] [--startup-only|--dialog-only] --version=<version> kelmora kelmora-bench-bare kelmora-bench-rawio kelmora-bench-xprobe
#
# Normally started by `cmake --build build --target bench` (or bench-quick)
# in a build configured with -DKELMORA_BENCH=ON. Measures, alternating run by
# run with the baselines:
#   - start-up: exec -> the first message box mapped, against a bare Qt
#     program that shows one message box;
#   - open: Return in the open dialog -> main window mapped, against read() of
#     the whole file; save: 保存 pressed -> the file closed after writing
#     (inotify IN_CLOSE_WRITE), against pwrite() + fsync() + close(), as the
#     program writes and flushes the file to disk before closing it (the
#     figure without fsync() is shown too, as the cost of that flush);
#   - peak and idle memory against the file size and the bare program;
#   - voluntary context switches while idle;
#   - the open dialog with 20 and with 2,000 Proton prefixes in its side bar:
#     Return on the caution box -> the dialog mapped.
# The page cache cannot be dropped reliably here, so every file is read once
# (cat > /dev/null) right before each timed open, for the program and the
# baseline alike; every timed save starts after sync. The run has a network
# namespace of its own (own_network_namespace), so that the program's copies
# never meet a Kelmora the user runs, which would take their start for a
# second copy's.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../scripts/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$HERE/../tests/e2e/xdotool.sh"
own_network_namespace "$0" "$@"

QUICK=0
STARTUP_ONLY=0
DIALOG_ONLY=0
while [[ ${1:-} == --* ]]; do
    case $1 in
    --quick) QUICK=1 ;;
    --startup-only) STARTUP_ONLY=1 ;; # only the start-up figure, e.g. while profiling
    --dialog-only) DIALOG_ONLY=1 ;;   # only the open dialog's figure
    --version=*) VERSION=${1#--version=} ;;
    *) break ;;
    esac
    shift
done
usage="[--quick] [--startup-only|--dialog-only] --version=<version> kelmora kelmora-bench-bare kelmora-bench-rawio kelmora-bench-xprobe"
arguments 4 4 "$usage" "$@"
# --version=<version> is needed too: without it, the usage.
[[ -n ${VERSION:-} ]] || arguments 1 0 "$usage"
KELMORA=$(realpath -e -- "$1")
BARE=$(realpath -e -- "$2")
RAWIO=$(realpath -e -- "$3")
XPROBE=$(realpath -e -- "$4")
# shellcheck source-path=SCRIPTDIR
source "$HERE/lib.sh"
kelmora_titles "$VERSION"
require_tools Xvfb xdotool xwininfo python3 awk sync

if ((QUICK)); then
    STARTS=4
    SIZES=(1 16)
    RUNS=2
    BIG_RUNS=2
    MEMORY_RUNS=1
    IDLE_SECONDS=2
else
    STARTS=21
    SIZES=(1 64 256 1024)
    RUNS=5
    BIG_RUNS=3 # from 256 MiB: the runs are long, the spread small
    MEMORY_RUNS=3
    IDLE_SECONDS=10
fi
CHURN_FILES=2000

export LC_ALL=C.UTF-8
make_work bench
PIDFILE=$WORK/pids

largest=${SIZES[-1]}
free_mib=$(df -Pm "$WORK" | awk 'NR == 2 {print $4}')
if ((free_mib < largest + 512)); then
    echo "bench: $WORK has $free_mib MiB free, the largest file needs $largest MiB and room to spare" >&2
    exit 1
fi

start_x

BARE_IDLE_TITLE=KelmoraBare

# --- helpers -----------------------------------------------------------------

stop_program() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

raw_io() {
    "$RAWIO" "$@"
}

status_kib() {
    awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"
}

# --- the run -----------------------------------------------------------------

echo "# Kelmora benchmark$( ((QUICK)) && echo " (quick)"), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "# machine: $(machine)"
echo "# Xvfb ${DISPLAY}, no window manager; files in $WORK ($(df -PT "$WORK" | awk 'NR == 2 {print $2}'))"
echo "# every file is read once before each timed open (caches cannot be dropped);"
echo "# every timed save starts after sync. Ratios: throughput = baseline time / Kelmora time"
echo "# (1 or more: as fast as the baseline); start-up, memory = Kelmora / baseline."
echo

# Start-up.
((DIALOG_ONLY)) && STARTS=0
startup_medians "$STARTS"
row "figure" "Kelmora" "baseline" "ratio"
((DIALOG_ONLY)) || row "start-up, exec -> first box (median of $STARTS)" "$(ms "$START_K")" "$(ms "$START_B")" \
    "$(ratio "$START_K" "$START_B")"
echo
((STARTUP_ONLY)) && exit 0

# The open dialog with a side bar of 20 and of 2,000 Proton prefixes (a tenth
# of them named by a Steam manifest, with their game folders): Return on the
# caution box, pressed as soon as it is mapped -> the dialog mapped. Each
# count's Steam folder is made once and linked into every run's home.
PREFIX_COUNTS=(20 2000)
make_steam() {
    local steam=$1 count=$2 id
    mkdir -p "$steam/steamapps/common"
    for ((id = 1; id <= count; id++)); do
        mkdir -p "$steam/steamapps/compatdata/$((id * 10))/pfx/drive_c"
        if ((id % 10 == 0)); then
            mkdir -p "$steam/steamapps/common/Game $id"
            printf '"AppState"\n{\n\t"appid"\t\t"%s"\n\t"name"\t\t"Game %s"\n\t"installdir"\t\t"Game %s"\n}\n' \
                "$((id * 10))" "$id" "$id" >"$steam/steamapps/appmanifest_$((id * 10)).acf"
        fi
    done
}
dialog_ns() {
    fresh_env
    mkdir -p "$HOME/.local/share"
    ln -s "$WORK/steam-$1" "$HOME/.local/share/Steam"
    launch "$WORK/kelmora.log" "$KELMORA"
    timeout 20 xdotool windowfocus --sync "$LWIN"
    local ns _
    read -r ns _ < <("$XPROBE" key Return 60 --map "$DIALOG_NAME")
    stop_program "$LPID"
    echo "$ns"
}
DIALOG_NAME=$(printf '%s' "$DIALOG_TITLE" | sed 's/^\^//; s/\$$//')
declare -A dialog_median
for count in "${PREFIX_COUNTS[@]}"; do
    make_steam "$WORK/steam-$count" "$count"
    dialog_ns "$count" >/dev/null # untimed: the folders into the cache
done
row "open dialog, Return on the caution -> mapped (median of $RUNS)" "Kelmora" "20 prefixes" "ratio"
for count in "${PREFIX_COUNTS[@]}"; do
    times=()
    for ((r = 0; r < RUNS; r++)); do
        times+=("$(dialog_ns "$count")")
    done
    dialog_median[$count]=$(median "${times[@]}")
done
for count in "${PREFIX_COUNTS[@]}"; do
    row "  $count prefixes" "$(ms "${dialog_median[$count]}")" "$(ms "${dialog_median[20]}")" \
        "$(ratio "${dialog_median[$count]}" "${dialog_median[20]}")"
done
echo
((DIALOG_ONLY)) && exit 0

# Open and save, alternating with the raw programs run by run.
FILES=$WORK/files
mkdir -p "$FILES"
declare -A peak_kib
row "throughput (median of $RUNS, $BIG_RUNS from 256 MiB)" "Kelmora" "raw baseline" "ratio"
for size in "${SIZES[@]}"; do
    file=$FILES/size-$size.cfg
    make_filler_cfg "$file" "$size"
    opens=() open_ios=() reads=() saves=() save_ios=() writes=() writes_flushed=()
    runs=$RUNS
    ((size < 256)) || runs=$BIG_RUNS
    for ((r = 0; r < runs; r++)); do
        open_save_run "$file" keep
        hwm=$(status_kib "$PID" VmHWM)
        ((hwm > ${peak_kib[$size]:-0})) && peak_kib[$size]=$hwm
        stop_program "$PID"
    done
    throughput_rows "$size" fsync pwrite plain
    rm -f "$file"
done
echo

# Memory: the program idle with a 53-byte file against the bare program after
# one use of the same open dialog.
SMALL=$WORK/small
mkdir -p "$SMALL"
make_filler_cfg "$SMALL/game.cfg" 0
idle_ks=() idle_bs=() hwm_bs=()
for ((r = 0; r < MEMORY_RUNS; r++)); do
    open_kelmora "$SMALL/game.cfg"
    sleep 1
    idle_ks+=("$(status_kib "$PID" VmRSS)")
    stop_program "$PID"

    fresh_env
    launch "$WORK/bare.log" "$BARE" --dialog
    keys "$LWIN" Return
    open_in_dialog "$LPID" "$SMALL/game.cfg"
    wait_window 10 "$LPID" "^$BARE_IDLE_TITLE\$"
    sleep 1
    idle_bs+=("$(status_kib "$LPID" VmRSS)")
    hwm_bs+=("$(status_kib "$LPID" VmHWM)")
    stop_program "$LPID"
done
idle_k=$(median "${idle_ks[@]}")
idle_b=$(median "${idle_bs[@]}")
hwm_b=$(median "${hwm_bs[@]}")
row "memory" "Kelmora" "baseline" "ratio"
row "idle RSS, 53-byte file open" "$(mib "$idle_k")" "$(mib "$idle_b")" "$(ratio "$idle_k" "$idle_b")"
for size in "${SIZES[@]}"; do
    base=$((size * 1024 + hwm_b))
    row "peak RSS (VmHWM), $size MiB opened and saved" "$(mib "${peak_kib[$size]}")" \
        "$(mib "$base")" "$(ratio "${peak_kib[$size]}" "$base")"
done
echo "# memory baseline: the bare program's VmHWM after its dialog ($(mib "$hwm_b")) + the file size"
echo

# Idle wake-ups after a save's notice has gone, in a folder of many files.
BUSY=$WORK/busy
mkdir -p "$BUSY"
for ((n = 0; n < CHURN_FILES; n++)); do
    : >"$BUSY/other-$n.cfg"
done
make_filler_cfg "$BUSY/game.cfg" 0
open_kelmora "$BUSY/game.cfg"
save_kelmora "$BUSY/game.cfg"
sleep 3.5 # the notice shows for 3 s

# churn <folder> — every 100 ms makes a file in the folder and removes it
# half a period later, until it is ended.
churn() {
    while :; do
        : >"$1/churn.tmp"
        sleep 0.05
        rm -f "$1/churn.tmp"
        sleep 0.05
    done
}

# wakeups <focus: yes|no> <churn: yes|no> — prints the count (figures.py,
# from /proc). Not focused: the keyboard focus is on the root window.
ROOT_WINDOW=$(xwininfo -root -int | sed -n 's/.*Window id: \([0-9]*\).*/\1/p')
wakeups() {
    local churner=""
    if [[ $1 == yes ]]; then
        timeout 20 xdotool windowfocus --sync "$MAIN"
    else
        timeout 20 xdotool windowfocus --sync "$ROOT_WINDOW"
    fi
    if [[ $2 == yes ]]; then
        churn "$BUSY" &
        churner=$!
        echo "$churner" >>"$PIDFILE"
    fi
    sleep 1 # let the focus change settle
    python3 "$FIGURES" wakeups "$PID" "$IDLE_SECONDS"
    if [[ -n $churner ]]; then
        stop_program "$churner"
        rm -f "$BUSY/churn.tmp"
    fi
}
row "idle wake-ups over ${IDLE_SECONDS} s ($CHURN_FILES files)" "Kelmora" "baseline" ""
row "  focused, folder quiet" "$(wakeups yes no)" 0 ""
row "  not focused, folder quiet" "$(wakeups no no)" 0 ""
row "  focused, a file made+removed every 100 ms" "$(wakeups yes yes)" 0 ""
row "  not focused, same churn" "$(wakeups no yes)" 0 ""
row "  focused, folder quiet, once more" "$(wakeups yes no)" 0 ""
process_running "$PID" || echo "bench: the program ended during the idle measurement" >&2
stop_program "$PID"
