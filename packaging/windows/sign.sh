#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Signs Windows programs in place (Authenticode, SHA-256) with osslsigncode,
# from the PKCS#12 file (certificate, its chain and key) named in the
# environment:
#   KELMORA_SIGN_PKCS12         the .p12/.pfx file
#   KELMORA_SIGN_PASSWORD       its password (may be empty)
#   KELMORA_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamping server (optional;
#                               without one the signature is valid only as
#                               long as the certificate is)
#   KELMORA_SIGN_URL            the home page the signature names (optional)
# The password reaches osslsigncode through a file only its owner can read,
# never on a command line, where every user could see it in the process list.
# The release calls this for kelmora.exe before packing it and for the
# installer afterwards (packaging/windows/CMakeLists.txt).
#
#   bash packaging/windows/sign.sh <program.exe>...
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 '' "<program.exe>..." "$@"
if [[ -z ${KELMORA_SIGN_PKCS12:-} ]]; then
    echo "$0: KELMORA_SIGN_PKCS12 names no certificate" >&2
    exit 2
fi
PKCS12=$(realpath -e -- "$KELMORA_SIGN_PKCS12")
make_work sign
# mktemp makes the folder for its owner alone; printf is the shell's own, so
# the password is in no process's arguments.
printf '%s' "${KELMORA_SIGN_PASSWORD:-}" >"$WORK/password"
options=(-h sha256 -n Kelmora)
if [[ -n ${KELMORA_SIGN_URL:-} ]]; then
    options+=(-i "$KELMORA_SIGN_URL")
fi
if [[ -n ${KELMORA_SIGN_TIMESTAMP_URL:-} ]]; then
    options+=(-ts "$KELMORA_SIGN_TIMESTAMP_URL")
fi

for program in "$@"; do
    osslsigncode sign -pkcs12 "$PKCS12" -readpass "$WORK/password" "${options[@]}" \
        -in "$program" -out "$WORK/signed" >"$WORK/log" 2>&1 ||
        { cat "$WORK/log" >&2; echo "FAIL: could not sign $program" >&2; exit 1; }
    # In place, keeping the file's mode.
    cat "$WORK/signed" >"$program"
    echo "signed: $program"
done
