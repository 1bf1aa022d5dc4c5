# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Included by bundle.cmake once every bundled file is in the folder: writes
# the folder's papers from what it holds.
#
#   licences/<source>/copyright   the copyright file of each Debian package a
#                                 bundled file comes from, by its source package
#                                 (copyright.<package> where two packages of one
#                                 source differ)
#   licences/common-licenses/     the licence texts those files point to in
#                                 /usr/share/common-licenses, and Qt's LGPL-3
#                                 and GPL-3
#   licences/sources.txt          every bundled file, its package and version,
#                                 its source and version, its copyright file
#   NOTICE.txt                    which Qt, under which licence, where the
#                                 sources are, how to use another Qt
#
# A bundled file that no Debian package owns is taken only from a Qt of one's
# own (KELMORA_QT_PREFIX), under Qt's licences; any other stops the install.
#
# Input: folder, and origins: "<file in the folder>=<the machine's file>".

# Run inside cmake_install.cmake, which sets no policies.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(licences ${folder}/licences)
file(REMOVE_RECURSE ${licences}/common-licenses)
file(MAKE_DIRECTORY ${licences}/common-licenses)
set(common_licenses LGPL-3 GPL-3)
set(table "# file in this folder\tDebian package\tversion\tsource\tsource version\tcopyright file\n")
set(qt_sources)
set(qt_copyrights)
set(sources_seen)

# owner(<file> <var>): the Debian package that installed <file>, or "".
function(owner file var)
    file(REAL_PATH ${file} real)
    # The package may name the file under /lib or /usr/lib.
    string(REGEX REPLACE "^/usr/lib/" "/lib/" other ${real})
    if(other STREQUAL real)
        string(REGEX REPLACE "^/lib/" "/usr/lib/" other ${real})
    endif()
    foreach(path ${real} ${other})
        execute_process(COMMAND dpkg-query --search ${path}
            OUTPUT_VARIABLE out RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
            continue()
        endif()
        # "package[, package...]: path", after any "diversion by" lines
        string(REPLACE "\n" ";" lines "${out}")
        foreach(line ${lines})
            string(LENGTH "${line}" length)
            string(LENGTH ": ${path}" tail)
            math(EXPR at "${length} - ${tail}")
            if(at GREATER 0 AND NOT line MATCHES "^diversion by ")
                string(SUBSTRING "${line}" ${at} -1 end)
                if(end STREQUAL ": ${path}")
                    string(SUBSTRING "${line}" 0 ${at} packages)
                    string(REGEX REPLACE ",.*" "" package "${packages}")
                    set(${var} ${package} PARENT_SCOPE)
                    return()
                endif()
            endif()
        endforeach()
    endforeach()
    set(${var} "" PARENT_SCOPE)
endfunction()

foreach(origin ${origins})
    string(REGEX MATCH "^([^=]+)=(.+)$" _ ${origin})
    set(file ${CMAKE_MATCH_1})
    set(from ${CMAKE_MATCH_2})
    owner(${from} package)
    if(package)
        execute_process(COMMAND dpkg-query --show
                "--showformat=\${Version}\t\${source:Package}\t\${source:Version}" ${package}
            OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
        string(REPLACE "\t" ";" fields "${fields}")
        list(GET fields 0 version)
        list(GET fields 1 source)
        list(GET fields 2 source_version)
        string(REGEX REPLACE ":.*" "" name ${package})
        set(copyright /usr/share/doc/${name}/copyright)
        if(NOT EXISTS ${copyright})
            message(FATAL_ERROR "${file}: its package ${package} has no copyright file ${copyright}")
        endif()
        file(READ ${copyright} text)
        if(NOT source IN_LIST sources_seen)
            # What an earlier install left is written anew.
            file(REMOVE_RECURSE ${licences}/${source})
            list(APPEND sources_seen ${source})
        endif()
        set(paper licences/${source}/copyright)
        if(EXISTS ${folder}/${paper})
            file(READ ${folder}/${paper} kept)
            if(NOT kept STREQUAL text)
                set(paper licences/${source}/copyright.${name})
            endif()
        endif()
        file(WRITE ${folder}/${paper} "${text}")
        string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" named "${text}")
        foreach(path ${named})
            string(REPLACE "/usr/share/common-licenses/" "" licence ${path})
            list(APPEND common_licenses ${licence})
        endforeach()
    else()
        file(REAL_PATH ${KELMORA_QT_PREFIX} qt_prefix)
        file(REAL_PATH ${from} real)
        string(FIND ${real} "${qt_prefix}/" at)
        if(NOT at EQUAL 0)
            message(FATAL_ERROR "${file}: ${from} comes from no Debian package and not from "
                "Qt in ${qt_prefix}; the folder has no licence for it")
        endif()
        set(version ${KELMORA_QT_VERSION})
        set(package "Qt")
        set(source "Qt (${qt_prefix})")
        set(source_version ${KELMORA_QT_VERSION})
        set(paper licences/common-licenses/LGPL-3)
    endif()
    string(APPEND table "${file}\t${package}\t${version}\t${source}\t${source_version}\t${paper}\n")
    if(file MATCHES "^(lib/libQt6|plugins/|translations/)")
        # snapshot.debian.org names versions with + and : escaped.
        string(REPLACE "+" "%2B" quoted ${source_version})
        string(REPLACE ":" "%3A" quoted ${quoted})
        if(package STREQUAL "Qt")
            list(APPEND qt_sources "  ${source}")
        else()
            list(APPEND qt_sources
                "  ${source} ${source_version}: https://snapshot.debian.org/package/${source}/${quoted}/")
        endif()
        list(APPEND qt_copyrights "  ${paper}")
    endif()
endforeach()
file(WRITE ${licences}/sources.txt "${table}")

list(REMOVE_DUPLICATES common_licenses)
list(SORT common_licenses)
foreach(licence ${common_licenses})
    set(text /usr/share/common-licenses/${licence})
    if(NOT EXISTS ${text})
        message(FATAL_ERROR "a copyright file points to ${text}, which this machine lacks")
    endif()
    # GPL and LGPL are links to the newest version: the folder keeps the text.
    file(READ ${text} content)
    file(WRITE ${licences}/common-licenses/${licence} "${content}")
endforeach()

list(REMOVE_DUPLICATES qt_sources)
list(SORT qt_sources)
list(REMOVE_DUPLICATES qt_copyrights)
list(SORT qt_copyrights)
list(JOIN qt_sources "\n" QT_SOURCES)
list(JOIN qt_copyrights "\n" QT_COPYRIGHTS)
set(QT_VERSION ${KELMORA_QT_VERSION})
string(REGEX MATCH "^[0-9]+\\.[0-9]+" QT_MINOR ${QT_VERSION})
configure_file(${CMAKE_CURRENT_LIST_DIR}/NOTICE.txt.in ${folder}/NOTICE.txt @ONLY)
cmake_policy(POP)
