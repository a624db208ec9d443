#!/usr/bin/env bash
# The fault matrix of docs/virtual-relay.md, made by a run of its tests (tests/fault_matrix):
# every fault of the virtual relay against what a download, an upload, a status poll and the
# production mode show the user.
#
#   scripts/fault-matrix.sh [BUILD_DIR]          builds and runs the rows, rewrites the table
#   scripts/fault-matrix.sh --check BUILD_DIR    fails when that page's table differs from
#                                                the rows of the last run (a ctest test)
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
build=${1:-build}
binary=$build/tests/fault_matrix/mzr_fault_matrix_tests
rows=$build/tests/fault_matrix/rows
page=docs/virtual-relay.md
begin='<!-- fault-matrix:begin -->'
end='<!-- fault-matrix:end -->'

if ! $check; then
  cmake --build "$build" --target mzr_fault_matrix_tests
  # The rows mostly wait on the master's timers; eight at a time keeps a shared machine usable.
  jobs=$(($(nproc) < 8 ? $(nproc) : 8))
  ctest --test-dir "$build" -L fault-matrix -E fault_matrix_readme --output-on-failure \
    -j "$jobs"
fi

# The rows in the order the test declares them; a row whose test failed has no file.
table() {
  cat "$rows/header.md"
  local name
  for name in $("$binary" --gtest_list_tests --gtest_filter='Faults/FaultMatrixRow.*' |
    sed -n 's|^  Written/\([^ ]*\).*|\1|p'); do
    if [ ! -f "$rows/$name.md" ]; then
      echo "fault matrix: no row '$name' in $rows; its test failed or has not run" >&2
      return 1
    fi
    cat "$rows/$name.md"
  done
}

generated=$(mktemp)
trap 'rm -f "$generated" "$generated.page"' EXIT
table >"$generated"

if [ "$(grep -cxF -e "$begin" -e "$end" "$page")" -ne 2 ]; then
  echo "fault matrix: $page needs one '$begin' line and one '$end' line" >&2
  exit 1
fi
awk -v begin="$begin" -v end="$end" -v table="$generated" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0 }
  !skipping { print }
' "$page" >"$generated.page"

if $check; then
  if ! diff -u --label "$page" --label "the rows of $build" "$page" "$generated.page"; then
    echo "fault matrix: the table of $page is not what the faults do now;" \
      "scripts/fault-matrix.sh regenerates it" >&2
    exit 1
  fi
  echo "fault matrix: the table of $page matches the run"
else
  cp "$generated.page" "$page"
  echo "fault matrix: $(($(wc -l <"$generated") - 2)) rows written into $page"
fi
