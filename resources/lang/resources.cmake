# The language files lie beside the program.
file(GLOB lang_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.lng)
malvora_dist_files("" ${lang_files})
