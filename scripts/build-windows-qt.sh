#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Builds the static Qt for 64-bit Windows that kelmora.exe links, from Debian's
# own source package of the Qt the machine has (qt6-base), with Debian's
# mingw-w64 (POSIX threads) and the machine's Qt as host tools. Only what
# Kelmora uses is configured, hardened as Kelmora's own code is (stack
# protector, fortified calls). The result is a prefix in a cache folder outside
# the work tree, named after what it was built from (Qt version, configure
# options, compiler flags, compiler, toolchain file); when that prefix is
# complete this script does nothing. It prints the prefix on its last line.
#
# Beside the libraries the prefix keeps, in share/kelmora/build-facts/, the raw
# facts of its build that the release's license papers are made from: the
# Debian source package it was built from, the build's dependency records
# (which files each of Qt's targets compiled) and the folders they name. The
# release tools make Qt's records from them when a build needs them
# (packaging/tools/qt_records.py), keyed on the code that makes them, so that
# changing that code never means building Qt again.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
arguments 0 0 "" "$@"

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
# Kept out of the prefix's name: only its content matters.
options=(-static -static-runtime -release -opensource -confirm-license
         -xplatform win32-g++ -qt-host-path /usr
         -nomake examples -nomake tests
         -no-opengl -no-dbus -no-icu -no-direct2d -no-feature-directwrite3
         -no-feature-tabletevent -no-feature-sql -no-feature-network
         -no-feature-printsupport -no-feature-xml -no-feature-concurrent
         -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz
         -qt-doubleconversion -no-feature-imageformat_bmp -no-feature-imageformat_ppm
         -no-feature-imageformat_xbm -no-feature-sessionmanager)
# Stack protector and fortified calls, with libssp from mingw-w64's GCC (its
# link is added by the compiler driver when these flags reach the link).
hardening='-fstack-protector-strong -D_FORTIFY_SOURCE=2'
# The toolchain file counts without its comments.
key=$( { echo "$qt_version"; echo "$compiler"; printf '%s\n' "${options[@]}" "$hardening";
         grep -v '^#' "$KELMORA_ROOT/cmake/mingw-w64-x86_64.cmake"; } | sha256sum | cut -c1-12)
cache=$KELMORA_CACHE
prefix=$cache/qt-${qt_version%%+*}-mingw64-static-$key

if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$cache/qt-build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/src"

# Debian's source package, from the archive and suite the machine's apt
# already uses, through a sources list of our own (the system's stays as it is).
list=$work/apt/sources.list
grep -h -E '^(URIs|Suites):' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n2 |
    paste -sd' ' | awk '{print "deb-src " $2 " " $4 " main"}' > "$list"
if [[ ! -s $list ]]; then
    grep -m1 -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$list"
fi
apt_opts=(-o "Dir::Etc::SourceList=$list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$work/apt/lists" -o APT::Get::List-Cleanup=0)
apt-get "${apt_opts[@]}" update
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$qt_version")
(cd "$work/src" && dpkg-source -x ./*.dsc qtbase)

# The toolchain file goes into the prefix, so that the qt.toolchain.cmake Qt
# installs there keeps finding it after this work tree is gone.
mkdir -p "$prefix/share/kelmora"
cp "$KELMORA_ROOT/cmake/mingw-w64-x86_64.cmake" "$prefix/share/kelmora/"
mkdir -p "$work/build"
cd "$work/build"
"$work/src/qtbase/configure" -prefix "$prefix" "${options[@]}" -- \
    -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/share/kelmora/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DCMAKE_C_FLAGS="$hardening" -DCMAKE_CXX_FLAGS="$hardening"
cmake --build . --parallel
cmake --install .
# The build's own facts, kept as they are so that the records can be made
# from them without building Qt again: the source package it was built from and
# the dependency records of every compile, with the folders they name.
mkdir -p "$prefix/share/kelmora/build-facts"
cp "$work/src"/*.dsc "$work/src"/*.tar.* "$prefix/share/kelmora/build-facts/"
ninja -C "$work/build" -t deps | xz -T1 -6 > "$prefix/share/kelmora/build-facts/ninja-deps.txt.xz"
printf 'source\t%s\nbuild\t%s\n' "$work/src/qtbase" "$work/build" > "$prefix/share/kelmora/build-facts/roots.txt"
# Only the prefix is kept (the build tree is about 2 GB).
cd /
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
