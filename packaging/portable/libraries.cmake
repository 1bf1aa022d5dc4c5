# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The libraries the portable folder takes from the system it runs on, by
# name: those that every X11 or Wayland desktop has, whose names stay the
# same from release to release and which must be the system's own to work
# with it (its C library, its graphics drivers, its display server's
# protocol libraries, its fonts and their configuration). Every other library
# the program or a bundled plugin needs travels in the folder's lib/: Qt's,
# ICU's (whose name carries its version), and the small ones a desktop need
# not have (double-conversion, BLAKE2, md4c, PCRE2 for UTF-16, zstd, PNG,
# JPEG, the XCB utility libraries, X11 session management).
set(KELMORA_SYSTEM_LIBRARIES
    # the C library and the compiler's runtime
    "^ld-linux" "^lib(c|m|dl|pthread|rt|resolv|util)\\.so" "^libstdc\\+\\+\\.so" "^libgcc_s\\.so"
    # OpenGL through the vendor-neutral dispatch, and the drivers' own
    "^lib(GL|GLX|EGL|OpenGL|GLdispatch|gbm|drm)\\.so"
    # X11: Xlib, libxcb and its protocol extensions, keyboard maps
    "^libX11(-xcb)?\\.so" "^libX(au|dmcp|ext|render|i)\\.so" "^libxcb\\.so"
    "^libxcb-(randr|render|shape|shm|sync|xfixes|xkb|xinput|glx|dri2|dri3|present|xinerama)\\.so"
    "^libxkbcommon(-x11)?\\.so"
    # Wayland
    "^libwayland-(client|cursor|egl)\\.so"
    # fonts
    "^lib(fontconfig|freetype|harfbuzz)\\.so"
    # GLib, D-Bus, zlib, expat, UUIDs
    "^lib(glib|gthread|gobject|gio)-2\\.0\\.so" "^libdbus-1\\.so" "^libz\\.so" "^libexpat\\.so"
    "^libuuid\\.so")

# Libraries the folder takes from the system where it has them and else from
# its own lib/fallback/, as many desktops lack them: glvnd's OpenGL dispatch
# (Debian's and Ubuntu's libopengl0), which Qt's GUI library names though
# Kelmora draws no OpenGL, and xkbcommon's X11 keyboard maps, which Qt's X11
# platform needs and which only some X11 window managers bring. A piece that
# needs one looks for it in its own folder, then in these folders, where the
# systems keep their libraries (Debian, Ubuntu and Mint; Fedora and
# openSUSE; Arch and SteamOS), and in lib/fallback/ last, so that a system's
# own copy is the one used wherever it has one. The loader skips another
# architecture's copies.
set(KELMORA_FALLBACK_LIBRARIES libOpenGL.so.0 libxkbcommon-x11.so.0)
set(KELMORA_SYSTEM_LIBRARY_FOLDERS
    /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/lib64 /lib64 /usr/lib /lib)
