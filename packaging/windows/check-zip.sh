#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The Windows zip holds kelmora.exe and its papers (LICENSE.txt, NOTICE.txt,
# OFL.txt, README.txt) at its top, the license texts of what kelmora.exe is
# made of in licenses/, and nothing else.
#
#   bash packaging/windows/check-zip.sh path/to/kelmora-<version>-windows-x64.zip
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 1 "path/to/kelmora.zip" "$@"
ZIP=$(realpath -e -- "$1")

unzip -l "$ZIP"
names=$(unzip -Z1 "$ZIP")
listed=$(grep -v '^licenses/' <<<"$names" | sort | tr '\n' ' ')
[[ $listed == "LICENSE.txt NOTICE.txt OFL.txt README.txt kelmora.exe " ]] || fail "the zip holds: $listed"
grep -qx 'licenses/THIRD-PARTY.txt' <<<"$names" || fail "the zip has no licenses/THIRD-PARTY.txt"
echo "ok: the zip holds kelmora.exe and its papers"
