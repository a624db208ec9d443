# The two programs for 64-bit Windows with mingw-w64 on the Qt that scripts/windows-qt.sh
# builds. Chain-loaded by that Qt's own toolchain file, which puts the Qt prefix into the find
# root: cmake -DCMAKE_TOOLCHAIN_FILE=QT/lib/cmake/Qt6/qt.toolchain.cmake
#   -DQT_CHAINLOAD_TOOLCHAIN_FILE=this. The compiler is that of the core's cross build, but the
# programs link the compiler's runtime as Qt's libraries do (as DLLs deployed beside them), so
# that one C++ runtime serves the process rather than a copy of it on each side.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
