# Resources compiled into the program.
#
#   malvora_generated_resources(NAME <name> COMMAND <cmd...> [DEPENDS <files or targets...>])
#       <cmd> writes its files and <name>.qrc (paths relative to it) into the folder given by
#       ${MALVORA_GEN_DIR}/<name>; qt_add_resources then compiles that .qrc.
#   malvora_static_resources(NAME <name> QRC <name.qrc>)
#       a hand-written .qrc in the source tree; the files it lists are its dependencies.
#
# Every resource registered here is initialised by malvoraInitResources().

function(_malvora_compile_qrc name qrc)
    # rcc names the resource after the .qrc file (Q_INIT_RESOURCE(<name>)); qt_add_resources
    # makes the rule, and for a .qrc in the source tree it finds the files it lists.
    get_filename_component(qrc_name ${qrc} NAME_WE)
    if(NOT qrc_name STREQUAL name)
        message(FATAL_ERROR "The resource ${name} needs a file ${name}.qrc, not ${qrc}")
    endif()
    qt_add_resources(cpp ${qrc})
    target_sources(malvora_resources PRIVATE ${cpp})
    set_property(GLOBAL APPEND PROPERTY MALVORA_RESOURCE_NAMES ${name})
endfunction()

function(malvora_generated_resources)
    cmake_parse_arguments(ARG "" "NAME" "COMMAND;DEPENDS" ${ARGN})
    set(dir ${MALVORA_GEN_DIR}/${ARG_NAME})
    set(qrc ${dir}/${ARG_NAME}.qrc)
    add_custom_command(OUTPUT ${qrc}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ARG_COMMAND}
        DEPENDS ${ARG_DEPENDS}
        VERBATIM)
    _malvora_compile_qrc(${ARG_NAME} ${qrc})
endfunction()

function(malvora_static_resources)
    cmake_parse_arguments(ARG "" "NAME;QRC" "" ${ARGN})
    _malvora_compile_qrc(${ARG_NAME} ${ARG_QRC})
endfunction()

# Files that the program keeps beside itself in its folder.
function(malvora_dist_files subdir)
    foreach(file ${ARGN})
        get_filename_component(base ${file} NAME)
        set(out ${MALVORA_DIST_DIR}/${subdir}${base})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${out}
            DEPENDS ${file}
            VERBATIM)
        set_property(GLOBAL APPEND PROPERTY MALVORA_DIST_OUTPUTS ${out})
    endforeach()
endfunction()
