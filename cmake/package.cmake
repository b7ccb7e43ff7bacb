# The Debian package of whatever the build installs: the game, its tools, its desktop files and
# the game server (`cpack -G DEB`). Tests, benchmarks and fuzz targets have no install rules,
# so they stay out.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlan)
set(CPACK_PACKAGE_VENDOR "Vorlan maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draughts game for blind and partially sighted players")
# The lines of the long description as they read in the package: under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "A game of draughts (checkers) played entirely from the
keyboard: every move, capture and announcement is spoken through the screen
reader and marked by short sounds. Six rule variants, a computer opponent,
saved games, and online play against a friend through a game server.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vorlan maintainers <maintainers@vorlan.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The packages of the libraries the programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The speech server is a separate program the game talks to, not a library it links: without
# it the game runs and says nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS speech-dispatcher)
include(CPack)
