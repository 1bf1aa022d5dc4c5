#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Installs the Debian packages Kelmora needs to build; with --package also
# those that making the Debian package needs; with --windows those that
# building kelmora.exe, its release and its suites under Wine need
# (scripts/build-windows.sh, which installs them itself); with --test those
# that the Linux tests need, the packages' checks included. Packages that are
# already there are skipped, and apt is not asked at all when nothing is
# missing.
#
#   bash scripts/install-deps.sh [--package | --windows | --test]
set -euo pipefail

# libxkbcommon-dev: Qt's CMake files look for XKB and say "Could NOT find XKB"
# without it (harmless for this program, but noise in every configure).
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
          qt6-translations-l10n)
# dpkg-dev and file let CPack build the Debian package: dpkg-shlibdeps finds
# its dependencies, and CPack asks file which installed files are programs.
# The portable folder: qt6-wayland brings Qt's Wayland plugins to bundle, and
# patchelf points the bundled libraries and plugins at the folder's own.
package_tools=(dpkg-dev file qt6-wayland patchelf)
# mingw-w64 (POSIX threads) builds; the host's Qt of the same version gives
# moc, uic, rcc and the Chinese translations; Wine runs the suites; NSIS makes
# the installer; dpkg-dev fetches and unpacks Qt's source package; Xvfb,
# xdotool and ImageMagick drive the program (under Wine, and on Linux with
# --test); lupdate and lconvert give the font-coverage test the program's
# texts and Qt's; ccache keeps the builds' objects between runs; osslsigncode
# and openssl sign the release (and make the throw-away certificate that
# checks the signing); diffoscope says where two builds of the release differ.
windows_tools=(qt6-l10n-tools g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
               wine wine64 nsis dpkg-dev xz-utils zip unzip
               xvfb xauth xdotool x11-utils imagemagick python3 ccache
               osslsigncode openssl diffoscope-minimal)
case "${1:-}" in
    "") ;;
    --package) packages+=("${package_tools[@]}") ;;
    --windows) packages+=("${windows_tools[@]}") ;;
    --test)
        # clang builds the fuzzer and the sanitizer run, and with libc++ the
        # std-only core (the unversioned names follow the release's default
        # clang); Xvfb, xdotool, xclip (the clipboard to paste from) and
        # ImageMagick drive the real program; chattr and setpriv make a file
        # unwritable even for root; lupdate and lconvert give the
        # font-coverage test the program's texts and Qt's. The package's
        # checks: desktop-file-utils, appstream and lintian validate it,
        # devscripts brings hardening-check, man-db formats and indexes the
        # manual page. bindfs plays a network share that stops answering;
        # GTK's Qt platform theme is the one that would bring a dialog of its
        # own; ccache keeps the test builds' objects between runs; debootstrap
        # makes the newer Debian release's system the tests also run in. The
        # end-to-end runs start a desktop session's buses (D-Bus and the
        # accessibility bus) around the program, as a player's desktop has,
        # and reach its controls over AT-SPI from a pytest package (Debian's
        # pytest, GObject bindings and AT-SPI typelib); weston, KWin and
        # mutter are the Wayland compositors they also run it in as a Wayland
        # client (each nested in a private Xvfb, which gives it a keyboard and
        # a pointer); KWin draws the title bars with Breeze, as on a Plasma
        # desktop (without it, none at all). diffoscope says where two builds of
        # a release file differ.
        packages+=("${package_tools[@]}"
                   clang clang-format libclang-rt-dev libc++-dev libc++abi-dev
                   xvfb xauth xdotool xclip x11-utils imagemagick
                   e2fsprogs util-linux procps python3 qt6-l10n-tools
                   desktop-file-utils appstream lintian devscripts man-db
                   bindfs qt6-gtk-platformtheme ccache debootstrap
                   dbus-daemon dbus-bin at-spi2-core weston
                   kwin-wayland kwin-style-breeze mutter
                   python3-pytest python3-gi gir1.2-atspi-2.0 diffoscope-minimal)
        ;;
    *)
        echo "usage: $0 [--package | --windows | --test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == 'install ok installed' ]] || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
