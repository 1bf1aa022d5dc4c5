# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The portable folder, built from its own Release build folder and checked on
# this machine (its run on a desktop without Qt is scripts/run-chroot-tests.sh's).
# Its floor, the glibc and C++ runtime it needs, is what its files ask for
# (the release tools' check-floor reads them): README.txt names it, and so
# does README.md. It is built where the machine's glibc is at most Debian
# 12's: a newer system's libraries ask for a newer glibc, which would raise
# the floor.
set(portable_build_glibc 2.36)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/README.txt floor REGEX "glibc [0-9.]+ or newer" LIMIT_COUNT 1)
if(NOT floor MATCHES "glibc ([0-9.]+) or newer")
    message(FATAL_ERROR "packaging/portable/README.txt names no glibc floor")
endif()
set(glibc_floor ${CMAKE_MATCH_1})
# The project's README names the same floor.
file(STRINGS ${PROJECT_SOURCE_DIR}/README.md readme_floor REGEX "glibc [0-9.]+ or newer" LIMIT_COUNT 1)
if(NOT readme_floor MATCHES "glibc ${glibc_floor} or newer")
    message(FATAL_ERROR "README.md names another glibc floor than packaging/portable/README.txt (${glibc_floor})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/README.txt ${PROJECT_SOURCE_DIR}/README.md)
execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE glibc OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "^glibc " "" glibc "${glibc}")
if(KELMORA_SANITIZE)
    return()
elseif(glibc VERSION_GREATER portable_build_glibc)
    message(STATUS "Portable folder: not built here; it is built where glibc is at most ${portable_build_glibc}, this machine has ${glibc}")
    return()
endif()
set(portable_dir ${CMAKE_BINARY_DIR}/portable)
set(portable_tarball ${portable_dir}/kelmora-${PROJECT_VERSION}-linux-x86_64.tar.gz)
add_test(NAME portable_build
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${CMAKE_CURRENT_LIST_DIR}/build-portable.sh ${portable_dir})
add_test(NAME portable_contents
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-portable.sh ${portable_tarball} ${PROJECT_VERSION})
add_test(NAME portable_floor
    COMMAND ${KELMORA_RELEASE_TOOLS} check-floor ${portable_tarball}
        --libraries ${CMAKE_CURRENT_LIST_DIR}/libraries.cmake)
# Built again from a fresh copy of the sources in build/portable-again,
# mostly from the compiler's cache.
add_test(NAME portable_reproducible
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${CMAKE_CURRENT_LIST_DIR}/check-reproducible.sh ${portable_tarball}
            ${CMAKE_BINARY_DIR}/portable-again)
set_tests_properties(portable_build PROPERTIES FIXTURES_SETUP portable TIMEOUT 1800)
set_tests_properties(portable_contents portable_floor PROPERTIES
    FIXTURES_REQUIRED portable TIMEOUT 300)
set_tests_properties(portable_reproducible PROPERTIES FIXTURES_REQUIRED portable TIMEOUT 1800)
