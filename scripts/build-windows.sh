#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Makes everything Windows into build-windows/ with the windows workflow
# preset: kelmora.exe, its suites and the end-to-end run under Wine, and the
# release (kelmora-<version>-windows-x64.zip and the installer), made and
# checked by the release tests (packaging/windows/tests.cmake). What only a
# script can do comes first: the packages it needs (install-deps.sh
# --windows), and the static Qt for Windows, built when its cache is missing
# (build-windows-qt.sh: 35 to 45 minutes on two cores; afterwards nothing).
#
#   bash scripts/build-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source-path=SCRIPTDIR
source scripts/lib.sh
arguments 0 0 "" "$@"

bash scripts/install-deps.sh --windows
KELMORA_QT_WINDOWS=$(bash scripts/build-windows-qt.sh | tail -n 1)
export KELMORA_QT_WINDOWS
echo "# static Qt for Windows: $KELMORA_QT_WINDOWS"
cmake --workflow --preset windows
