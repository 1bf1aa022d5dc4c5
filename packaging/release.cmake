# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The release folder: every release file, made in different build folders,
# gathered with SHA256SUMS beside them (release-files.sh). The Windows build
# is made last (scripts/run-tests.sh runs its workflow after the Linux one), so
# its release_checksums test gathers the Debian package and the portable
# tarball from the Linux build's folder (KELMORA_LINUX_RELEASES, the default
# preset's build/) with its own zip and installer into <build>/release, and
# fails when one of them is missing. The Linux build checks the scripts
# themselves on made-up files.
if(WIN32)
    set(KELMORA_LINUX_RELEASES ${PROJECT_SOURCE_DIR}/build CACHE PATH
        "The Linux build folder whose package/ and portable/ hold the Debian package and the portable tarball")
    execute_process(COMMAND dpkg --print-architecture
        OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(windows_release ${CMAKE_BINARY_DIR}/kelmora-${PROJECT_VERSION}-windows-x64)
    add_test(NAME release_checksums
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/release-files.sh ${CMAKE_BINARY_DIR}/release
            ${KELMORA_LINUX_RELEASES}/package/kelmora_${PROJECT_VERSION}_${deb_arch}.deb
            ${KELMORA_LINUX_RELEASES}/portable/kelmora-${PROJECT_VERSION}-linux-x86_64.tar.gz
            ${windows_release}.zip ${windows_release}.exe)
    set_tests_properties(release_checksums PROPERTIES FIXTURES_REQUIRED windows_release TIMEOUT 120)
else()
    add_test(NAME release_files COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/test-release-files.sh)
endif()
