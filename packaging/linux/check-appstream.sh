#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Validates AppStream metadata with every remark shown (--pedantic) and fails
# on any remark but the named ones: the validator's verdict alone passes
# files with remarks of the lower levels.
#
#   bash packaging/linux/check-appstream.sh <metainfo file> ["tag [detail]" ...]
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 '' "<metainfo file> [allowed tag ...]" "$@"
file=$1
shift
rc=0
report=$(appstreamcli validate --pedantic --no-net "$file" 2>&1) || rc=$?
echo "$report"
status=0
# Each remark is one line "<level>: <component>:<line>: <tag> <detail>"; an
# allowed remark is a tag, or a tag and the start of its detail.
while read -r level _ remark; do
    [[ $level =~ ^[EWIP]:$ ]] || continue
    allowed=false
    for a in "$@"; do
        [[ "$remark " == "$a "* ]] && allowed=true
    done
    $allowed || { echo "FAIL: remark \"$remark\" is not one of the allowed: $*" >&2; status=1; }
done <<<"$report"
# Errors fail even when allowed; a crash or an unreadable file fails too.
((rc == 0)) || { echo "FAIL: appstreamcli validate ended with status $rc" >&2; status=1; }
exit $status
