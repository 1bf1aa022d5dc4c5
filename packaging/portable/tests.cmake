# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The portable folder, built from its own Release build folder and checked on
# this machine (its run on a system without Qt is scripts/run-chroot-tests.sh's).
if(NOT KELMORA_SANITIZE)
    set(portable_dir ${CMAKE_BINARY_DIR}/portable)
    set(portable_tarball ${portable_dir}/kelmora-${PROJECT_VERSION}-linux-x86_64.tar.gz)
    add_test(NAME portable_build
        COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
            bash ${CMAKE_CURRENT_LIST_DIR}/build-portable.sh ${portable_dir})
    add_test(NAME portable_contents
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-portable.sh ${portable_tarball} ${PROJECT_VERSION})
    set_tests_properties(portable_build PROPERTIES FIXTURES_SETUP portable TIMEOUT 1800)
    set_tests_properties(portable_contents PROPERTIES FIXTURES_REQUIRED portable TIMEOUT 300)
endif()
