# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The Debian package: `cmake --build <dir> --target package` writes
# kelmora_<version>_<arch>.deb into <dir>. Build it from a Release
# configuration; the executable is stripped on the way in.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmora)
set(CPACK_PACKAGE_VENDOR "The Kelmora developers")
set(CPACK_PACKAGE_CONTACT "Kelmora developers <kelmora@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/kelmora/kelmora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; Qt's Chinese translation is loaded
# at run time, and without it Qt's own dialogs come out half in English.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# A Wayland session runs the program natively with Qt's Wayland plugin, or
# through Xwayland without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "editor for the settings file of a real-time strategy game
Kelmora is a small, exact editor for the binary .cfg settings file of a
real-time strategy game. It shows the screen resolution, the shadow, mouse
and hotkey levels, the display and sound switches and the three volumes in
one fixed window.

Saving rewrites the file in place, byte for byte as it was read except for
the edited fields. The interface is in Simplified Chinese.")

include(CPack)
