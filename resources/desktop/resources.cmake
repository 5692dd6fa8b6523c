# What a desktop needs to list the program in its menu: the desktop entry, the icon in the
# usual sizes (the pencil of the program's cursor, rendered by genart) and the AppStream
# metadata. They are installed by cmake/Install.cmake.
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
set(desktop_stamp ${desktop_out}/icons.stamp)
add_custom_command(OUTPUT ${desktop_stamp}
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${desktop_out}/icons
    COMMAND genart icons ${desktop_out}/icons ${MALVORA_APP_ID}
    COMMAND ${CMAKE_COMMAND} -E touch ${desktop_stamp}
    DEPENDS genart
    VERBATIM)
configure_file(${CMAKE_CURRENT_LIST_DIR}/malvora.desktop.in
    ${desktop_out}/${MALVORA_APP_ID}.desktop.in @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/malvora.metainfo.xml.in
    ${desktop_out}/${MALVORA_APP_ID}.metainfo.xml @ONLY)
file(WRITE ${desktop_out}/app-id ${MALVORA_APP_ID})
add_custom_target(malvora_desktop_files ALL DEPENDS ${desktop_stamp})
