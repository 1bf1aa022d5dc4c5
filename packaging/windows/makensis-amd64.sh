#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# makensis for CPack, making a 64-bit installer: CPack's script names no
# target, and NSIS's default (x86) installer does not run on 64-bit-only
# Windows installations such as a plain wine64 prefix.
case "$*" in
*.nsi*) exec makensis -XTarget\ amd64-unicode "$@" ;;
*) exec makensis "$@" ;;
esac
