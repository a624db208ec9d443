#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (mingw-w64) from Debian's own source packages of the Qt that the
# Linux build uses, once, into a cache folder outside the checkout, and prints that Qt's prefix.
# Debian has no Qt for mingw-w64; its host tools (moc, rcc, uic) are taken from the Linux Qt,
# which is why the sources must be the very versions installed. The folder is keyed by those
# versions, the compiler's and the configure flags, so a changed key builds afresh and an
# unchanged one is re-used; the source and build trees are removed after the install.
# Only what the programs need: qtbase's Core, Gui, Widgets and PrintSupport, and qtserialport.
# Usage: windows-qt.sh   (QT_MINGW_JOBS sets the build's parallelism, default nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows-deps.sh >&2

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

base_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
serial_version=$(dpkg-query -W -f='${Version}' qt6-serialport-dev)
gxx_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)

# Shared, Release; no OpenGL (INPUT_opengl=no too, or 6.4 keeps dynamic GL), no D-Bus, SQL,
# network or ICU; Qt's bundled third-party libraries rather than whatever the mingw root holds;
# no tablet events (Debian's repacked source removes the wintab header); no test library; no
# tools, examples or tests. Direct2D stays: without it 6.4's Qt Gui leaves out the DirectWrite
# code that its windows platform and print engine call all the same.
qtbase_flags=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_icu=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_testlib=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
)
key_text="qtbase=$base_version qtserialport=$serial_version g++=$gxx_version ${qtbase_flags[*]}"
key="$base_version-$(printf '%s' "$key_text" | sha256sum | cut -c1-12)"
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/setmzr-qt-mingw
prefix=$cache_root/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# apt-get source needs a deb-src entry for the same Debian archive and suites as the packages.
sources_file=/etc/apt/sources.list.d/setmzr-deb-src.sources
if ! grep -rqs -e '^deb-src ' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  stanzas=$(awk -v RS= '/(^|\n)Types:[^\n]*deb/ && /URIs:[^\n]*debian/ {
      sub(/Types:[^\n]*/, "Types: deb-src"); print $0 "\n" }' /etc/apt/sources.list.d/*.sources \
      2>/dev/null || true)
  lines=$(sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list 2>/dev/null || true)
  if [ -n "$stanzas" ]; then
    printf '%s\n' "$stanzas" | "${sudo[@]}" tee "$sources_file" >/dev/null
  fi
  if [ -n "$lines" ]; then
    printf '%s\n' "$lines" | "${sudo[@]}" tee /etc/apt/sources.list.d/setmzr-deb-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq >&2
fi

mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/build.XXXXXX")
# Kept when a step fails, with its log, for a look; removed with the sources once installed.
failed() {
  grep -E -m20 -A12 '^FAILED:|CMake Error' "$1" >&2 || tail -40 "$1" >&2
  echo "Qt for mingw-w64: failed, see $1" >&2
  exit 1
}
jobs=${QT_MINGW_JOBS:-$(nproc)}
start=$(date +%s)
echo "Building Qt $base_version for mingw-w64 into $prefix (once; a few minutes on many cores)" >&2
(
  cd "$work"
  apt-get source -qq --download-only "qt6-base=$base_version" "qt6-serialport=$serial_version" >&2
  for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null 2>"$work/unpack.log"; done
)
qtbase_src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
serial_src=$(find "$work" -maxdepth 1 -type d -name 'qt6-serialport-*' | head -1)
stage=$prefix.tmp
rm -rf "$stage"

cmake -S "$qtbase_src" -B "$work/qtbase-build" -G Ninja \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
  -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
  -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
  -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32 \
  -DCMAKE_INSTALL_PREFIX="$stage" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${qtbase_flags[@]}" >"$work/qtbase-configure.log" 2>&1 || failed "$work/qtbase-configure.log"
cmake --build "$work/qtbase-build" --parallel "$jobs" >"$work/qtbase-build.log" 2>&1 ||
  failed "$work/qtbase-build.log"
cmake --install "$work/qtbase-build" >/dev/null

cmake -S "$serial_src" -B "$work/serial-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$stage/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64-qt.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >"$work/serial-configure.log" 2>&1 ||
  failed "$work/serial-configure.log"
cmake --build "$work/serial-build" --parallel "$jobs" >"$work/serial-build.log" 2>&1 ||
  failed "$work/serial-build.log"
cmake --install "$work/serial-build" >/dev/null

printf '%s\n' "$key_text" >"$stage/.key"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$work"
echo "Qt for mingw-w64 built in $(($(date +%s) - start)) s with $jobs jobs" >&2
echo "$prefix"
