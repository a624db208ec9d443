#!/usr/bin/env bash
# Builds the .deb of a build tree and checks it: its file list, the same files valid and
# answering once unpacked, lintian without errors, and its dependencies resolvable by apt on
# this machine (a simulated install: nothing is changed). Usage: package-check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)

rm -f "$build"/setmzr_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/setmzr_*.deb)
echo "package-check: $(basename "$package")"

root=$(mktemp -d)
trap 'rm -rf -- "$root"' EXIT
dpkg-deb -x "$package" "$root"
bash tests/install/check_tree.sh "$root" tests/install/package-files.txt

# The package's own list, as dpkg will install it, must be the unpacked one.
listed=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sort)
if ! diff <(sort tests/install/package-files.txt) <(printf '%s\n' "$listed"); then
    echo "package-check: the package lists other files than it unpacks" >&2
    exit 1
fi

lintian --fail-on error "$package"
apt-get install --simulate --no-install-recommends "$package" >/dev/null
echo "package-check: lintian has no errors and apt resolves the dependencies"
