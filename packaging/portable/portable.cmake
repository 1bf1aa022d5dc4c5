# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The portable folder for Linux systems other than Debian's:
# `cmake --build <dir> --target package` in a Release build configured with
# -DKELMORA_PORTABLE=ON writes kelmora-<version>-linux-x86_64.tar.gz, one
# folder that runs from wherever it is unpacked:
#
#   kelmora               the program; finds lib/ through its RUNPATH ($ORIGIN)
#   qt.conf               tells Qt where its plugins and translations lie
#   lib/                  Qt's libraries and those of its own that desktops
#                         do not all have, each finding the others ($ORIGIN)
#   plugins/              the X11 and Wayland platforms, the image formats
#                         the program shows, the compose-key input
#   translations/         Qt's Chinese texts
#   share/                the menu entry's template and the icons
#   install-desktop-entry puts the menu entry and icon under ~/.local/share
#   README.txt
#
# What the folder expects of the system is what every X11 or Wayland desktop
# has (see libraries.cmake); glibc must be at least the build machine's.

include(${CMAKE_CURRENT_LIST_DIR}/libraries.cmake)
find_program(PATCHELF patchelf REQUIRED)

# The program lies at the top of the folder, beside qt.conf.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL ".")
    message(FATAL_ERROR "the portable folder is configured with -DCMAKE_INSTALL_BINDIR=.")
endif()

set(portable ${CMAKE_CURRENT_LIST_DIR})
set(qt_prefix ${QT6_INSTALL_PREFIX})
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(qt_translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS})

# The plugins the program can load: "wayland" is the EGL flavour's key, which
# Qt picks in a Wayland session; the generic one serves where EGL does not.
set(KELMORA_PORTABLE_PLUGINS
    platforms/libqxcb.so
    platforms/libqwayland-egl.so
    platforms/libqwayland-generic.so
    wayland-shell-integration/libxdg-shell.so
    wayland-decoration-client/libbradient.so
    wayland-graphics-integration-client/libqt-plugin-wayland-egl.so
    imageformats/libqjpeg.so
    imageformats/libqico.so
    platforminputcontexts/libcomposeplatforminputcontextplugin.so)
foreach(plugin ${KELMORA_PORTABLE_PLUGINS})
    if(NOT EXISTS ${qt_plugins}/${plugin})
        message(FATAL_ERROR "${qt_plugins}/${plugin} is missing (qt6-wayland installed?)")
    endif()
    get_filename_component(kind ${plugin} DIRECTORY)
    install(FILES ${qt_plugins}/${plugin} DESTINATION plugins/${kind})
endforeach()
install(FILES ${qt_translations}/qtbase_zh_CN.qm DESTINATION translations)
install(FILES ${portable}/qt.conf ${portable}/README.txt DESTINATION .)
install(PROGRAMS ${portable}/install-desktop-entry DESTINATION .)

# The menu entry names the program where install-desktop-entry finds it.
set(CMAKE_INSTALL_FULL_BINDIR @FOLDER@)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${KELMORA_APP_ID}.desktop.in
    ${KELMORA_APP_ID}.desktop.in @ONLY)
unset(CMAKE_INSTALL_FULL_BINDIR)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KELMORA_APP_ID}.desktop.in DESTINATION share)
install(FILES ${PROJECT_SOURCE_DIR}/assets/kelmora.svg DESTINATION share/icons RENAME ${KELMORA_APP_ID}.svg)
foreach(size 48 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${size}.png
        DESTINATION share/icons RENAME ${KELMORA_APP_ID}-${size}.png)
endforeach()

# The libraries, copied from the machine's and pointed at each other; run
# after the program and the plugins are in place.
install(CODE "
    set(KELMORA_PORTABLE_PLUGINS \"${KELMORA_PORTABLE_PLUGINS}\")
    set(KELMORA_SYSTEM_LIBRARIES \"${KELMORA_SYSTEM_LIBRARIES}\")
    set(KELMORA_PATCHELF \"${PATCHELF}\")
")
install(SCRIPT ${portable}/bundle.cmake)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME kelmora)
set(CPACK_PACKAGE_VENDOR "The Kelmora developers")
set(CPACK_PACKAGE_FILE_NAME kelmora-${PROJECT_VERSION}-linux-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
