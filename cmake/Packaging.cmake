# The Debian package: `cpack -G DEB` in a Release build (`make package` from the top). The
# files Debian asks of every package are made here and installed with the programs: the
# copyright file in its machine-readable format and the package's changelog, compressed.
set(PELMORA_PACKAGE_NAME pelmora2000)
set(PELMORA_PACKAGE_RELEASE 1)
set(PELMORA_PACKAGE_VERSION ${PROJECT_VERSION}-${PELMORA_PACKAGE_RELEASE})
set(PELMORA_PACKAGE_MAINTAINER "The Pelmora 2000 authors <pelmora2000@example.org>"
    CACHE STRING "The maintainer the package names, as \"Name <address>\"")
set(PELMORA_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PELMORA_PACKAGE_NAME})

# The licence text of LICENSE as a copyright file's field body: indented, "." on blank lines.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" body_start)
string(SUBSTRING "${licence}" ${body_start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " PELMORA_LICENSE_BODY " ${licence}")
configure_file(packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)

# A changelog entry is dated as in e-mail: the release day, at noon UTC.
execute_process(COMMAND date -u -R -d "${PELMORA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE PELMORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
# Compressed when configuring, as it changes only with the project's files: a build of the
# programs alone (make run) can be installed.
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
configure_file(packaging/changelog.Debian.in ${changelog} @ONLY)
execute_process(COMMAND ${PELMORA_GZIP} -9nkf ${changelog} COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${changelog}.gz
        DESTINATION ${PELMORA_PACKAGE_DOC_DIR})
# Tags that hold for packages of the Debian archive only, each with the reason.
configure_file(packaging/lintian-overrides.in ${PROJECT_BINARY_DIR}/packaging/lintian-overrides
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PELMORA_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PELMORA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image importer for RPG Maker 2000/2003 game projects")
# Lines of at most 80 characters, as the package tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Pelmora 2000 imports many image files at once into RPG Maker 2000/2003
game projects. It sorts PNG, GIF, JPEG, BMP, ICO and XYZ files by their
pixel size into the game's resource categories (CharSet, ChipSet, FaceSet,
Battle, System, ...), gives each a palette of 256 colours with its
transparent colour at entry 0, and writes it as an 8-bit PNG or XYZ file
into the matching folder of the project.

The package holds the window program pelmora and the batch importer
pelmora-import, which converts whole folders from the command line.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PELMORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PELMORA_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are those of the programs' shared libraries, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFolders.cmake)
include(CPack)
