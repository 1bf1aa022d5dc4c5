# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# The release folder: every release file, made in different build folders,
# gathered with SHA256SUMS beside them (release-files.sh). It is made by the
# step that has every release file, the end of scripts/run-tests.sh; here the
# two scripts are checked on made-up files.
add_test(NAME release_files COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/test-release-files.sh)
