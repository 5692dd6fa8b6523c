# The help page lies beside the program.
file(GLOB help_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.html)
malvora_dist_files("" ${help_files})
