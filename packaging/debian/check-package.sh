#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks a built Debian package against its build folder, without installing
# anything on the system:
# - it holds exactly the files `cmake --install --prefix /usr --strip` puts
#   there, with the same contents;
# - its files are dated by the newest changelog entry;
# - its desktop entry starts /usr/bin/kelmora;
# - its control fields: name, version, section, maintainer, and dependencies
#   that name both the Qt libraries (found by dpkg-shlibdeps) and Qt's
#   translations;
# - the unpacked tree passes `appstreamcli validate-tree` (metainfo, desktop
#   file and icons together).
#
#   bash packaging/debian/check-package.sh <build folder> <package> <version> <app id> <epoch>
#
# <epoch> is the date of the newest changelog entry as CMake read it, in
# seconds since 1970.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 5 5 "<build folder> <package> <version> <app id> <epoch>" "$@"
BUILD=$(realpath -e -- "$1")
DEB=$(realpath -e -- "$2")
VERSION=$3
APP_ID=$4
EPOCH=$5
CMAKE=${CMAKE:-cmake}

make_work deb
FAIL_LATER=true

dpkg-deb -x "$DEB" "$WORK/package"
# Into the package's own prefix, so that paths written at install time (the
# desktop entry's) agree.
DESTDIR=$WORK/install "$CMAKE" --install "$BUILD" --prefix /usr --strip >/dev/null
# Same files, same bytes.
diff -r "$WORK/install" "$WORK/package" || fail "the package and the install rules differ"
echo "# files in $(basename "$DEB"):"
(cd "$WORK/package" && find . -type f | sort | sed 's/^\./#   /')

# Every file is dated by the newest changelog entry (or by SOURCE_DATE_EPOCH
# when that was set for the build).
stamp=${SOURCE_DATE_EPOCH:-$EPOCH}
others=$(cd "$WORK/package" && find . -mindepth 1 -printf '%T@ %P\n' | awk -v t="$stamp" '$1 + 0 != t')
[[ -z $others ]] || fail "files not dated $(date -u -d "@$stamp") (SOURCE_DATE_EPOCH $stamp):
$others"

# The menu entry starts the packaged program.
desktop=$WORK/package/usr/share/applications/$APP_ID.desktop
for key in Exec TryExec; do
    value=$(sed -n "s/^$key=//p" "$desktop")
    [[ $value == /usr/bin/kelmora ]] || fail "the desktop entry's $key is $value, not /usr/bin/kelmora"
done

field() { dpkg-deb -f "$DEB" "$1"; }
[[ $(field Package) == kelmora ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$VERSION" ]] || fail "Version: $(field Version), expected $VERSION"
[[ $(field Section) == utils ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *'<'*@*'>' ]] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
echo "# Depends: $depends"
for needed in qt6-translations-l10n libqt6widgets6 libqt6gui6 libc6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed"
done

appstreamcli validate-tree --no-net "$WORK/package" || fail "appstreamcli validate-tree"
exit $STATUS
