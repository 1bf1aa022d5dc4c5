#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The release's signing step, with a throwaway certificate: makes a CA and a
# code-signing certificate issued by it (openssl), packs the release again into
# <folder> with them given as a maintainer gives a real one (KELMORA_SIGN_PKCS12,
# KELMORA_SIGN_PASSWORD), and verifies with osslsigncode, against that CA, the
# signatures of the zip's kelmora.exe and of the installer. The release made
# without a certificate (the unsigned zip) must carry no signature at all.
# No time-stamping server: the machine has no network.
#
#   bash packaging/windows/check-signing.sh <CPackConfig.cmake> <unsigned zip> <folder>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 3 3 "<CPackConfig.cmake> <unsigned zip> <folder>" "$@"
CONFIG=$(realpath -e -- "$1")
UNSIGNED=$(realpath -e -- "$2")
OUT=$(realpath -m -- "$3")
require_tools openssl osslsigncode unzip
make_work signing

unzip -q "$UNSIGNED" kelmora.exe -d "$WORK/unsigned"
if osslsigncode extract-signature -in "$WORK/unsigned/kelmora.exe" -out "$WORK/none" >/dev/null 2>&1; then
    fail "the release made without a certificate has a signed kelmora.exe"
fi
echo "ok: without a certificate kelmora.exe is not signed"

cd "$WORK"
cat >signer.cnf <<'EOF'
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=Kelmora throwaway CA" -addext "basicConstraints=critical,CA:true" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
    -subj "/CN=The Kelmora developers (test)" 2>/dev/null
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile signer.cnf -extensions signer -out signer.pem 2>/dev/null
# A password with spaces and quotes, as a real one may have.
password="throw 'away' \"pass\" $$"
export KELMORA_SIGN_PASSWORD=$password
openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
    -passout env:KELMORA_SIGN_PASSWORD
export KELMORA_SIGN_PKCS12=$WORK/signer.p12
echo "ok: a throwaway CA and a code-signing certificate"

rm -rf "$OUT"
cpack --config "$CONFIG" -B "$OUT" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; fail "cpack failed with a certificate"; }
grep -E '^signed: ' "$WORK/cpack.log" || true
zip=$(find "$OUT" -maxdepth 1 -name 'kelmora-*-windows-x64.zip')
installer=$(find "$OUT" -maxdepth 1 -name 'kelmora-*-windows-x64.exe')
[[ -f $zip && -f $installer ]] || fail "cpack made no zip and installer in $OUT"
unzip -q "$zip" kelmora.exe -d "$WORK/signed"

FAIL_LATER=true
for program in "$WORK/signed/kelmora.exe" "$installer"; do
    if osslsigncode verify -CAfile "$WORK/ca.pem" -in "$program" >"$WORK/verify.log" 2>&1; then
        grep -q 'Signature verification: ok' "$WORK/verify.log" ||
            fail "$(basename "$program"): osslsigncode says no verification"
        grep -q 'The Kelmora developers (test)' "$WORK/verify.log" ||
            fail "$(basename "$program"): not signed by the throwaway certificate"
        echo "ok: $(basename "$program") is signed and verifies against the CA"
    else
        cat "$WORK/verify.log" >&2
        fail "$(basename "$program") does not verify against the throwaway CA"
    fi
done
exit "$STATUS"
