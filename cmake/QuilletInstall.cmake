# What `cmake --install` puts where (GNU directory layout), and the Debian package that
# `cpack -G DEB` makes of it. The package installs under CMAKE_INSTALL_PREFIX, the prefix the
# program was configured for (its system configuration directory depends on it): configure
# with -DCMAKE_INSTALL_PREFIX=/usr for a package that reads /etc/quillet.cfg.

set(QUILLET_MAINTAINER "Quillet maintainers <quillet@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
# The Debian revision of the package: its version is PROJECT_VERSION-QUILLET_DEB_RELEASE.
set(QUILLET_DEB_RELEASE 1 CACHE STRING "The Debian revision of the package")
set(QUILLET_DEB_VERSION ${PROJECT_VERSION}-${QUILLET_DEB_RELEASE})

install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(QUILLET_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillet)
install(FILES README.md LICENSE doc/quillet.cfg DESTINATION ${QUILLET_INSTALL_DOCDIR})

# The manual pages and the package's changelog are installed compressed (gzip -9n: no name
# or time stamp inside, so the same sources give the same bytes), as man and Debian expect.
string(TIMESTAMP QUILLET_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/changelog.Debian.in ${PROJECT_BINARY_DIR}/doc/changelog.Debian @ONLY)
set(QUILLET_COMPRESSED)
foreach(doc doc/quillet.1 doc/texttoquillet.8 doc/changelog.Debian)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${doc}.gz
                     COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/${doc} > ${PROJECT_BINARY_DIR}/${doc}.gz
                     DEPENDS ${PROJECT_BINARY_DIR}/${doc} VERBATIM)
  list(APPEND QUILLET_COMPRESSED ${PROJECT_BINARY_DIR}/${doc}.gz)
endforeach()
add_custom_target(quillet_compressed_docs ALL DEPENDS ${QUILLET_COMPRESSED})
install(FILES ${PROJECT_BINARY_DIR}/doc/quillet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/doc/texttoquillet.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz DESTINATION ${QUILLET_INSTALL_DOCDIR})

# The licence in Debian's machine-readable copyright format: the LICENSE text as the
# licence paragraph's body (each line indented by one blank, an empty line as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE QUILLET_LICENSE_TEXT)
string(REGEX REPLACE "\n$" "" QUILLET_LICENSE_TEXT "${QUILLET_LICENSE_TEXT}")
string(REGEX REPLACE "\n\n" "\n.\n" QUILLET_LICENSE_TEXT "${QUILLET_LICENSE_TEXT}")
string(REPLACE "\n" "\n " QUILLET_LICENSE_TEXT " ${QUILLET_LICENSE_TEXT}")
string(REGEX MATCH "Copyright \\(c\\) [^\n]*" QUILLET_COPYRIGHT_LINE "${QUILLET_LICENSE_TEXT}")
string(REPLACE "Copyright (c) " "" QUILLET_COPYRIGHT_LINE "${QUILLET_COPYRIGHT_LINE}")
file(WRITE ${PROJECT_BINARY_DIR}/doc/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Quillet\n"
     "\n"
     "Files: *\n"
     "Copyright: ${QUILLET_COPYRIGHT_LINE}\n"
     "License: MIT\n"
     "${QUILLET_LICENSE_TEXT}\n")
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${QUILLET_INSTALL_DOCDIR})

# Completion of the switches, where bash-completion looks for it by the command's name.
install(FILES packaging/quillet.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME quillet)

set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "The Quillet authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUILLET_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print plain text files on PostScript printers")
# The extended description below the summary, in lines of at most 80 characters as Debian
# wants them.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillet reads text files and writes one PostScript document for all of them,\n"
    "to the print spooler or to a file. The document carries its own font, so PC\n"
    "code-page and Unicode text (accents, Greek, box drawing) prints as it looks on\n"
    "a PC screen. Headers and footers, line numbers, gray bars, two pages per\n"
    "sheet, landscape, wrapping, a page range, paper and tray choice; a full-screen\n"
    "options screen in the terminal. It also serves as the print server's text\n"
    "filter (texttoquillet).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLET_DEB_RELEASE})
set(CPACK_STRIP_FILES ON)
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6, \
zlib1g, libbz2-1.0, liblzma5, libzstd1, libdeflate0")
endif()
include(CPack)
