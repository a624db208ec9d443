#!/usr/bin/env bash
# Proves that the core layer carries no Qt: neither the compile lines of its sources and tests
# nor the link line of its test program name a Qt include path or library.
set -euo pipefail
build=${1:-build}
python3 - "$build" <<'PY'
import json, re, sys
build = sys.argv[1]
bad = []
for entry in json.load(open(f"{build}/compile_commands.json")):
    f = entry["file"]
    if re.search(r"/(core|tests/core)/", f):
        cmd = entry.get("command") or " ".join(entry.get("arguments", []))
        if re.search(r"qt", cmd, re.I):
            bad.append(f"compile line of {f} mentions Qt")
ninja = open(f"{build}/build.ninja").read()
m = re.search(r"^build tests/mzr_core_tests[ :].*?(?=^build )", ninja, re.M | re.S)
if not m:
    bad.append("no link step for tests/mzr_core_tests in build.ninja")
elif re.search(r"qt", m.group(0), re.I):
    bad.append("link line of the core tests mentions Qt")
for b in bad:
    print("layer check:", b)
sys.exit(1 if bad else 0)
PY
echo "layer check: core is free of Qt"
