# Warnings for every target of ours; MZR_WERROR turns them into errors (CI does).
add_library(mzr_warnings INTERFACE)
if(MSVC)
  # /permissive-: the standard's rules, as GCC and Clang keep them.
  target_compile_options(mzr_warnings INTERFACE /W4 /permissive- $<$<BOOL:${MZR_WERROR}>:/WX>)
else()
  target_compile_options(mzr_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    $<$<BOOL:${MZR_WERROR}>:-Werror>)
endif()
