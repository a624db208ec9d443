#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 15 s): no crash,
# no leak, no undefined behaviour on any input.
#
# Each target starts from its kept corpus in fuzz/corpus/TARGET (plus its seeds). A short run
# (the test command's) writes what it finds into build-fuzz/ only, so it never dirties the
# checkout. A run of 60 s or more (`scripts/fuzz.sh 600`) merges what it found into
# fuzz/corpus/TARGET, keeping only inputs that reach new code: commit them, and the next short
# run starts where the long one ended. A finding is written to build-fuzz/TARGET-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
keep_from_seconds=60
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
# Seeds read beside a target's corpus: the good and broken settings files of the test corpus.
declare -A seeds=([mzr_fuzz_settings_file]=tests/data)
mapfile -t targets < <(sed -n 's/^mzr_add_fuzzer(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
cmake --build "$dir" --target "${targets[@]}"
for t in "${targets[@]}"; do
  kept="fuzz/corpus/$t"
  found="$dir/corpus/$t"
  mkdir -p "$kept" "$found"
  # libFuzzer adds new inputs only to the first folder it is given: the scratch one.
  "$dir/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$dir/$t-" "$found" "$kept" ${seeds[$t]:-} 2>"$dir/$t.log" ||
    { tail -40 "$dir/$t.log"; exit 1; }
  if [ "$seconds" -ge "$keep_from_seconds" ]; then
    before=$(find "$kept" -type f | wc -l)
    "$dir/fuzz/$t" -merge=1 -rss_limit_mb=2048 "$kept" "$found" 2>>"$dir/$t.log" ||
      { tail -40 "$dir/$t.log"; exit 1; }
    after=$(find "$kept" -type f | wc -l)
    echo "fuzz: $t ran ${seconds}s without a finding; $kept: $before -> $after inputs"
  else
    echo "fuzz: $t ran ${seconds}s without a finding"
  fi
done
