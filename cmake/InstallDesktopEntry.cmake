# Run while installing (see Install.cmake): writes the desktop entry with the installed
# program's path as its Exec and installs it, DESTDIR and the install manifest honoured.
#   malvora_entry_template  the entry, with {EXEC} where the command goes
#   malvora_entry_program   the program's path, below the prefix unless absolute
#   malvora_entry_dir       the entry's folder, below the prefix unless absolute
#   malvora_entry_work      a folder of the build for the written entry
# Its variables all begin with malvora_: the install script around it tests plain names.
cmake_path(ABSOLUTE_PATH malvora_entry_program BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
    NORMALIZE OUTPUT_VARIABLE malvora_exec)
cmake_path(ABSOLUTE_PATH malvora_entry_dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
    NORMALIZE OUTPUT_VARIABLE malvora_entry_dest)
# Characters the entry's quoting would have to escape are refused rather than guessed at; any
# other character a shell would read is quoted.
if(malvora_exec MATCHES "[\\\\\"`$%\n]")
    message(FATAL_ERROR "Cannot install into ${CMAKE_INSTALL_PREFIX}: the program's path "
        "${malvora_exec} holds one of \\ \" ` $ % or a line break, which a desktop entry "
        "cannot name.")
endif()
if(NOT malvora_exec MATCHES "^[-A-Za-z0-9/._+,:=@]+$")
    set(malvora_exec "\"${malvora_exec}\"")
endif()
file(READ "${malvora_entry_template}" malvora_entry)
string(REPLACE "{EXEC}" "${malvora_exec}" malvora_entry "${malvora_entry}")
get_filename_component(malvora_entry_name "${malvora_entry_template}" NAME_WLE)
string(SHA1 malvora_entry_tag "${malvora_entry_dest}")
set(malvora_entry_file "${malvora_entry_work}/${malvora_entry_tag}/${malvora_entry_name}")
file(WRITE "${malvora_entry_file}" "${malvora_entry}")
file(INSTALL DESTINATION "${malvora_entry_dest}" TYPE FILE FILES "${malvora_entry_file}"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
