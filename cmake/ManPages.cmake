# Manual pages are written at build time by a small program of each program's folder, from
# the same texts as its --help, so that the two cannot drift apart.
find_program(PELMORA_GZIP gzip REQUIRED)
set(PELMORA_MAN_DIR ${CMAKE_BINARY_DIR}/man)

# pelmora_man_page(<generator target> <page>): makes man/<page>.1 for reading and testing,
# and man/<page>.1.gz, compressed without name or time stamp as Debian wants, to install.
function(pelmora_man_page generator page)
  set(roff ${PELMORA_MAN_DIR}/${page}.1)
  add_custom_command(OUTPUT ${roff} ${roff}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PELMORA_MAN_DIR}
    COMMAND ${generator} ${roff}
    COMMAND ${PELMORA_GZIP} -9nkf ${roff}
    DEPENDS ${generator}
    COMMENT "Writing the manual page ${page}(1)"
    VERBATIM)
  add_custom_target(man-${page} ALL DEPENDS ${roff} ${roff}.gz)
  # Each page is named after its program: building the program alone (make run) makes its
  # page too, so that the programs can be installed from that build.
  add_dependencies(${page} man-${page})
  install(FILES ${roff}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
