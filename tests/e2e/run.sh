#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# The end-to-end runs of a program on one display (x11, weston, kwin or
# mutter), for the runs that are given a program to test rather than the
# build's: the package's, the portable folder's, the Debian 13 system's. The
# pytest package beside this script (conftest.py) does the work; nothing is
# written into the sources.
#
#   bash tests/e2e/run.sh <display> path/to/kelmora <version> [pytest option...]
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$HERE/../../scripts/lib.sh"
arguments 3 "" "display path/to/kelmora version [pytest option...]" "$@"
display=$1 program=$2 version=$3
shift 3
# The system's Python, which has Debian's pytest and AT-SPI bindings.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
PYTHONDONTWRITEBYTECODE=1 exec "$python" -m pytest "$HERE" --kelmora="$program" \
    --kelmora-version="$version" --display="$display" "$@"
