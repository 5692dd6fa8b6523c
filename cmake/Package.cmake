# `make package`: a Debian package of the default install layout under /usr (cmake/Install.cmake),
# its Depends found from the program's shared libraries.
set(MALVORA_MAINTAINER "Malvora <${MALVORA_SUPPORT_MAIL}>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME malvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Malvora)
set(CPACK_PACKAGE_CONTACT ${MALVORA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drawing course for children")
set(CPACK_PACKAGE_DESCRIPTION "\
Malvora is a drawing course for children of about 6 to 10. Each of its
42 Christmas lessons shows a picture in six steps, from the first rough
outline to the finished coloured picture, and the child copies each step
onto a drawing canvas with the mouse, a finger or a pen.

Drawings can be undone, cleared, saved, opened again and printed; each
user's drawings are kept in their own data folder. The program speaks
German, English, Swedish, Italian, Spanish and French.")
set(CPACK_STRIP_FILES ON)
# Only the default layout: the one for a single user's data folder is not part of the package.
set(CPACK_COMPONENTS_ALL program)
# The install runs with /usr as its prefix and the package's folder as DESTDIR, so that what is
# written at install time (the desktop entry's Exec) names the installed program.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MALVORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MALVORA_WEB_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no shared library says: the fonts of the buttons' symbols and of the headings.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-symbola, fonts-dejavu-core")
# The help page, the web page and e-mail open with the desktop's programs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The machine's settings file is the administrator's: an upgrade keeps what was changed in it.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "/etc/malvora/malvora.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)

include(CPack)
