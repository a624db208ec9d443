#!/usr/bin/env bash
# Cross-builds the core and the file layer's system calls, with their tests, for 64-bit Windows
# with mingw-w64 and runs them under wine: the core is plain C++20, and on Windows converts
# CP949 through the system's code page instead of iconv; the file layer saves and reads through
# the Win32 calls on UTF-16 names. Installs the cross compiler and wine only when they are
# missing (scripts/windows-deps.sh, the packages of every Windows script).
# Usage: windows-core-check.sh [BUILD_DIR]   (default build-mingw)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-mingw}

scripts/windows-deps.sh

# wine keeps its Windows tree beside the build rather than in the user's home.
export WINEPREFIX="$PWD/$dir/wineprefix" WINEDEBUG=-all
if [ ! -f "$dir/build.ninja" ]; then
  # No optimisation: the suite runs in seconds either way, and GCC 12's -O2/-O3 warns falsely
  # (-Wrestrict) inside std::string for this target.
  cmake -S . -B "$dir" -G Ninja --preset mingw-w64-core >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
ctest --test-dir "$dir" --output-on-failure
