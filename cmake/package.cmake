# The Debian packages of what the build installs (`cpack -G DEB`), one for each install
# component:
#   game    vorlan         the `vorlan` command, the game, its data, menu entry, icon,
#                          metainfo and manual page
#   server  vorlan-server  the game server, its systemd unit and manual page
#   tools   vorlan-tools   mkpack, savegame-tool, ai-probe and their manual pages
# A file joins a package by its install rule's component: install(FILES ... COMPONENT game).
# Tests, benchmarks and fuzz targets have no install rules, so they stay out.
set(VORLAN_MAINTAINER "Vorlan maintainers <maintainers@vorlan.invalid>"
    CACHE STRING "The packages' maintainer, as Name <address>")

# Each package's copyright and changelog, where Debian has them. The changelog's latest
# entry is the version the packages carry.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^vorlan \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: its latest entry is not version ${PROJECT_VERSION}"
                      " of project(): add an entry for the new version")
endif()
set(package_of_game vorlan)
set(package_of_server vorlan-server)
set(package_of_tools vorlan-tools)
set(CPACK_COMPONENTS_ALL game server tools)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_of_${component}})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir}
          COMPONENT ${component})
  # A version without a Debian revision is a native package's, whose changelog is
  # changelog.gz.
  vorlan_install_compressed(${changelog} ${doc_dir} ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package_of_${component}})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME vorlan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vorlan maintainers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE vorlan)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The packages of the libraries the programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each description: its summary, then the lines of the long description, under 80
# characters each.
set(CPACK_DEBIAN_GAME_DESCRIPTION "draughts game for blind and partially sighted players
A game of draughts (checkers) played entirely from the keyboard: every move,
capture and announcement is spoken through the screen reader and marked by
short sounds. Six rule variants, a computer opponent, saved games, and online
play against a friend through a game server.")
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The speech server is a separate program the game talks to, not a library it links: without
# it the game runs and says nothing. A braille display is reached through brltty.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS speech-dispatcher)
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS brltty)

set(CPACK_DEBIAN_SERVER_DESCRIPTION "game server for online play of the Vorlan draughts game
Pairs the players of online Vorlan games by a six-digit code and passes their
moves and chat between them. Every line, connection and wait is bounded, and
the server logs events, never what the players say. A systemd unit runs it as
a user with no privileges; the unit is installed but not enabled.")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# Its maintainer scripts tell systemd of the unit, which they never enable or start, stop a
# running server before its removal, and remove on purge the links that enabled the unit.
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/server/postinst
    ${PROJECT_SOURCE_DIR}/packaging/server/prerm ${PROJECT_SOURCE_DIR}/packaging/server/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_TOOLS_DESCRIPTION "tools for the files of the Vorlan draughts game
mkpack writes and unpacks the game's encrypted asset packs, savegame-tool shows
a saved game as JSON or writes one from JSON, and ai-probe answers positions
given as JSON lines with the moves of the game's computer opponent.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
include(CPack)
