#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks a folder of release files (release-files.sh makes it): its SHA256SUMS
# lists every file in the folder, each once, with its right sum, and nothing
# else; and it lists every release file named on the command line.
#
#   bash packaging/check-release-files.sh <folder> [<release file name>...]
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
arguments 1 "" "<folder> [<release file name>...]" "$@"
FOLDER=$(realpath -e -- "$1")
shift
FAIL_LATER=true
cd "$FOLDER"

[[ -f SHA256SUMS ]] || { fail "no SHA256SUMS in $FOLDER"; exit 1; }
# --strict: a line that is not "<sum>  <name>" fails too.
sha256sum --check --strict --quiet SHA256SUMS || fail "SHA256SUMS does not match the files"
listed=$(sed -E 's/^[0-9a-f]{64} [ *]//' SHA256SUMS | sort)
[[ -z $(uniq -d <<<"$listed") ]] || fail "SHA256SUMS lists twice: $(uniq -d <<<"$listed" | tr '\n' ' ')"
while IFS= read -r -d '' entry; do
    name=${entry#./}
    [[ $name == SHA256SUMS ]] && continue
    [[ -f $name ]] || fail "$name is not a file"
    grep -qxF -- "$name" <<<"$listed" || fail "SHA256SUMS does not list $name"
done < <(find . -mindepth 1 -maxdepth 1 -print0)
for name in "$@"; do
    grep -qxF -- "$name" <<<"$listed" || fail "SHA256SUMS does not list the release file $name"
done
((STATUS != 0)) || echo "ok: SHA256SUMS lists and matches the $(wc -l <<<"$listed") files in $FOLDER"
exit $STATUS
