#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Takes the README's pictures as a player meets the program: the portable
# folder, unpacked into ~/Games/kelmora-<version> of a private home
# (/home/player) and started from there (so the open dialog opens in that folder), on a private
# Xvfb server with the system's locale C.UTF-8 (a Chinese player on an English
# system), through its start-up (caution, open dialog) with a sample settings
# file; then the main window is captured.
#
#   bash scripts/screenshot.sh [output.png]   (default docs/screenshot.png)
#   bash scripts/screenshot.sh --dialog [output.png]
#                                          the open dialog instead, on a home with
#                                          a Wine prefix and Steam games in two
#                                          libraries
#                                          (default docs/open-dialog.png)
#
# The folder comes from $KELMORA_TARBALL, by default the portable folder's
# tarball of the default build, build/portable/kelmora-<version>-linux-x86_64.tar.gz,
# which `ctest --test-dir build -R portable_build` makes; nothing is built here.
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xdotool.sh"
# Beside a Kelmora the user runs, which would stop the program started here.
own_network_namespace "$0" "$@"
# The player's home at a player's path, /home/player, on a tmpfs of a mount
# namespace of this run's own: the pictures show that path, and the machine's
# /home is neither seen nor touched.
if [[ -z ${KELMORA_SHOT_MOUNTS:-} ]]; then
    for way in "--mount" "--user --map-root-user --mount"; do
        # shellcheck disable=SC2086  # the options, word by word
        if unshare $way true 2>/dev/null; then
            KELMORA_SHOT_MOUNTS=1 exec unshare $way -- bash "$0" "$@"
        fi
    done
    echo "screenshot: no mount namespace of its own can be made here (it needs root or" \
        "unprivileged user namespaces)" >&2
    exit 1
fi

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
version=$(project_version)
tarball=${KELMORA_TARBALL:-$KELMORA_ROOT/build/portable/kelmora-$version-linux-x86_64.tar.gz}
if [[ ! -f $tarball ]]; then
    echo "screenshot: no portable folder at $tarball (ctest --test-dir build -R portable_build, or set KELMORA_TARBALL)" >&2
    exit 1
fi
tarball=$(realpath -e -- "$tarball")
mkdir -p "$(dirname "$output")"
output=$(realpath -- "$output")

export LC_ALL=C.UTF-8
make_work shot

start_x
private_env "$WORK"
mount -t tmpfs -o mode=755 kelmora-home /home
mkdir -m 700 /home/player
export HOME=/home/player XDG_CONFIG_HOME=/home/player/.config XDG_CACHE_HOME=/home/player/.cache \
    XDG_DATA_HOME=/home/player/.local/share

# Where a player keeps the unpacked program.
folder=$HOME/Games/kelmora-$version
mkdir -p "$folder"
tar -xzf "$tarball" -C "$folder" --strip-components=1
program=$folder/kelmora
[[ -x $program ]] || { echo "screenshot: no kelmora in $tarball" >&2; exit 1; }

# The sample settings file (examples/sample.cfg), at a plausible place: the
# window shows the end of a long path.
sample=$HOME/Documents/Games/Settings/settings.cfg
mkdir -p "$(dirname "$sample")"
cp "$KELMORA_ROOT/examples/sample.cfg" "$sample"
# The caption carries the version written in project().
kelmora_titles "$version"

if $dialog; then
    # Where players' files usually are: a Wine prefix, and Steam games run
    # under Proton in two Steam libraries (the second one named in
    # libraryfolders.vdf), with their manifests, game folders and prefixes;
    # one prefix belongs to a game no manifest names any more.
    steam=$HOME/.local/share/Steam
    library2=$HOME/SteamLibrary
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
