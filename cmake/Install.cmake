# What an installed Malvora is, in the two layouts the program knows (src/platform/programfolders):
#
#   the default, for any prefix (/usr, /usr/local, ~/.local):
#       bin/malvora, its print and sound modules in <libdir>/<multiarch>/malvora/ (malvoraprint.so
#       and malvorasound.so: private modules, no libraries for others to link: out of the linker's
#       folders, and without the ldconfig calls a package gets for those), share/malvora/ (the
#       language files and the help page), the desktop entry,
#       the icons, the AppStream metadata, the manual page and share/doc/malvora. The program
#       finds its files in ../share/malvora and keeps each user's drawings in the user's data
#       folder.
#   component "user", installed only when asked for, with a user's data folder as the prefix:
#       malvora/ (the program's own folder: the program, its modules, the language files,
#       the help page and the pictures folder pics/), applications/, icons/ and metainfo/. `make install`
#       (scripts/desktop.sh) installs it.
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(malvora_file_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The program's private modules, in the multiarch folder where the platform has one.
set(malvora_module_dir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT malvora_module_dir MATCHES "/${CMAKE_LIBRARY_ARCHITECTURE}$")
    string(APPEND malvora_module_dir "/${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
string(APPEND malvora_module_dir "/malvora")

# The program finds the folders of its files and of its modules from its own, as the default
# layout puts them.
file(RELATIVE_PATH malvora_files_from_program
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/malvora)
file(RELATIVE_PATH malvora_modules_from_program
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${malvora_module_dir})
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/programfolders.cpp
    DIRECTORY ${CMAKE_SOURCE_DIR}/src
    PROPERTIES COMPILE_DEFINITIONS
    "MALVORA_FILES_FROM_PROGRAM=\"${malvora_files_from_program}\";MALVORA_MODULES_FROM_PROGRAM=\"${malvora_modules_from_program}\"")

set(malvora_desktop_dir ${CMAKE_BINARY_DIR}/desktop)
get_property(malvora_dist_files GLOBAL PROPERTY MALVORA_DIST_OUTPUTS)

# The files of one layout: the program into <bin>, its modules into <modules>, its files
# into <files>, what desktops look for into <data>/applications, icons and metainfo. Further
# arguments go to every rule.
function(malvora_install_layout bin modules files data)
    # First the desktop entry, whose Exec names the program where it is installed: a prefix it
    # cannot name stops the install before anything is copied.
    install(CODE "
        set(malvora_entry_template \"${malvora_desktop_dir}/${MALVORA_APP_ID}.desktop.in\")
        set(malvora_entry_program \"${bin}/malvora\")
        set(malvora_entry_dir \"${data}/applications\")
        set(malvora_entry_work \"${malvora_desktop_dir}/entries\")
        include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
        " ${ARGN})
    install(TARGETS malvora RUNTIME DESTINATION ${bin} ${ARGN})
    # A module is read, not run: no execute bit, as Debian wants for shared objects.
    install(TARGETS malvoraprint malvorasound LIBRARY DESTINATION ${modules}
        PERMISSIONS ${malvora_file_permissions} ${ARGN})
    install(FILES ${malvora_dist_files} DESTINATION ${files}
        PERMISSIONS ${malvora_file_permissions} ${ARGN})
    install(DIRECTORY ${malvora_desktop_dir}/icons/ DESTINATION ${data}/icons/hicolor
        FILE_PERMISSIONS ${malvora_file_permissions} ${ARGN})
    install(FILES ${malvora_desktop_dir}/${MALVORA_APP_ID}.metainfo.xml
        DESTINATION ${data}/metainfo PERMISSIONS ${malvora_file_permissions} ${ARGN})
endfunction()

malvora_install_layout(${CMAKE_INSTALL_BINDIR} ${malvora_module_dir}
    ${CMAKE_INSTALL_DATADIR}/malvora ${CMAKE_INSTALL_DATADIR} COMPONENT program)
malvora_install_layout(malvora malvora malvora . COMPONENT user EXCLUDE_FROM_ALL)
# The drawings' folder is the user's alone.
install(DIRECTORY DESTINATION malvora/pics
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE COMPONENT user EXCLUDE_FROM_ALL)

# The machine's settings file, every key commented out: /etc/malvora under the /usr prefix,
# <prefix>/etc/malvora under another, as the program looks for it. The prefix is the install's,
# known only when it runs. The package marks it a configuration file (cmake/Package.cmake).
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(malvora_etc /etc/malvora)
    else()
        set(malvora_etc \"\${CMAKE_INSTALL_PREFIX}/etc/malvora\")
    endif()
    file(INSTALL \"${CMAKE_SOURCE_DIR}/packaging/malvora.ini\" DESTINATION \"\${malvora_etc}\"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    " COMPONENT program)

# The manual page and the documents every package carries, compressed as Debian wants them:
# the most, and without a time stamp, so that the same sources give the same bytes.
set(malvora_doc_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${malvora_doc_dir}/changelog.Debian @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/malvora.1.in ${malvora_doc_dir}/malvora.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${malvora_doc_dir}/copyright @ONLY)
set(malvora_compressed)
foreach(doc changelog.Debian malvora.1)
    add_custom_command(OUTPUT ${malvora_doc_dir}/${doc}.gz
        COMMAND gzip -9nkf ${malvora_doc_dir}/${doc}
        DEPENDS ${malvora_doc_dir}/${doc}
        VERBATIM)
    list(APPEND malvora_compressed ${malvora_doc_dir}/${doc}.gz)
endforeach()
add_custom_target(malvora_docs ALL DEPENDS ${malvora_compressed})
install(FILES ${malvora_doc_dir}/malvora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    PERMISSIONS ${malvora_file_permissions} COMPONENT program)
install(FILES ${malvora_doc_dir}/copyright ${malvora_doc_dir}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} PERMISSIONS ${malvora_file_permissions}
    COMPONENT program)
