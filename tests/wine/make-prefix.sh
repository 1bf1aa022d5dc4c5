#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Makes a fresh Wine prefix at $WINEPREFIX for the Windows suites, and waits
# until Wine has finished writing it.
#
#   bash tests/wine/make-prefix.sh path/to/wine64
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 1 "path/to/wine64" "$@"
: "${WINEPREFIX:?}"
wine=$1
rm -rf "$WINEPREFIX"
"$wine" wineboot --init
wineserver -w
echo "ok: Wine prefix at $WINEPREFIX"
