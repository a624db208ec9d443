# Warnings for every target of ours; MZR_WERROR turns them into errors (CI does).
add_library(mzr_warnings INTERFACE)
target_compile_options(mzr_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
  $<$<BOOL:${MZR_WERROR}>:-Werror>)
