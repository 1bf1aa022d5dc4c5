#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# makensis for CPack, making a 64-bit installer: CPack's script names no
# target, and NSIS's default (x86) installer does not run on 64-bit-only
# Windows installations such as a plain wine64 prefix.
# The installer keeps each file's modification time, which it sets on install:
# every file CPack staged beside the script is dated SOURCE_DATE_EPOCH first
# (cpack sets it from the changelog), so that the installer is the same
# whichever day and folder it was built in.
case "$*" in
*.nsi*)
    for arg in "$@"; do
        case "$arg" in
        *.nsi)
            if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
                find "$(dirname "$arg")" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
            fi
            ;;
        esac
    done
    exec makensis -XTarget\ amd64-unicode "$@"
    ;;
*) exec makensis "$@" ;;
esac
