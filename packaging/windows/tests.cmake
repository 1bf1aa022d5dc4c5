# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks of the Windows release, in the windows test preset: the first test
# makes the zip and the installer in the build folder with CPack (the fixture
# windows_release), the others look into them. The build folder keeps the
# release afterwards.
set(windows ${CMAKE_CURRENT_SOURCE_DIR})
set(release ${CMAKE_BINARY_DIR}/${release_name})

add_test(NAME release_build
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(release_build PROPERTIES FIXTURES_SETUP windows_release TIMEOUT 600)

# The zip holds the program and its papers, nothing else.
add_test(NAME release_zip COMMAND bash ${windows}/check-zip.sh ${release}.zip)
# The program in the zip needs no DLL that Windows does not bring.
add_test(NAME release_imports COMMAND bash ${windows}/check-imports.sh ${CMAKE_OBJDUMP} ${release}.zip)
# The application manifest built into kelmora.exe, with every element it needs.
add_test(NAME release_manifest COMMAND ${KELMORA_RELEASE_TOOLS} check-manifest $<TARGET_FILE:kelmora>)
# The installer installs, the installed program starts, the uninstaller
# leaves nothing; under Wine, in a prefix of its own.
add_test(NAME release_installer
    COMMAND bash ${windows}/check-installer.sh ${release}.exe ${PROJECT_VERSION})
# The license papers: NOTICE.txt naming the Qt linked, and a license text for
# every piece of kelmora.exe (the papers step fails the build on a piece
# without one; the release tools' suites show that on a small made-up Qt).
add_test(NAME release_licenses
    COMMAND ${KELMORA_RELEASE_TOOLS} check-licenses ${release}.zip --qt-version ${Qt6_VERSION})
# The notice's way to relink with a Qt that Kelmora's Qt script did not make.
add_test(NAME release_relink
    COMMAND bash ${windows}/check-relink.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/relink)
# ASLR, DEP and the stack protector in the released kelmora.exe, and the
# stack protector in Kelmora's own code; and that the check finds each one
# missing, on a small program.
add_test(NAME release_hardening
    COMMAND ${KELMORA_RELEASE_TOOLS} check-hardening ${release}.zip --nm ${CMAKE_NM}
        --own $<TARGET_FILE:kelmora_editor> $<TARGET_FILE:kelmora_places> $<TARGET_FILE:kelmora_system>
               $<TARGET_FILE:kelmora_settings>)
add_test(NAME release_hardening_check
    COMMAND bash ${windows}/test-check-pe.sh ${CMAKE_CXX_COMPILER} ${CMAKE_NM})
# Signed with a throwaway CA's certificate, verified against it.
add_test(NAME release_signing
    COMMAND bash ${windows}/check-signing.sh ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${release}.zip
        ${CMAKE_BINARY_DIR}/release-signed)
# The same release again from a copy of the sources in another folder.
add_test(NAME release_reproducible
    COMMAND bash ${windows}/check-reproducible.sh ${CMAKE_BINARY_DIR} ${release_name}
        ${CMAKE_BINARY_DIR}/release-again)
set_tests_properties(release_zip release_imports release_licenses release_hardening PROPERTIES
    FIXTURES_REQUIRED windows_release TIMEOUT 120)
set_tests_properties(release_hardening_check PROPERTIES TIMEOUT 120)
set_tests_properties(release_relink PROPERTIES TIMEOUT 3600)
set_tests_properties(release_signing PROPERTIES FIXTURES_REQUIRED windows_release TIMEOUT 900 SKIP_RETURN_CODE 77)
set_tests_properties(release_reproducible PROPERTIES FIXTURES_REQUIRED windows_release TIMEOUT 3600)
set_tests_properties(release_installer PROPERTIES
    FIXTURES_REQUIRED windows_release TIMEOUT 900 SKIP_RETURN_CODE 77)
