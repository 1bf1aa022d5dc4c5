#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Installs a build into a made-up prefix, as `cmake --install <build> --prefix
# ~/.local` does, and checks that the installed desktop entry starts the
# installed program: Exec and TryExec name it by its full path, it is there
# and executable, and desktop-file-validate accepts the entry.
#
#   bash packaging/linux/check-install-prefix.sh <build folder> <app id>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 2 2 "<build folder> <app id>" "$@"
BUILD=$(realpath -e -- "$1")
APP_ID=$2
CMAKE=${CMAKE:-cmake}
make_work prefix
prefix=$WORK/home/.local
FAIL_LATER=true

"$CMAKE" --install "$BUILD" --prefix "$prefix" --strip >/dev/null
desktop=$prefix/share/applications/$APP_ID.desktop
[[ -f $desktop ]] || { echo "FAIL: nothing installed at $desktop" >&2; exit 1; }
program=$prefix/bin/kelmora
[[ -x $program ]] || fail "no program at $program"
for key in Exec TryExec; do
    value=$(sed -n "s/^$key=//p" "$desktop")
    echo "# $key=${value/#"$WORK"/<prefix>}"
    [[ $value == "$program" ]] || fail "$key is $value, not the installed $program"
done
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects the installed entry"
[[ -z $out ]] || fail "desktop-file-validate: $out"
exit $STATUS
