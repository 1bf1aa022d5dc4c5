# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The portable folder, built from its own Release build folder and checked on
# this machine (its run on a system without Qt is scripts/run-chroot-tests.sh's).
# The folder runs where the glibc is at least the building machine's, and
# README.txt names the floor: only a machine whose glibc is that old builds the
# folder as released (a newer one would raise the floor).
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
elseif(NOT glibc VERSION_EQUAL glibc_floor)
    message(STATUS "Portable folder: not built here; its README names glibc ${glibc_floor}, this machine has ${glibc}")
    return()
endif()
set(portable_dir ${CMAKE_BINARY_DIR}/portable)
set(portable_tarball ${portable_dir}/kelmora-${PROJECT_VERSION}-linux-x86_64.tar.gz)
add_test(NAME portable_build
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${CMAKE_CURRENT_LIST_DIR}/build-portable.sh ${portable_dir})
add_test(NAME portable_contents
    COMMAND ${CMAKE_COMMAND} -E env GLIBC_FLOOR=${glibc_floor}
        bash ${CMAKE_CURRENT_LIST_DIR}/check-portable.sh ${portable_tarball} ${PROJECT_VERSION})
# Built again from a fresh copy of the sources in build/portable-again,
# mostly from the compiler's cache.
add_test(NAME portable_reproducible
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${CMAKE_CURRENT_LIST_DIR}/check-reproducible.sh ${portable_tarball}
            ${CMAKE_BINARY_DIR}/portable-again)
set_tests_properties(portable_build PROPERTIES FIXTURES_SETUP portable TIMEOUT 1800)
set_tests_properties(portable_contents PROPERTIES
    FIXTURES_REQUIRED portable TIMEOUT 300)
set_tests_properties(portable_reproducible PROPERTIES FIXTURES_REQUIRED portable TIMEOUT 1800)
