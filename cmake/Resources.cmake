# Resources compiled into the program.
#
#   malvora_generated_resources(NAME <name> COMMAND <cmd...> [DEPENDS <files or targets...>])
#       <cmd> writes its files and <name>.qrc (paths relative to it) into the folder given by
#       ${MALVORA_GEN_DIR}/<name>; rcc then compiles that .qrc (see below why not
#       qt_add_resources).
#   malvora_static_resources(NAME <name> QRC <name.qrc>)
#       a hand-written .qrc in the source tree, compiled by qt_add_resources, which finds the
#       files it lists.
#
# Every resource registered here is initialised by malvoraInitResources().

function(_malvora_register_resource name cpp)
    target_sources(malvora_resources PRIVATE ${cpp})
    set_property(GLOBAL APPEND PROPERTY MALVORA_RESOURCE_NAMES ${name})
endfunction()

# A .qrc written at build time is compiled by a rule of our own: qt_add_resources reads a .qrc
# that exists at configure time for its dependencies, which would make every file the generator
# wrote last time a prerequisite without a rule (a file the generator no longer writes then
# fails the build) and the .qrc itself a dependency of the configuration. The generator's rule
# already says when the collection changes.
function(malvora_generated_resources)
    cmake_parse_arguments(ARG "" "NAME" "COMMAND;DEPENDS" ${ARGN})
    set(dir ${MALVORA_GEN_DIR}/${ARG_NAME})
    set(qrc ${dir}/${ARG_NAME}.qrc)
    add_custom_command(OUTPUT ${qrc}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ARG_COMMAND}
        DEPENDS ${ARG_DEPENDS}
        VERBATIM)
    set(cpp ${MALVORA_GEN_DIR}/qrc_${ARG_NAME}.cpp)
    add_custom_command(OUTPUT ${cpp}
        COMMAND Qt6::rcc --name ${ARG_NAME} -o ${cpp} ${qrc}
        DEPENDS ${qrc} Qt6::rcc
        VERBATIM)
    _malvora_register_resource(${ARG_NAME} ${cpp})
endfunction()

# rcc names the resource after the .qrc file, which is the name Q_INIT_RESOURCE is given.
function(malvora_static_resources)
    cmake_parse_arguments(ARG "" "NAME;QRC" "" ${ARGN})
    get_filename_component(qrc_name ${ARG_QRC} NAME_WE)
    if(NOT qrc_name STREQUAL ARG_NAME)
        message(FATAL_ERROR "The resource ${ARG_NAME} needs a file ${ARG_NAME}.qrc, not ${ARG_QRC}")
    endif()
    qt_add_resources(cpp ${ARG_QRC})
    _malvora_register_resource(${ARG_NAME} ${cpp})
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
