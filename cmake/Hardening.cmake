# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# How the program is built for ELF systems (Linux and its kin), as Debian
# builds its own packages:
# - optimised builds get the compiler flags `dpkg-buildflags` gives with full
#   hardening (stack protector, fortified libc calls, stack clash and control
#   flow protection, format string checks; fortification at level 3 where the
#   compiler has it, see below), and map the source and build
#   folders out of the binary so that rebuilding elsewhere gives the same
#   bytes;
# - every build links as a position independent executable with its
#   relocations resolved and made read-only at start (-z relro -z now);
# - the installed program carries no RUNPATH: it uses the system's Qt;
# - stripping on install (`cmake --install --strip`, and so the package)
#   also removes the compiler's version note (.comment).
# None of this applies to the sanitizer build, which has its own
# instrumentation. Windows builds (mingw-w64) get what that system has, below.

# Windows, with mingw-w64's GCC, as the static Qt it links is built:
# - optimised builds get the stack protector and fortified calls
#   (-D_FORTIFY_SOURCE=2: mingw-w64's headers know no level above 2 and take
#   3 as 2); the compiler driver links libssp, which implements both, when
#   -fstack-protector-strong reaches the link too;
# - the program is relocatable at a high-entropy random address and its data
#   is not executable (ASLR and DEP: --dynamicbase, --high-entropy-va and
#   --nxcompat, binutils' defaults since 2.36, said here so that no older
#   linker leaves them out);
# - the source and build folders are mapped out of the program, as on Linux.
# GCC has no Control Flow Guard (/guard:cf); the release tools' check-hardening
# checks the rest in the released program.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    if(NOT KELMORA_SANITIZE)
        set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
        add_compile_options("$<${optimised}:-fstack-protector-strong;-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
            -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
        add_link_options("$<${optimised}:-fstack-protector-strong>")
    endif()
    add_link_options(LINKER:--dynamicbase,--high-entropy-va,--nxcompat)
    return()
endif()

if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)
add_link_options(LINKER:-z,relro,-z,now)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT KELMORA_SANITIZE)
    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    set(flags -Wformat -Werror=format-security)
    foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "KELMORA_HAS${flag}" has)
        check_cxx_compiler_flag(${flag} ${has})
        if(${has})
            list(APPEND flags ${flag})
        endif()
    endforeach()
    # Fortified libc calls (they need optimisation to see the buffer sizes).
    # Level 2 checks only sizes known when compiling, and this program's
    # buffers all get their sizes at run time: level 3, which checks those
    # too, is what protects any of its calls. It needs GCC 12 or Clang 9 (and
    # glibc 2.34, older ones take it as 2). -U first: some compilers define a
    # level of their own.
    set(fortify 2)
    if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
       OR (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 9))
        set(fortify 3)
    endif()
    list(APPEND flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${fortify})
    list(APPEND flags -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
    add_compile_options("$<${optimised}:${flags}>")
endif()

# qt_standard_project_setup() asks for $ORIGIN:$ORIGIN/../lib, for programs
# that bring their own Qt; the installed program uses the system's.
set(CMAKE_SKIP_INSTALL_RPATH ON)

# CMake strips with plain `strip FILE`; this wrapper adds what Debian's
# dh_strip adds for programs.
if(CMAKE_STRIP)
    set(strip_wrapper ${PROJECT_BINARY_DIR}/kelmora-strip)
    file(CONFIGURE OUTPUT ${strip_wrapper} CONTENT [[#!/bin/sh
exec "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note "$@"
]] @ONLY)
    file(CHMOD ${strip_wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_STRIP ${strip_wrapper})
endif()
