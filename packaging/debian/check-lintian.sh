#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Runs lintian on the package with every tag shown, down to the pedantic and
# experimental ones, and fails on any tag but the allowed ones. An allowance
# names the tag and what lintian says after it, exactly (so a new finding of
# the same tag still fails); a release of lintian that does not report it is
# fine.
#
#   bash packaging/debian/check-lintian.sh path/to/kelmora.deb [--suppress tag]... ["tag words"]...
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 '' "path/to/kelmora.deb [--suppress tag]... [\"tag words\"]..." "$@"
DEB=$(realpath -e -- "$1")
shift
suppressed=()
allowed=()
while (($#)); do
    if [[ $1 == --suppress ]]; then
        suppressed+=("$2")
        shift 2
    else
        allowed+=("$1")
        shift
    fi
done
options=(--display-info --pedantic --display-experimental)
((${#suppressed[@]})) && options+=(--suppress-tags "$(IFS=,; echo "${suppressed[*]}")")

rc=0
out=$(lintian "${options[@]}" "$DEB" 2>&1) || rc=$?
echo "$out"
# 0: no error tags; 2: error tags (which are reported below like any other).
((rc == 0 || rc == 2)) || { echo "FAIL: lintian ended with status $rc" >&2; exit 1; }
status=0
while IFS= read -r line; do
    # "I: kelmora: tag words [file]", the package name possibly with its kind
    what=${line#?: *: }
    what=${what% \[*\]}
    for allowance in "${allowed[@]}"; do
        if [[ $what == "$allowance" ]]; then
            echo "# allowed: $what"
            continue 2
        fi
    done
    echo "FAIL: $line" >&2
    status=1
done < <(grep -E '^[EWIPXC]: ' <<<"$out" || true)
exit $status
