# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The Windows release, made by CPack in the build folder:
#   kelmora-<version>-windows-x64.zip   kelmora.exe, LICENSE.txt, OFL.txt, README.txt
#   kelmora-<version>-windows-x64.exe   a 64-bit installer with a Start-menu entry
#                                       and an uninstaller, for the user alone
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt OFL.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt
              ${CMAKE_BINARY_DIR}/OFL.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Kelmora)
set(CPACK_PACKAGE_VENDOR "The Kelmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kelmora game settings editor")
set(CPACK_PACKAGE_FILE_NAME kelmora-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kelmora)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt)
# The Start-menu entry: kelmora.exe under the name Kelmora.
set(CPACK_PACKAGE_EXECUTABLES kelmora Kelmora)

set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/cmake/makensis-amd64.sh)
set(CPACK_NSIS_PACKAGE_NAME Kelmora)
set(CPACK_NSIS_DISPLAY_NAME "Kelmora ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/kelmora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/kelmora.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME kelmora.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# Installed for the user, without administrator rights: the installer asks
# for no elevation (the later attribute wins over the admin level CPack's
# script sets), installs into the user's own programs folder (by the profile,
# which CPack's script does not turn into the all-users folders for an
# administrator) and puts the Start-menu entry into the user's own menu; the
# uninstaller takes it from there. (A user without administrator rights is
# offered Documents\Kelmora by CPack's script.)
set(CPACK_NSIS_INSTALL_ROOT "$PROFILE\\\\AppData\\\\Local\\\\Programs")
set(CPACK_NSIS_DEFINES "RequestExecutionLevel user")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetShellVarContext current")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "SetShellVarContext current")

include(CPack)
