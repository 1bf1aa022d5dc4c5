#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks the program in a built Debian package the way a distribution does:
# - `hardening-check` (devscripts) finds every protection Debian builds with:
#   PIE, stack protector, fortified functions, read-only relocations and
#   immediate binding, stack clash and control flow protection; any "no"
#   fails (its stack clash test may say "unknown" when the program has no
#   large stack frame, which is no fault). One "no" is beyond the program:
#   hardening-check wants control flow protection marked in the program's
#   notes, and the linker marks it only if every object linked in is, the C
#   library's start files (crti.o) included; where those are not (Debian 12),
#   no program can be, and the check looks instead for the marks
#   -fcf-protection leaves in the code itself (endbr64 at function entries);
#   newer hardening-check versions also look for branch protection, which is
#   an ARM feature (-mbranch-protection, pointer authentication and BTI):
#   "no" there counts only on arm64, where the compiler has it;
# - the program carries no RUNPATH or RPATH and no .comment section.
#
#   bash packaging/debian/check-hardening.sh path/to/kelmora_<version>_<arch>.deb
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 1 "path/to/kelmora.deb" "$@"
DEB=$(realpath -e -- "$1")
make_work hardening
FAIL_LATER=true

dpkg-deb -x "$DEB" "$WORK"
program=$WORK/usr/bin/kelmora
[[ -f $program ]] || { echo "FAIL: the package holds no usr/bin/kelmora" >&2; exit 1; }

report=$(hardening-check "$program" 2>&1 || true)
report=${report//"$WORK"/}
echo "$report"
lines=$(grep -c ': ' <<<"$report" || true)
((lines >= 7)) || fail "hardening-check gave $lines findings, expected 7"
cfi=' Control flow integrity: no'
missing=$(grep -E ': no\b' <<<"$report" || true)
if [[ $missing == *"$cfi"* ]]; then
    crti=$(${CXX:-c++} -print-file-name=crti.o)
    if [[ ! -f $crti ]] || grep -q 'x86 feature: IBT, SHSTK' <<<"$(readelf --notes "$crti")"; then
        fail "no control flow protection, though the C library's $crti has it"
    else
        echo "# control flow protection: not in the notes, as $crti has none"
        branch_targets=$(objdump --disassemble --no-show-raw-insn "$program" | grep -c $'\tendbr64' || true)
        echo "# functions entered with endbr64: $branch_targets"
        ((branch_targets >= 100)) || fail "the program was not compiled with -fcf-protection"
    fi
    missing=$(grep -vF "$cfi" <<<"$missing" || true)
fi
branch=' Branch Protection: no'
if [[ $missing == *"$branch"* && $(dpkg --print-architecture) != arm64 ]]; then
    echo "# branch protection: an ARM feature, not looked for on $(dpkg --print-architecture)"
    missing=$(grep -vF "$branch" <<<"$missing" || true)
fi
[[ -z $missing ]] || fail "hardening-check finds protections missing:
$missing"

dynamic=$(readelf --dynamic --wide "$program")
if grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then
    fail "the program carries a library search path"
fi
if readelf --section-headers --wide "$program" | grep -F ' .comment '; then
    fail "the program keeps its .comment section"
fi
exit $STATUS
