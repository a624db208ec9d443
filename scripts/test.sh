#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (warnings as errors), the layer and
# format checks, the .deb and its checks, the core and the file layer cross-built for Windows
# and tested under wine, the two programs built for Windows (on a Qt built once from Debian's
# sources and cached outside the checkout), their installer installed under wine and the
# installed programs checked there, the test suites again under AddressSanitizer and UBSan,
# and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# A fresh tree is built without debug information: the tests need none, and it is a quarter of
# the compile time. A tree configured before keeps its build type.
scripts/build.sh build -DMZR_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
scripts/check-layers.sh build
scripts/format-check.sh
ctest --test-dir build --output-on-failure --timeout 120 -j "$(nproc)"
scripts/package-check.sh build
scripts/windows-core-check.sh build-mingw
scripts/windows-build.sh build-win64
scripts/windows-check.sh build-win64 build

# Line tables are all that the sanitizers' reports need of the debug information. The fault
# matrix's rows run the transactions that the link and window suites run here too, and mostly
# wait out the relay's delays and the pages' timers (one row a minute): they run once, above.
scripts/build.sh build-asan -DMZR_WERROR=ON -DMZR_SANITIZE=ON -DMZR_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 240 -j "$(nproc)" -LE fault-matrix

scripts/fuzz.sh 10
