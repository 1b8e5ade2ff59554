# The Debian package of the desktop program: cmake --build --preset release --target package
# makes yumbelle_<version>_<arch>.deb with the program, the content pack, the desktop entry, the
# icons, the AppStream metainfo, the manual page, and the copyright and changelog Debian wants.
# Its dependencies are found by the package tools: dpkg-shlibdeps for the libraries the program
# links, and the shlibs entries dpkg keeps for the libraries it opens itself (see depends.cmake).
set(YUMBELLE_MAINTAINER "Yumbelle developers <developers@yumbelle.example.org>" CACHE STRING
    "The Debian package's maintainer")

set(_packaging ${CMAKE_CURRENT_LIST_DIR})
set(_doc ${CMAKE_BINARY_DIR}/package-doc)

# The manual page, from --help's text.
add_custom_command(OUTPUT ${_doc}/yumbelle.6.gz
  COMMAND ${CMAKE_COMMAND} -DUSAGE=${CMAKE_SOURCE_DIR}/desktop/usage.txt
          -DOUTPUT=${_doc}/yumbelle.6.gz -DVERSION=${PROJECT_VERSION} -P ${_packaging}/manpage.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/desktop/usage.txt ${_packaging}/manpage.cmake
  COMMENT "Manual page from --help's text")
# Debian's changelog of the package, compressed as the policy wants it.
configure_file(${_packaging}/changelog.in ${_doc}/changelog @ONLY)
add_custom_command(OUTPUT ${_doc}/changelog.gz
  COMMAND gzip -9nc ${_doc}/changelog > ${_doc}/changelog.gz
  DEPENDS ${_doc}/changelog)
add_custom_target(package_doc ALL DEPENDS ${_doc}/yumbelle.6.gz ${_doc}/changelog.gz)

install(FILES ${_doc}/yumbelle.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Debian keeps games in /usr/games: the package's program goes there (its content stays where
# the program looks beside it, ../share/yumbelle/content). A plain cmake --install keeps bin/.
install(CODE [[
  if(YUMBELLE_GAMES_FOLDER)
    set(_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(MAKE_DIRECTORY "${_root}/games")
    file(RENAME "${_root}/bin/yumbelle" "${_root}/games/yumbelle")
    file(GLOB _left "${_root}/bin/*")
    if(NOT _left)
      file(REMOVE_RECURSE "${_root}/bin")
    endif()
  endif()
]])
install(FILES ${_packaging}/copyright ${_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/yumbelle)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yumbelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${YUMBELLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cooking game for children")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${YUMBELLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_CUSTOM_INSTALL_VARIABLES YUMBELLE_GAMES_FOLDER=ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A child picks a cake pop or an ice cream, makes it with the fingers through a
short chain of cooking steps (drag ingredients into bowls, stir, bake,
freeze), decorates it from categories of toppings, eats it bite by bite, and
keeps pictures of it in a favourites gallery, the photo album or an e-mail.
.
The game plays in a window, or headless: without a display it plays its
built-in demo and saves a screenshot of every stage.")
# Computed when cpack runs: the libraries the built program opens itself.
set(CPACK_PROJECT_CONFIG_FILE ${_packaging}/depends.cmake)
set(CPACK_YUMBELLE_PROGRAM ${CMAKE_BINARY_DIR}/desktop/yumbelle)
set(CPACK_YUMBELLE_LIBRARY_ARCHITECTURE "${CMAKE_LIBRARY_ARCHITECTURE}")
include(CPack)
