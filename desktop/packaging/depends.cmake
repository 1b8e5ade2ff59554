# Run by cpack (CPACK_PROJECT_CONFIG_FILE): the program opens SDL2 and SDL2_mixer itself when a
# window or sound first needs them, so dpkg-shlibdeps, which reads what a program links, does
# not see them. Their names are read from the program, and each one's dependency is the shlibs
# entry of the installed package that holds it: what dpkg-shlibdeps would have written.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(soname_pattern "lib[A-Za-z0-9_+-]+-[0-9.]+\\.so\\.[0-9]+")
file(STRINGS "${CPACK_YUMBELLE_PROGRAM}" texts REGEX "${soname_pattern}$")
string(REGEX MATCHALL "${soname_pattern}" opened "${texts}")
list(REMOVE_DUPLICATES opened)
set(depends "")
foreach(soname IN LISTS opened)
  set(path /usr/lib/${CPACK_YUMBELLE_LIBRARY_ARCHITECTURE}/${soname})
  execute_process(COMMAND dpkg-query -S ${path} OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "no installed package holds ${path}, which the program opens")
  endif()
  # "libsdl2-2.0-0:amd64: /usr/lib/..."
  string(REGEX REPLACE ": .*$" "" owner "${owner}")
  string(REGEX REPLACE ",.*$" "" owner "${owner}")
  execute_process(COMMAND dpkg-query --control-show ${owner} shlibs OUTPUT_VARIABLE shlibs
                  RESULT_VARIABLE failed ERROR_QUIET)
  # "libSDL2-2.0.so.0" is "libSDL2-2.0 0" in a shlibs file.
  string(REGEX REPLACE "^(.*)\\.so\\.([0-9]+)$" "\\1 \\2" key "${soname}")
  string(REGEX REPLACE "[+.]" "\\\\\\0" pattern "${key}")
  if(failed OR NOT shlibs MATCHES "(^|\n)${pattern} ([^\n]+)")
    message(FATAL_ERROR "${owner} has no shlibs entry for ${soname}")
  endif()
  list(APPEND depends "${CMAKE_MATCH_2}")
endforeach()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "opened by the program: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
