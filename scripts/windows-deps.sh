#!/usr/bin/env bash
# Installs the Debian packages of the Windows build and its check, only those that are missing:
# the cross compiler, what unpacks Debian's Qt sources, wine, NSIS, and the X server, the
# screenshot tools and the fonts the window program is shown with, and socat, which links two
# pseudo-terminals into the COM port pair of the serial suite.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev
  wine wine64 nsis
  xvfb xauth openbox x11-apps x11-utils netpbm fonts-nanum fonts-wine poppler-utils socat
  googletest cmake ninja-build
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
