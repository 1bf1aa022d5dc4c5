# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Run by `cmake --install` of the portable folder (see CMakeLists.txt), after
# the program and the plugins are installed: copies every library they need
# that is not one of the system's (KELMORA_SYSTEM_LIBRARIES) into lib/, under
# the name the dynamic linker looks for, and gives each piece a RUNPATH that
# leads to lib/ from where it lies. The libraries the folder takes from the
# system only where it has them (KELMORA_FALLBACKS) go into lib/fallback/,
# which a piece that needs one looks in last (see libraries.cmake). Then
# writes the folder's papers from what it holds (the release tools'
# papers-portable): NOTICE.txt, and licenses/ with THIRD-PARTY.txt (which
# file comes from which package), the copyright file of the Debian package
# each bundled file comes from and the license texts those files point to.
# A bundled file that no Debian package owns is taken only from the Qt the
# program was built with, under Qt's licenses; any other stops the install.

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(modules)
foreach(plugin ${KELMORA_PORTABLE_PLUGINS})
    list(APPEND modules ${folder}/plugins/${plugin})
endforeach()

function(set_runpath file runpath)
    execute_process(COMMAND ${KELMORA_PATCHELF} --set-rpath ${runpath} ${file}
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The folder's RUNPATH for a piece whose bundled libraries lie in <lib>; for
# one that needs a fallback library, the system's library folders and then
# <lib>/fallback follow.
set(fallback_names)
foreach(fallback ${KELMORA_FALLBACKS})
    get_filename_component(name ${fallback} NAME)
    list(APPEND fallback_names ${name})
endforeach()
list(JOIN KELMORA_SYSTEM_LIBRARY_FOLDERS ":" system_folders)
function(set_folder_runpath file lib)
    execute_process(COMMAND ${KELMORA_PATCHELF} --print-needed ${file}
        OUTPUT_VARIABLE needed COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" needed "${needed}")
    foreach(name ${fallback_names})
        list(FIND needed ${name} at)
        if(at GREATER -1)
            set_runpath(${file} "${lib}:${system_folders}:${lib}/fallback")
            return()
        endif()
    endforeach()
    set_runpath(${file} ${lib})
endfunction()

# The libraries are looked for first where the Qt the program was built with
# keeps its own, so that a Qt outside the system's folders is the one bundled.
foreach(file ${folder}/kelmora ${modules})
    set_runpath(${file} ${KELMORA_QT_LIBS})
endforeach()
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${folder}/kelmora
    MODULES ${modules}
    RESOLVED_DEPENDENCIES_VAR libraries
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    CONFLICTING_DEPENDENCIES_PREFIX conflicting
    PRE_EXCLUDE_REGEXES ${KELMORA_SYSTEM_LIBRARIES})
if(unresolved)
    message(FATAL_ERROR "libraries not found on this machine: ${unresolved}")
endif()
if(conflicting_FILENAMES)
    message(FATAL_ERROR "libraries found twice: ${conflicting_FILENAMES}")
endif()

file(MAKE_DIRECTORY ${folder}/lib)
set(origins)
foreach(library ${libraries})
    # Found under its soname, usually a link to the versioned file: the
    # folder keeps the content under the soname.
    get_filename_component(name ${library} NAME)
    message(STATUS "Bundling: ${library}")
    file(COPY_FILE ${library} ${folder}/lib/${name})
    list(APPEND origins "lib/${name}=${library}")
    file(CHMOD ${folder}/lib/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set_folder_runpath(${folder}/lib/${name} "\$ORIGIN")
endforeach()
foreach(module ${modules})
    set_folder_runpath(${module} "\$ORIGIN/../../lib")
endforeach()
set_folder_runpath(${folder}/kelmora "\$ORIGIN/lib")
file(MAKE_DIRECTORY ${folder}/lib/fallback)
foreach(fallback ${KELMORA_FALLBACKS})
    get_filename_component(name ${fallback} NAME)
    message(STATUS "Bundling as a fallback: ${fallback}")
    file(COPY_FILE ${fallback} ${folder}/lib/fallback/${name})
    list(APPEND origins "lib/fallback/${name}=${fallback}")
    file(CHMOD ${folder}/lib/fallback/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set_runpath(${folder}/lib/fallback/${name} "\$ORIGIN")
endforeach()

foreach(plugin ${KELMORA_PORTABLE_PLUGINS})
    list(APPEND origins "plugins/${plugin}=${KELMORA_QT_PLUGINS}/${plugin}")
endforeach()
foreach(translation ${KELMORA_QT_TRANSLATIONS})
    get_filename_component(name ${translation} NAME)
    list(APPEND origins "translations/${name}=${translation}")
endforeach()
set(arguments)
foreach(origin ${origins})
    list(APPEND arguments --origin ${origin})
endforeach()
execute_process(COMMAND ${KELMORA_RELEASE_TOOLS} papers-portable --folder ${folder}
        --qt ${KELMORA_QT_PREFIX} --notice ${CMAKE_CURRENT_LIST_DIR}/NOTICE.txt.in
        --set VERSION=${KELMORA_VERSION} --set QT_VERSION=${KELMORA_QT_VERSION}
        --set HOMEPAGE=${KELMORA_HOME_PAGE} ${arguments}
    COMMAND_ERROR_IS_FATAL ANY)
