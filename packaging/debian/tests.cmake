# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks of the Debian package, as a distribution's reviewer would run them.
# The package is built from its own Release build folder by the first test
# (the fixture package); the sanitizer build would only build the same package
# again, so it has none of these.
if(KELMORA_SANITIZE)
    return()
endif()

set(debian ${CMAKE_CURRENT_SOURCE_DIR})
set(package_dir ${CMAKE_BINARY_DIR}/package)
execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${package_dir}/kelmora_${PROJECT_VERSION}_${deb_arch}.deb)
add_test(NAME package_build
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${debian}/build-package.sh ${package_dir})
add_test(NAME package_contents
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${debian}/check-package.sh ${package_dir} ${deb} ${PROJECT_VERSION}
            ${KELMORA_APP_ID} ${KELMORA_SOURCE_DATE_EPOCH})
# Every tag shown and failing, down to the pedantic and experimental ones,
# but these:
# - hardening-no-fortify-functions (suppressed): the program's only
#   fortified calls are to memcpy and memset, which lintian leaves out of
#   its count; its read() calls fill buffers whose sizes the compiler cannot
#   see (package_hardening runs hardening-check, which counts all of them);
# - spelling-error-in-binary "wtH with": newer lintian reads the bytes "wtH"
#   in the program as a misspelt word; they come from Qt's code compiled in
#   (its inline functions), not from any text of the program.
add_test(NAME package_lintian
    COMMAND bash ${debian}/check-lintian.sh ${deb}
        --suppress hardening-no-fortify-functions "spelling-error-in-binary wtH with")
add_test(NAME package_hardening COMMAND bash ${debian}/check-hardening.sh ${deb})
add_test(NAME package_reproducible
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${debian}/check-reproducible.sh ${deb} ${CMAKE_BINARY_DIR}/package-again)
add_test(NAME package_run
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/package-run.sh ${deb} ${PROJECT_VERSION}
        ${KELMORA_APP_ID})
set_tests_properties(package_build PROPERTIES FIXTURES_SETUP package TIMEOUT 1800)
set_tests_properties(package_run PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(package_contents package_lintian package_hardening package_run PROPERTIES
    FIXTURES_REQUIRED package TIMEOUT 300)
set_tests_properties(package_reproducible PROPERTIES FIXTURES_REQUIRED package TIMEOUT 1800)
