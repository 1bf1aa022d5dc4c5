# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks of what the program brings to a desktop and of the Debian package,
# as a distribution's reviewer would run them.

set(packaging ${CMAKE_CURRENT_SOURCE_DIR})

# The desktop entry, as configured for this build's prefix, validates without
# a remark; desktop-file-validate says nothing about a clean file, and exits 0
# on hints.
add_test(NAME desktop_file_validate
    COMMAND desktop-file-validate ${CMAKE_CURRENT_BINARY_DIR}/${KELMORA_APP_ID}.desktop)
set_tests_properties(desktop_file_validate PROPERTIES FAIL_REGULAR_EXPRESSION ".")
# Installed into another prefix, the entry starts the program installed there.
add_test(NAME desktop_file_prefix
    COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
        bash ${packaging}/check-install-prefix.sh ${CMAKE_BINARY_DIR})

# The AppStream metadata, with pedantic remarks shown. Allowed:
# - cid-contains-uppercase-letter (pedantic): the id keeps the capital of the
#   project's name, as reverse-DNS ids of desktop programs usually do;
# - unknown-tag developer (information): Debian 12's validator predates the
#   <developer> element that replaces <developer_name>.
add_test(NAME appstream_validate
    COMMAND bash ${packaging}/check-appstream.sh ${packaging}/${KELMORA_APP_ID}.metainfo.xml
        cid-contains-uppercase-letter "unknown-tag developer")

# The manual page formats without a warning, and its NAME section is one that
# mandb indexes.
add_test(NAME man_page_check
    COMMAND sh -c "lexgrog \"$1\" >/dev/null && MANWIDTH=80 man --warnings -l \"$1\" 2>&1 >/dev/null"
        sh ${CMAKE_CURRENT_BINARY_DIR}/kelmora.1)
set_tests_properties(man_page_check PROPERTIES FAIL_REGULAR_EXPRESSION ".")

# The Debian package, built from its own Release build folder (the sanitizer
# build would only build the same package again).
if(NOT KELMORA_SANITIZE)
    set(package_dir ${CMAKE_BINARY_DIR}/package)
    execute_process(COMMAND dpkg --print-architecture
        OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(deb ${package_dir}/kelmora_${PROJECT_VERSION}_${deb_arch}.deb)
    add_test(NAME package_build
        COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
            bash ${packaging}/build-package.sh ${package_dir})
    add_test(NAME package_contents
        COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
            bash ${packaging}/check-package.sh ${package_dir} ${PROJECT_VERSION})
    # Every tag shown and failing, down to the pedantic and experimental ones,
    # but these:
    # - hardening-no-fortify-functions (suppressed): the program's only
    #   fortified calls are to memcpy and memset, which lintian leaves out of
    #   its count; its read() calls fill buffers whose sizes the compiler
    #   cannot see (package_hardening runs hardening-check, which counts all
    #   of them);
    # - spelling-error-in-binary "wtH with": newer lintian reads the bytes
    #   "wtH" in the program as a misspelt word; they come from Qt's code
    #   compiled in (its inline functions), not from any text of the program.
    add_test(NAME package_lintian
        COMMAND bash ${packaging}/check-lintian.sh ${deb}
            --suppress hardening-no-fortify-functions "spelling-error-in-binary wtH with")
    add_test(NAME package_hardening COMMAND bash ${packaging}/check-hardening.sh ${deb})
    add_test(NAME package_reproducible
        COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
            bash ${packaging}/check-reproducible.sh ${deb} ${CMAKE_BINARY_DIR}/package-again)
    add_test(NAME package_run
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/package-run.sh ${deb} ${PROJECT_VERSION})
    set_tests_properties(package_build PROPERTIES FIXTURES_SETUP package TIMEOUT 1800)
    set_tests_properties(package_contents package_lintian package_hardening package_run PROPERTIES
        FIXTURES_REQUIRED package TIMEOUT 300)
    set_tests_properties(package_reproducible PROPERTIES FIXTURES_REQUIRED package TIMEOUT 1800)
endif()

# The portable folder for other Linux systems.
include(portable/tests.cmake)
