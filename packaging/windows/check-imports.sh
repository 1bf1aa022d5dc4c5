#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The kelmora.exe of the Windows zip needs no DLL beside it: every DLL it
# imports is one that Windows itself brings.
#
#   bash packaging/windows/check-imports.sh <mingw objdump> path/to/kelmora-<version>-windows-x64.zip
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 2 2 "<objdump> path/to/kelmora.zip" "$@"
OBJDUMP=$1
ZIP=$(realpath -e -- "$2")
make_work imports

unzip -q "$ZIP" kelmora.exe -d "$WORK"
dlls=$("$OBJDUMP" -p "$WORK/kelmora.exe" | sed -n 's/^\s*DLL Name: //p')
echo "# kelmora.exe imports: $(tr '\n' ' ' <<<"$dlls")"
((${#dlls} > 0)) || fail "objdump finds no imported DLL at all"
others=$(grep -Eiv '^(api-ms-win-[a-z0-9-]+|advapi32|authz|comdlg32|d3d11|d3d9|dwmapi|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32)\.dll$' <<<"$dlls" || true)
[[ -z $others ]] || fail "kelmora.exe needs DLLs that Windows does not bring: $others"
echo "ok: kelmora.exe imports only DLLs of Windows"
