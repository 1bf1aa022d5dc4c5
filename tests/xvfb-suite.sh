#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Runs a Qt Test suite on a private Xvfb server through Qt's xcb platform,
# with the platform theme given, as on a desktop that brings its own dialogs.
#
#   bash tests/xvfb-suite.sh <theme> <theme plugin file> <suite> [arguments...]
#
# Exits with 77 (skipped) when Xvfb or the theme's plugin is missing: without
# the plugin Qt would quietly run without the theme.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/e2e/xdotool.sh"

arguments 3 "" "<theme> <theme plugin file> <suite> [arguments...]" "$@"
theme=$1 plugin=$2
shift 2
require_tools Xvfb
if [[ ! -e $plugin ]]; then
    echo "skipped: no platform theme plugin $plugin" >&2
    exit "$SKIPPED"
fi
make_work xvfb
start_x
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=$theme
"$@"
