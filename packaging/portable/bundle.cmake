# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Run by `cmake --install` of the portable folder (see CMakeLists.txt), after
# the program and the plugins are installed: copies every library they need
# that is not one of the system's (KELMORA_SYSTEM_LIBRARIES) into lib/, under
# the name the dynamic linker looks for, and gives each piece a RUNPATH that
# leads to lib/ from where it lies.

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(modules)
foreach(plugin ${KELMORA_PORTABLE_PLUGINS})
    list(APPEND modules ${folder}/plugins/${plugin})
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

function(set_runpath file runpath)
    execute_process(COMMAND ${KELMORA_PATCHELF} --set-rpath ${runpath} ${file}
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(MAKE_DIRECTORY ${folder}/lib)
foreach(library ${libraries})
    # Found under its soname, usually a link to the versioned file: the
    # folder keeps the content under the soname.
    get_filename_component(name ${library} NAME)
    message(STATUS "Bundling: ${library}")
    file(COPY_FILE ${library} ${folder}/lib/${name})
    file(CHMOD ${folder}/lib/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set_runpath(${folder}/lib/${name} "\$ORIGIN")
endforeach()
foreach(module ${modules})
    set_runpath(${module} "\$ORIGIN/../../lib")
endforeach()
set_runpath(${folder}/kelmora "\$ORIGIN/lib")
