# The artwork: lesson strips, overview, window pictures and the cursor, rendered by genart from the
# lesson sources and the sources in this folder.
set(art_lessons_dir ${CMAKE_SOURCE_DIR}/resources/lessons)
file(GLOB art_lesson_sources CONFIGURE_DEPENDS ${art_lessons_dir}/*.svg)
file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*)
list(REMOVE_ITEM art_sources ${CMAKE_CURRENT_LIST_FILE})

malvora_generated_resources(NAME art
    COMMAND genart build ${art_lessons_dir} ${CMAKE_CURRENT_LIST_DIR} ${MALVORA_GEN_DIR}/art
    DEPENDS genart ${art_lesson_sources} ${art_sources})

# Every step of every lesson and every other picture on one sheet, to judge them at a glance, and
# the lessons once more as the small lesson preview shows them, with the grid.
add_custom_target(contact-sheet
    COMMAND genart sheet ${MALVORA_GEN_DIR}/art ${CMAKE_BINARY_DIR}/contact-sheet.png
        ${art_lessons_dir}
    COMMENT "Writing ${CMAKE_BINARY_DIR}/contact-sheet.png and contact-sheet-small.png"
    VERBATIM)
add_dependencies(contact-sheet malvora_resources)
