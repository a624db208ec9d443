# What every source needs when the target is Windows.
if(NOT WIN32)
  return()
endif()

# windows.h without its min and max macros, which break std::min and std::max, and without
# the parts (sockets, OLE) that no source of ours uses.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)

if(MSVC)
  # The sources are UTF-8 (the Hangul texts of the window and the report), which MSVC would
  # otherwise read in the system's code page, CP949 on a Korean Windows.
  add_compile_options(/utf-8)
  # No advice to use the runtime's own "_s" forms of standard calls (getenv) that portable
  # code keeps.
  add_compile_definitions(_CRT_SECURE_NO_WARNINGS)
endif()
