# The build's own version, for `--version` and the About box: the project's version, and the
# commit it was built from when the source is a git checkout (a tarball build has none).
find_package(Git QUIET)
set(MZR_VERSION_TEXT "${PROJECT_VERSION}")
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" rev-parse --short=10 HEAD
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE MZR_GIT_COMMIT
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE git_result)
  if(git_result EQUAL 0 AND MZR_GIT_COMMIT)
    set(MZR_VERSION_TEXT "${PROJECT_VERSION} (${MZR_GIT_COMMIT})")
  endif()
endif()

set(MZR_VERSION_DIR "${PROJECT_BINARY_DIR}/generated/version")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_version.h.in"
               "${MZR_VERSION_DIR}/build_version.h" @ONLY)
add_library(mzr_build_version INTERFACE)
target_include_directories(mzr_build_version INTERFACE "${MZR_VERSION_DIR}")
