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
add_test(NAME release_manifest COMMAND bash ${windows}/check-manifest.sh $<TARGET_FILE:kelmora>)
# The installer installs, the installed program starts, the uninstaller
# leaves nothing; under Wine, in a prefix of its own.
add_test(NAME release_installer
    COMMAND bash ${windows}/check-installer.sh ${release}.exe ${PROJECT_VERSION})
set_tests_properties(release_zip release_imports PROPERTIES
    FIXTURES_REQUIRED windows_release TIMEOUT 120)
set_tests_properties(release_installer PROPERTIES
    FIXTURES_REQUIRED windows_release TIMEOUT 900 SKIP_RETURN_CODE 77)
