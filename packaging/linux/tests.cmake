# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks of what the program brings to a desktop, as a distribution's
# reviewer would run them.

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
        bash ${packaging}/check-install-prefix.sh ${CMAKE_BINARY_DIR} ${KELMORA_APP_ID})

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
