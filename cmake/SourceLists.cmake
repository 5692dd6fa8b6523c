# Sources are listed in the CMake files, not globbed: a list says what is built.
#
#   malvora_check_listed(FOLDER <folder> PATTERNS <globs...> LISTED <files...>)
#       stops the configuration, naming each file, when a file under <folder> that matches one of
#       the patterns is not among the listed ones (paths relative to <folder>). The folder is
#       looked at again at every build, so a file added later fails the next build rather than
#       being left out of it.
function(malvora_check_listed)
    cmake_parse_arguments(ARG "" "FOLDER" "PATTERNS;LISTED" ${ARGN})
    set(globs)
    foreach(pattern ${ARG_PATTERNS})
        list(APPEND globs ${ARG_FOLDER}/${pattern})
    endforeach()
    file(GLOB_RECURSE present CONFIGURE_DEPENDS RELATIVE ${ARG_FOLDER} ${globs})
    file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${ARG_FOLDER})
    set(missing)
    foreach(file ${present})
        if(NOT file IN_LIST ARG_LISTED)
            list(APPEND missing ${where}/${file})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing "\n  " names)
        message(FATAL_ERROR "Not listed in ${where}/CMakeLists.txt, so it would not be built:\n"
            "  ${names}\nAdd each to its list there.")
    endif()
endfunction()
