# Installs the build tree under /usr into ROOT (DESTDIR) and checks it with check_tree.sh. The
# package's files outside the install rules (its doc folder) are the only ones a plain install
# has too, so the list is the package's.
file(REMOVE_RECURSE "${ROOT}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  OUTPUT_QUIET
  RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
execute_process(COMMAND bash ${CHECK} ${ROOT} ${FILES} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the installed tree failed its check")
endif()
