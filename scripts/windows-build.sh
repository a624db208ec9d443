#!/usr/bin/env bash
# Builds the two programs for 64-bit Windows on this Debian machine: Qt and libmodbus for
# mingw-w64 from Debian's sources (once, cached outside the checkout: scripts/windows-qt.sh,
# scripts/windows-libmodbus.sh), then setmzr.exe, mzr.exe with its PDF module and its virtual
# relay, and the Qt Serial Port suite, then the run-time folder beside them (Qt's libraries and
# plugins, libmodbus, the compiler's runtime, the report's fonts: what windeployqt would gather
# on Windows), stripped, and setmzr-VERSION-win64.exe, the installer, with NSIS.
# Usage: windows-build.sh [BUILD_DIR]   (default build-win64; the installer is left in it)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-win64}

qt=$(scripts/windows-qt.sh)
modbus=$(scripts/windows-libmodbus.sh)
# Test discovery and the man page would start wine while building; neither is done here, but
# any wine the build starts keeps its Windows tree beside the build.
export WINEPREFIX="$PWD/$dir/wineprefix" WINEDEBUG=-all

runtime=$PWD/$dir/runtime
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64-qt.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DMZR_WERROR=ON -DMZR_BUILD_BENCH=OFF -DMZR_CORE_SUITES=OFF \
    -DMZR_GTEST_SOURCE_DIR=/usr/src/googletest \
    -DMZR_WINDOWS_RUNTIME_DIR="$runtime" -DMZR_LIBMODBUS_DIR="$modbus" >/dev/null
else
  # A tree configured before, perhaps against another libmodbus build.
  cmake "$dir" -DMZR_LIBMODBUS_DIR="$modbus" >/dev/null
fi

# The run-time folder, laid out as windeployqt lays it out: the libraries beside the programs,
# the plugins in folders of their kind there (Qt looks in the program's folder for them).
rm -rf "$runtime"
mkdir -p "$runtime/platforms" "$runtime/styles" "$runtime/fonts" "$runtime/licences"
for lib in Core Gui Widgets PrintSupport SerialPort; do
  cp "$qt/bin/Qt6$lib.dll" "$runtime/"
done
# The window system, and the offscreen platform on which `mzr report --pdf` paints.
cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$runtime/platforms/"
cp "$qt/plugins/styles/"*.dll "$runtime/styles/"
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# The virtual relay's Modbus library (LGPL), a DLL of its own beside both programs, with its terms.
cp "$modbus/bin/libmodbus-5.dll" "$runtime/"
cp "$modbus/share/doc/libmodbus/copyright" "$runtime/licences/libmodbus.txt"
cp "$gcc_runtime/libstdc++-6.dll" "$gcc_runtime/libgcc_s_seh-1.dll" \
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$runtime/"
# The report's face (print/shipped_fonts.h): Qt's offscreen platform on Windows sees no system
# fonts, and Windows has no NanumGothicCoding.
cp /usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf \
  /usr/share/fonts/truetype/nanum/NanumGothicCodingBold.ttf "$runtime/fonts/"
cp /usr/share/doc/fonts-nanum/copyright "$runtime/fonts/LICENCE.txt"
find "$runtime" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

cmake --build "$dir" --parallel "$(nproc)"
# The licence page is written when the tree is configured; the fonts' licence is there now.
cmake "$dir" >/dev/null
(cd "$dir" && cpack -G NSIS >/dev/null)
ls "$dir"/setmzr-*-win64.exe
