#!/usr/bin/env bash
# Builds libmodbus for 64-bit Windows (mingw-w64) from Debian's own source package of the
# libmodbus that the Linux build uses (its patches applied), once, into a cache folder outside
# the checkout, and prints that folder: include/modbus, lib/libmodbus.dll.a, bin/libmodbus-5.dll
# and share/doc/libmodbus/copyright. Debian has no libmodbus for mingw-w64. The four sources are
# compiled directly with the library's own Windows configuration header (its configure script
# is not in the source package, and generating it would need the autotools); a shared library,
# so that the LGPL library stays replaceable beside mzr.exe. The folder is keyed by the
# versions, the compiler's and the flags, so a changed key builds afresh.
# Usage: windows-libmodbus.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows-deps.sh >&2

version=$(dpkg-query -W -f='${Version}' libmodbus-dev)
gcc_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix)
cc=x86_64-w64-mingw32-gcc-posix
cflags=(-O2 -DHAVE_CONFIG_H)
key_text="libmodbus=$version gcc=$gcc_version ${cflags[*]}"
key="$version-$(printf '%s' "$key_text" | sha256sum | cut -c1-12)"
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/setmzr-libmodbus-mingw
prefix=$cache_root/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The deb-src entry that apt-get source needs is the one the Qt build sets up.
if ! grep -rqs -e '^deb-src ' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "libmodbus for mingw-w64: no deb-src entry; run scripts/windows-qt.sh first" >&2
  exit 1
fi

mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
echo "Building libmodbus $version for mingw-w64 into $prefix (once)" >&2
(
  cd "$work"
  apt-get source -qq --download-only "libmodbus=$version" >&2 2>"$work/download.log" ||
    { cat "$work/download.log" >&2; exit 1; }
  # Unpacking applies Debian's patches (the security fixes among them).
  dpkg-source -x ./*.dsc source >/dev/null 2>"$work/unpack.log" ||
    { cat "$work/unpack.log" >&2; exit 1; }
)
src=$work/source/src
upstream=${version%%-*}
upstream=${upstream%%+*}
IFS=. read -r major minor micro <<<"$upstream"
sed -e "s/@LIBMODBUS_VERSION_MAJOR@/$major/" -e "s/@LIBMODBUS_VERSION_MINOR@/$minor/" \
  -e "s/@LIBMODBUS_VERSION_MICRO@/$micro/" -e "s/@LIBMODBUS_VERSION@/$upstream/g" \
  "$src/modbus-version.h.in" >"$src/modbus-version.h"
sed -e "s/@LIBMODBUS_VERSION@/$upstream/g" "$src/win32/config.h.win32" >"$src/config.h"

stage=$prefix.tmp
rm -rf "$stage"
mkdir -p "$stage/include/modbus" "$stage/lib" "$stage/bin" "$stage/share/doc/libmodbus"
objects=()
for source in modbus.c modbus-data.c modbus-rtu.c modbus-tcp.c; do
  "$cc" "${cflags[@]}" -I"$src" -c "$src/$source" -o "$work/${source%.c}.o"
  objects+=("$work/${source%.c}.o")
done
"$cc" -shared -o "$stage/bin/libmodbus-5.dll" "${objects[@]}" -lws2_32 \
  -Wl,--out-implib,"$stage/lib/libmodbus.dll.a"
x86_64-w64-mingw32-strip --strip-unneeded "$stage/bin/libmodbus-5.dll"
cp "$src/modbus.h" "$src/modbus-rtu.h" "$src/modbus-tcp.h" "$src/modbus-version.h" \
  "$stage/include/modbus/"
cp "$work/source/debian/copyright" "$stage/share/doc/libmodbus/copyright"

printf '%s\n' "$key_text" >"$stage/.key"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "libmodbus for mingw-w64 built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
