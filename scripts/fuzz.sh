#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while (default 15 s):
# no crash, no leak, no undefined behaviour on any input. `scripts/fuzz.sh 600` runs longer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, fuzzers skipped"
  exit 0
fi
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  # The instrumentation is applied per fuzz target; the core is built with ASan+UBSan as well.
  CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMZR_BUILD_FUZZ=ON -DMZR_BUILD_TESTS=OFF -DMZR_BUILD_BENCH=OFF -DMZR_SANITIZE=ON \
    -DMZR_WERROR=ON >/dev/null
fi
# Seeds read beside a target's own corpus (libFuzzer writes only into the first folder).
declare -A seeds=([mzr_fuzz_settings_file]=tests/data)
mapfile -t targets < <(sed -n 's/^mzr_add_fuzzer(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
cmake --build "$dir" --target "${targets[@]}"
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  "$dir/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
    "$corpus" ${seeds[$t]:-} 2>"$dir/$t.log" || { tail -40 "$dir/$t.log"; exit 1; }
  echo "fuzz: $t ran ${seconds}s without a finding"
done
