# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The Debian package: `cmake --build <dir> --target package` writes
# kelmora_<version>_<arch>.deb into <dir>. Build it from a Release
# configuration; the executable is stripped on the way in.

set(CPACK_GENERATOR DEB)
# Installed with DESTDIR, so that install rules see the final prefix (/usr)
# rather than the staging folder: the desktop entry names the program by it.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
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

# Reproducible: every time stamp in the package is the date of the newest
# changelog entry, unless SOURCE_DATE_EPOCH is already set when the package is
# made. CPack reads that variable; the project config file below sets it
# inside cpack, so the package target needs no wrapper.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "${changelog}: no RFC 2822 date in the trailer of the newest entry: ${trailer}")
endif()
# "1" in front and 100 off read two-digit fields such as "08" as decimal.
math(EXPR seconds "(1${CMAKE_MATCH_4} - 100) * 3600 + (1${CMAKE_MATCH_5} - 100) * 60 + 1${CMAKE_MATCH_6} - 100")
math(EXPR offset "${CMAKE_MATCH_7}((1${CMAKE_MATCH_8} - 100) * 3600 + (1${CMAKE_MATCH_9} - 100) * 60)")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^0" "" day "${day}")
if(month LESS_EQUAL 0)
    message(FATAL_ERROR "${changelog}: unknown month in ${trailer}")
endif()
# Days since 1970-01-01 of a date in the proleptic Gregorian calendar, counted
# in years that start on 1 March (so that the leap day comes last).
if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted "${month} + 9")
else()
    math(EXPR shifted "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR yoe "${year} - ${era} * 400")
math(EXPR doy "(153 * ${shifted} + 2) / 5 + ${day} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR KELMORA_SOURCE_DATE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400 + ${seconds} - ${offset}")
# The resource compiler stores the files' modification times in the program
# unless SOURCE_DATE_EPOCH names one: build steps get the same date, so that
# a fresh checkout builds the same program.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(build_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    set(build_epoch ${KELMORA_SOURCE_DATE_EPOCH})
endif()
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${build_epoch}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/KelmoraCPackOptions.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @KELMORA_SOURCE_DATE_EPOCH@)
endif()
]] @ONLY)

include(CPack)
