#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# The Windows figures of the benchmark: kelmora.exe under Wine, on a private
# Xvfb server without a window manager, against baselines built with the same
# static Qt and compiler, also under Wine.
#
#   bash bench/wine.sh [--quick] --version=<version> wine kelmora.exe kelmora-bench-bare.exe kelmora-bench-rawio.exe kelmora-bench-xprobe
#
# Normally started by `cmake --build build-windows --target bench` (or
# bench-quick) in a Windows build configured with -DKELMORA_BENCH=ON. The probe
# is the Linux one of bench/run.sh, built for the build machine, which sees
# Wine's windows on the X server and the file's opens and closes. Measures,
# alternating run by run with the baselines, in a fresh prefix whose
# wineserver stays up for the whole run:
#   - start-up: exec of wine -> the first message box mapped, against a bare
#     Qt program built with the same Qt that shows one message box;
#   - open of a 256 MiB file: Return in the system's (Wine's) open dialog ->
#     main window mapped, against CreateFile + ReadFile of the whole file +
#     CloseHandle; save: 保存 pressed -> the file closed after writing,
#     against CreateFile + WriteFile + FlushFileBuffers + CloseHandle (the
#     program flushes too), and without the flush.
# As in bench/run.sh every file is read once right before each timed open,
# and every timed save starts after sync.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../scripts/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$HERE/../tests/e2e/xdotool.sh"

QUICK=0
while [[ ${1:-} == --* ]]; do
    case $1 in
    --quick) QUICK=1 ;;
    --version=*) VERSION=${1#--version=} ;;
    *) break ;;
    esac
    shift
done
usage="[--quick] --version=<version> wine kelmora.exe kelmora-bench-bare.exe kelmora-bench-rawio.exe kelmora-bench-xprobe"
arguments 5 5 "$usage" "$@"
# --version=<version> is needed too: without it, the usage.
[[ -n ${VERSION:-} ]] || arguments 1 0 "$usage"
WINE=$1
KELMORA=$(realpath -e -- "$2")
BARE=$(realpath -e -- "$3")
RAWIO=$(realpath -e -- "$4")
XPROBE=$(realpath -e -- "$5")
# shellcheck source-path=SCRIPTDIR
source "$HERE/lib.sh"
kelmora_titles "$VERSION"
require_tools "$WINE" wineserver Xvfb xdotool python3 awk sync

if ((QUICK)); then
    STARTS=4
    SIZE=16
    RUNS=1
else
    STARTS=21
    SIZE=256
    RUNS=3
fi

export LC_ALL=C.UTF-8
make_work bench-wine
PIDFILE=$WORK/pids
wine_env "$WORK/prefix"

free_mib=$(df -Pm "$WORK" | awk 'NR == 2 {print $4}')
if ((free_mib < SIZE + 512)); then
    echo "bench: $WORK has $free_mib MiB free, the file needs $SIZE MiB and room to spare" >&2
    exit 1
fi

start_x
"$WINE" wineboot --init >"$WORK/wineboot.log" 2>&1
wineserver -w
wineserver -p # stays up between the programs' runs

# Every program starts under Wine, and Wine's first start in a run is slow.
LAUNCHER=$WINE
LAUNCH_SECONDS=60
OPEN_SECONDS=300

# The raw baseline under Wine, on the file's Windows path.
raw_io() {
    "$WINE" "$RAWIO" "$1" "$(windows_path "$2")" | tr -d '\r'
}

# Ends the program, and waits until its windows are gone with it.
no_program_window() {
    ! window_titled "^(Kelmora|${MAIN_NAME//./\\.})\$" >/dev/null
}
stop_program() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    wait_for 10 no_program_window
}

echo "# Kelmora benchmark under Wine$( ((QUICK)) && echo " (quick)"), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "# machine: $(machine)"
echo "# $("$WINE" --version 2>/dev/null), Xvfb ${DISPLAY}, no window manager; files in $WORK"
echo "# Ratios: throughput = baseline time / Kelmora time (1 or more: as fast as the"
echo "# baseline); start-up = Kelmora / baseline."
echo

# Start-up.
startup_medians "$STARTS"
row "figure, under Wine" "Kelmora" "baseline" "ratio"
row "start-up, exec -> first box (median of $STARTS)" "$(ms "$START_K")" "$(ms "$START_B")" \
    "$(ratio "$START_K" "$START_B")"
echo

# Open and save, alternating with the raw program run by run.
file=$WORK/size-$SIZE.cfg
make_filler_cfg "$file" "$SIZE"
opens=() open_ios=() reads=() saves=() save_ios=() writes=() writes_flushed=()
for ((r = 0; r < RUNS; r++)); do
    open_save_run "$file" stop
done
row "throughput under Wine (median of $RUNS)" "Kelmora" "raw baseline" "ratio"
throughput_rows "$SIZE" flush WriteFile flushed
