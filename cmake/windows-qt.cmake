# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Builds Kelmora for 64-bit Windows against the static Qt that
# scripts/build-windows-qt.sh makes, whose prefix is given in the environment as
# KELMORA_QT_WINDOWS (scripts/build-windows.sh sets it). The machine's own Qt of
# the same version supplies the host tools (moc, uic, rcc, lupdate). Tests run
# under wine64.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
find_program(CMAKE_STRIP NAMES ${KELMORA_MINGW_PREFIX}-strip)

# Given in the environment at the first configure, kept in the cache for the
# build's later runs of CMake.
if(DEFINED ENV{KELMORA_QT_WINDOWS})
    set(KELMORA_QT_WINDOWS "$ENV{KELMORA_QT_WINDOWS}")
endif()
if(NOT KELMORA_QT_WINDOWS OR NOT EXISTS "${KELMORA_QT_WINDOWS}/lib/cmake/Qt6")
    message(FATAL_ERROR "KELMORA_QT_WINDOWS must name the static Qt for Windows "
                        "(run scripts/build-windows.sh, which makes it and sets it)")
endif()
set(KELMORA_QT_WINDOWS "${KELMORA_QT_WINDOWS}" CACHE PATH "The static Qt for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELMORA_QT_WINDOWS)
list(APPEND CMAKE_FIND_ROOT_PATH "${KELMORA_QT_WINDOWS}")
list(APPEND CMAKE_PREFIX_PATH "${KELMORA_QT_WINDOWS}")
set(QT_HOST_PATH /usr)
# The host Qt's CMake files, in Debian's multiarch folder of the build machine.
file(GLOB host_info /usr/lib/*/cmake/Qt6HostInfo)
if(NOT host_info)
    message(FATAL_ERROR "the host's Qt 6 is missing: install qt6-base-dev")
endif()
list(GET host_info 0 host_info)
get_filename_component(QT_HOST_PATH_CMAKE_DIR "${host_info}" DIRECTORY)

find_program(KELMORA_WINE NAMES wine64 wine)
if(KELMORA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${KELMORA_WINE}")
endif()
