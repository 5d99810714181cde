# What `cmake --install` puts where (GNU directory layout), and the Debian package that
# `cpack -G DEB` makes of it. The package installs under CMAKE_INSTALL_PREFIX, the prefix the
# program was configured for (its system configuration directory depends on it): configure
# with -DCMAKE_INSTALL_PREFIX=/usr for a package that reads /etc/quillet.cfg.

install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/doc/quillet.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/doc/texttoquillet.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
set(QUILLET_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillet)
install(FILES README.md LICENSE doc/quillet.cfg DESTINATION ${QUILLET_INSTALL_DOCDIR})

set(QUILLET_MAINTAINER "Quillet maintainers <quillet@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "The Quillet authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUILLET_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print plain text files on PostScript printers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quillet reads text files and writes one PostScript document for all of them, to the "
    "print spooler or to a file. The document carries its own font, so PC code-page text "
    "(accents, Greek, box drawing) prints as it looks on a PC screen. Headers and footers, "
    "line numbers, gray bars, two pages per sheet, landscape, wrapping, a page range, paper "
    "and tray choice; a full-screen options screen in the terminal.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUILLET_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client | lpr")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ghostscript")
# The run-time libraries from the program itself where dpkg-shlibdeps (dpkg-dev) is there;
# else the ones a default build links.
find_program(QUILLET_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLET_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6")
endif()
include(CPack)
