#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Builds and runs every test, one workflow of CMakePresets.json after the
# other: the normal build (with the Debian package and its checks); the
# std-only core with clang and libc++; the same suites as the normal build
# under AddressSanitizer and UndefinedBehaviorSanitizer with a bounded
# libFuzzer run; the newer Debian release in chroots
# (scripts/run-chroot-tests.sh: the default workflow there, the Debian package
# built here installed and run there, the portable folder run where no Qt is
# installed, there and in a Debian 12 desktop); then kelmora.exe with its
# suites and its release under Wine (scripts/build-windows.sh), which also
# compiles the core for Windows and runs its checks there (so the mingw-core
# preset, which only compiles them, is not run here). Last, with every
# release file made, the release folder: the Debian package, the portable
# tarball, the Windows zip and installer with their SHA256SUMS, in
# build/release (packaging/release-files.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source-path=SCRIPTDIR
source scripts/lib.sh
arguments 0 0 "" "$@"

for preset in default libcxx sanitize; do
    echo "=== workflow $preset"
    cmake --workflow --preset "$preset"
done

echo "=== The newer Debian release, in chroots"
bash scripts/run-chroot-tests.sh

echo "=== Windows: kelmora.exe, its suites under Wine, the release"
bash scripts/build-windows.sh

echo "=== The release folder"
version=$(project_version)
bash packaging/release-files.sh build/release \
    "build/package/kelmora_${version}_$(dpkg --print-architecture).deb" \
    "build/portable/kelmora-$version-linux-x86_64.tar.gz" \
    "build-windows/kelmora-$version-windows-x64.zip" "build-windows/kelmora-$version-windows-x64.exe"
