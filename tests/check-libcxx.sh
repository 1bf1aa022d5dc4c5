#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# In a build with -stdlib=libc++: the codec runner really links libc++, and
# (libc++ 14 has no std::from_chars for doubles) reads numbers through the
# classic-locale stream.
#
#   bash tests/check-libcxx.sh path/to/codec_check seeds-folder
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
arguments 2 2 "path/to/codec_check seeds-folder" "$@"
libs=$(ldd "$1")
if ! grep -q 'libc++\.so' <<<"$libs"; then
    echo "$1 does not link libc++:" >&2
    echo "$libs" >&2
    exit 1
fi
reader=$("$1" "$2")
reader=${reader%%$'\n'*}
if [[ $reader != *"classic-locale stream" ]]; then
    echo "$1 does not read doubles through the stream: $reader" >&2
    exit 1
fi
echo "ok: libc++, $reader"
