#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks the program in a built Debian package the way a distribution does:
# - `hardening-check` (devscripts) finds every protection Debian builds with:
#   PIE, stack protector, fortified functions, read-only relocations and
#   immediate binding, stack clash and control flow protection; any "no"
#   fails (its stack clash test may say "unknown" when the program has no
#   large stack frame, which is no fault);
# - the program carries no RUNPATH or RPATH and no .comment section.
#
#   bash packaging/check-hardening.sh path/to/kelmora_<version>_<arch>.deb
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 path/to/kelmora.deb" >&2
    exit 2
fi
DEB=$(realpath -e -- "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelmora-hardening.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

dpkg-deb -x "$DEB" "$WORK"
program=$WORK/usr/bin/kelmora
[[ -f $program ]] || { echo "FAIL: the package holds no usr/bin/kelmora" >&2; exit 1; }

report=$(hardening-check "$program" 2>&1 || true)
report=${report//"$WORK"/}
echo "$report"
lines=$(grep -c ': ' <<<"$report" || true)
((lines >= 7)) || fail "hardening-check gave $lines findings, expected 7"
if grep -E ': no\b' <<<"$report" >/dev/null; then
    fail "hardening-check finds a protection missing"
fi

dynamic=$(readelf --dynamic --wide "$program")
if grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then
    fail "the program carries a library search path"
fi
if readelf --section-headers --wide "$program" | grep -F ' .comment '; then
    fail "the program keeps its .comment section"
fi
exit $status
