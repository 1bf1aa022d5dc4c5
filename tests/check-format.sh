#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Checks files against .clang-format:  check-format.sh CLANG_FORMAT FILE...
# The style was written for clang-format 14; with another major version the
# check is skipped (exit 77) rather than failed, as other versions format some
# constructs differently.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
arguments 2 "" "CLANG_FORMAT FILE..." "$@"
clang_format=$1
shift
version=$("$clang_format" --version)
major=$(sed -nE 's/.*version ([0-9]+)\..*/\1/p' <<<"$version" | head -n1)
if [[ $major != 14 ]]; then
    echo "skipped: needs clang-format 14, found: $version"
    exit 77
fi
exec "$clang_format" --dry-run -Werror "$@"
