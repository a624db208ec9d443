#!/usr/bin/env bash
# Builds the program and runs it. With a display (DISPLAY or WAYLAND_DISPLAY set) that is the
# window program, setmzr, with any arguments given here. Without one it is the command-line
# tool against a virtual relay: the relay starts on a pseudo-terminal, `mzr identify` reads
# its identity over Modbus RTU with every frame traced, and the relay stops again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/gui/setmzr "$@"
fi
mzr=build/cli/mzr

model=MZR-A01
fifo=$(mktemp -u)
mkfifo "$fifo"
"$mzr" simulate "$model" >"$fifo" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r device <"$fifo"
echo "virtual relay $model on $device"
# The virtual relay answers at address 1, whatever address the store holds for real relays.
"$mzr" --trace identify --port "$device" --address 1 --model-chars 7
