#!/usr/bin/env bash
# Proves that the core layer carries no Qt: neither the compile lines of its sources and tests
# nor the link line of its test program name a Qt include path or library; nor do those of the
# file layer's system calls, the network stream and their tests, which the Windows cross build
# runs, nor those of the platform's base and the command-line tool's commands, nor the link line
# of `mzr` on POSIX systems. Also proves that every core source compiles against its own layer's
# include view only, so that the compiler refuses an include of a higher layer (tests/layers
# probes the views themselves).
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
    cmd = entry.get("command") or " ".join(entry.get("arguments", []))
    qt_free = (r"/(mzr_platform_files_os|mzr_files_tests|mzr_platform_net|mzr_net_tests|"
               r"mzr_platform_base|mzr_platform_base_tests|mzr_cli_common)\.dir/")
    if re.search(qt_free, cmd) and re.search(r"qt", cmd, re.I):
        bad.append(f"compile line of {f} mentions Qt")
# Each core folder's layer, bottom up; a layer sees its own folders and those of the layers
# before it.
layers = [("base", ["ui", "runtime", "store", "text"]), ("comm", ["comm"]),
          ("models", ["models"]), ("pages", ["pages"]), ("doc", ["doc"]), ("app", ["app"])]
layer_of = {folder: name for name, folders in layers for folder in folders}
for entry in json.load(open(f"{build}/compile_commands.json")):
    m = re.search(r"/core/([a-z_]+)/[^/]+$", entry["file"])
    if not m or "/tests/" in entry["file"]:
        continue
    layer = layer_of.get(m.group(1))
    cmd = entry.get("command") or " ".join(entry.get("arguments", []))
    includes = re.findall(r"(?:^|\s)-I\s*(\S+)", cmd)
    if layer is None:
        bad.append(f"{entry['file']} lies in a core folder of no layer")
    elif [i.rstrip("/").endswith(f"include_views/{layer}") for i in includes] != [True]:
        bad.append(f"{entry['file']} is not compiled against the {layer} view alone: {includes}")
ninja = open(f"{build}/build.ninja").read()
m = re.search(r"^build tests/mzr_core_tests[ :].*?(?=^build )", ninja, re.M | re.S)
if not m:
    bad.append("no link step for tests/mzr_core_tests in build.ninja")
elif re.search(r"qt", m.group(0), re.I):
    bad.append("link line of the core tests mentions Qt")
m = re.search(r"^build tests/files/mzr_files_tests[ :].*?(?=^build )", ninja, re.M | re.S)
if not m:
    bad.append("no link step for tests/files/mzr_files_tests in build.ninja")
elif re.search(r"qt", m.group(0), re.I):
    bad.append("link line of the file layer's tests mentions Qt")
# Absent from a tree configured for the core alone, or for Windows.
m = re.search(r"^build tests/platform_base/mzr_platform_base_tests[ :].*?(?=^build )", ninja,
              re.M | re.S)
if m and re.search(r"qt", m.group(0), re.I):
    bad.append("link line of the platform base's tests mentions Qt")
# On POSIX systems `mzr` runs on the platform without Qt (cli/command_link.h), unless the build
# asked for the Qt link that Windows uses.
cache = open(f"{build}/CMakeCache.txt").read()
if not re.search(r"^MZR_CLI_ON_QT:BOOL=ON$", cache, re.M):
    m = re.search(r"^build cli/mzr[ :].*?(?=^build )", ninja, re.M | re.S)
    if not m:
        bad.append("no link step for cli/mzr in build.ninja")
    elif re.search(r"qt", m.group(0), re.I):
        bad.append("link line of mzr mentions Qt")
for b in bad:
    print("layer check:", b)
sys.exit(1 if bad else 0)
PY
echo "layer check: core, the file layer's system calls, the platform's base and mzr are free of" \
  "Qt, and each core layer sees only itself and those below"
