# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the POSIX-thread
# flavour): the std-only core alone (-DKELMORA_CORE_ONLY=ON), the static Qt
# for Windows (scripts/build-windows-qt), and, through cmake/windows-qt.cmake,
# the whole program. The programs are linked statically, so they need no
# compiler runtime DLLs next to them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELMORA_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${KELMORA_MINGW_PREFIX}-gcc-posix ${KELMORA_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${KELMORA_MINGW_PREFIX}-g++-posix ${KELMORA_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KELMORA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELMORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
