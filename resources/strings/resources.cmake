# String resources: 100 the highest lesson number, 102 the edition mark.
malvora_static_resources(NAME strings QRC ${CMAKE_CURRENT_LIST_DIR}/strings.qrc)
