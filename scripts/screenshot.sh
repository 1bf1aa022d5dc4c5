#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Takes the README screenshot: starts the built program on a private Xvfb
# server, goes through its start-up (caution, open dialog) with a sample
# settings file, and captures the main window.
#
#   bash scripts/screenshot.sh [output.png]   (default docs/screenshot.png)
#   bash scripts/screenshot.sh --dialog [output.png]
#                                          the open dialog instead, on a home with
#                                          a Wine prefix and Steam games in two
#                                          libraries
#                                          (default docs/open-dialog.png)
#
# The program is $KELMORA, by default build/editor/kelmora; nothing is built.
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xdotool.sh"
# Beside a Kelmora the user runs, which would stop the program started here.
own_network_namespace "$0" "$@"

dialog=false
if [[ ${1:-} == --dialog ]]; then
    dialog=true
    shift
fi
arguments 0 1 "[--dialog] [output.png]" "$@"
if $dialog; then
    output=${1:-docs/open-dialog.png}
else
    output=${1:-docs/screenshot.png}
fi
program=${KELMORA:-build/editor/kelmora}
if [[ ! -x $program ]]; then
    echo "screenshot: no program at $program (build it, or set KELMORA)" >&2
    exit 1
fi
program=$(realpath -e -- "$program")
mkdir -p "$(dirname "$output")"
output=$(realpath -- "$output")

export LC_ALL=C.UTF-8
make_work shot

start_x
private_env "$WORK"

# The sample settings file (examples/sample.cfg), at a plausible place: the
# window shows the end of a long path.
sample=$HOME/Documents/Games/Settings/settings.cfg
mkdir -p "$(dirname "$sample")"
cp "$KELMORA_ROOT/examples/sample.cfg" "$sample"
# The caption carries the version written in project().
kelmora_titles "$(project_version)"

if $dialog; then
    # Where players' files usually are: a Wine prefix, and Steam games run
    # under Proton in two Steam libraries (the second one named in
    # libraryfolders.vdf), with their manifests, game folders and prefixes;
    # one prefix belongs to a game no manifest names any more.
    steam=$HOME/.local/share/Steam
    library2=$WORK/library2
    mkdir -p "$HOME/.wine/drive_c/Games"
    game() { # <library> <id> <name> <folder>
        mkdir -p "$1/steamapps/compatdata/$2/pfx/drive_c/users/steamuser/Documents" \
            "$1/steamapps/common/$4"
        printf '"AppState"\n{\n\t"appid"\t\t"%s"\n\t"name"\t\t"%s"\n\t"installdir"\t\t"%s"\n}\n' \
            "$2" "$3" "$4" >"$1/steamapps/appmanifest_$2.acf"
    }
    game "$steam" 1234560 "Ironvale Skirmish" "IronvaleSkirmish"
    game "$steam" 2001230 "Tidewatch Tactics" "Tidewatch Tactics"
    game "$library2" 2200010 "Bronze Dominion" "BronzeDominion"
    mkdir -p "$steam/steamapps/compatdata/3300450/pfx/drive_c"
    printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n\t"1"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n' \
        "$steam" "$library2" >"$steam/steamapps/libraryfolders.vdf"
    mkdir -p "$HOME/.steam"
    ln -s "$steam" "$HOME/.steam/steam"
fi

start_program "$program" "$WORK/kelmora.log"
pid=$PROGRAM_PID
if $dialog; then
    confirm_caution "$pid"
    wait_window "$WINDOW_SECONDS" "$pid" "$DIALOG_TITLE"
    main=$WIN
else
    open_at_start "$pid" "$sample"
    main=$MAIN
fi
# The window active, as a user sees it, captured once it has settled.
timeout 20 xdotool windowfocus --sync "$main"
capture_settled "$main" "$output"
echo "$output"
