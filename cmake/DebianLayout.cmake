# Run by cpack after it has staged the install and before it packs it: the Debian layout of a game, and the
# files Debian asks of every package (copyright, a compressed changelog and man page).
if(NOT CPACK_TEMPORARY_INSTALL_DIRECTORY)
  message(FATAL_ERROR "DebianLayout.cmake runs inside cpack (CPACK_PRE_BUILD_SCRIPTS)")
endif()
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

file(MAKE_DIRECTORY ${usr}/games ${usr}/share/games)
file(RENAME ${usr}/bin/brixel ${usr}/games/brixel)
file(REMOVE_RECURSE ${usr}/bin)
file(RENAME ${usr}/share/brixel ${usr}/share/games/brixel)

set(doc ${usr}/share/doc/brixel)
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${CPACK_BRIXEL_DEBIAN_COPYRIGHT} ${doc}/copyright)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  string(TIMESTAMP epoch "%s" UTC)
endif()
execute_process(COMMAND date -R -u -d @${epoch} OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${doc}/changelog "brixel (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Packaged from the source tree by scripts/package.sh.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}
")
foreach(file ${doc}/changelog ${usr}/share/man/man6/brixel.6)
  execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
