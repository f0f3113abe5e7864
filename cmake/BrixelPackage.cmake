# The Debian package, packed by CPack's DEB generator from the same install rules as `cmake --install`:
# `cpack --config <build>/CPackConfig.cmake` (scripts/package.sh) writes brixel_<version>_<arch>.deb.
# Debian keeps games apart from other programs: DebianLayout.cmake moves the staged files into /usr/games
# and /usr/share/games/brixel (the game looks in both layouts) and adds what Debian asks of every package.

# Whoever publishes the package puts their own name here; .invalid is a domain nobody owns.
set(BRIXEL_MAINTAINER "The Brixel developers <brixel@brixel.invalid>"
    CACHE STRING "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brixel)
set(CPACK_PACKAGE_VENDOR "The Brixel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-removal puzzle game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRIXEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis line comes from the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Click a group of touching tiles of one colour to remove it: the tiles
above fall down and empty columns close up. A group of n tiles scores
n x n points; clear the board to reach the next level.")
# dpkg-shlibdeps names the packages of the libraries the binary links; the font is found through fontconfig
# at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# The fallback faces for names and translations in scripts DejaVu Sans lacks (Chinese, Japanese, Korean).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
# Read by DebianLayout.cmake, which runs inside cpack and sees only CPACK_ variables.
set(CPACK_BRIXEL_DEBIAN_COPYRIGHT ${PROJECT_SOURCE_DIR}/desktop/copyright)

include(CPack)
