#!/usr/bin/env bash
# Cross-builds the core and the file layer's system calls, with their tests, for 64-bit Windows
# with mingw-w64 and runs them under wine: the core is plain C++20, and on Windows converts
# CP949 through the system's code page instead of iconv; the file layer saves and reads through
# the Win32 calls on UTF-16 names. Installs the cross compiler and wine only when they are
# missing.
# Usage: windows-core-check.sh [BUILD_DIR]   (default build-mingw)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-mingw}

packages=(g++-mingw-w64-x86-64-posix wine64 googletest)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -ne 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# wine keeps its Windows tree beside the build rather than in the user's home.
export WINEPREFIX="$PWD/$dir/wineprefix" WINEDEBUG=-all
if [ ! -f "$dir/build.ninja" ]; then
  # No optimisation: the suite runs in seconds either way, and GCC 12's -O2/-O3 warns falsely
  # (-Wrestrict) inside std::string for this target.
  cmake -S . -B "$dir" -G Ninja --preset mingw-w64-core >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
ctest --test-dir "$dir" --output-on-failure
