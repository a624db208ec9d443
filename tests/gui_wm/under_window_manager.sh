#!/usr/bin/env bash
# Runs PROGRAM on an X server of its own with a screen of SIZE pixels ("1280x720") and openbox
# managing its windows, as a desktop shows them. The server picks a free display itself, so
# that several runs can go at once; every wait is bounded, and the server, the window manager
# and their files are gone when this script ends, however PROGRAM ends.
# Usage: under_window_manager.sh SIZE PROGRAM [ARGUMENTS...]
set -euo pipefail
size=$1
shift
fail() {
    echo "under_window_manager: $*" >&2
    exit 1
}
for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
server=
manager=
program=
cleanup() {
    for pid in $program $manager $server; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
# A time limit that ends this script still ends the two.
trap 'exit 143' TERM INT HUP

# Waits up to ten seconds, while the process PID runs, for FILE to pass the test TEST ("-s":
# written, "-e": there), else fails with WHAT.
wait_for() {
    local test=$1 file=$2 pid=$3 what=$4
    for _ in $(seq 200); do
        [ "$test" "$file" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$work"/*.log >&2 2>/dev/null || true
    fail "$what"
}

# -displayfd: the server writes the number of the display it took once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
wait_for -s "$work/display" "$server" "Xvfb did not start"
display=:$(head -n 1 "$work/display")

# openbox runs its start-up command once it manages the screen. Its configuration and cache
# are its defaults, not the user's.
mkdir -p "$work/config" "$work/cache"
DISPLAY=$display XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    openbox --sm-disable --startup "touch $work/managing" >"$work/openbox.log" 2>&1 &
manager=$!
wait_for -e "$work/managing" "$manager" "openbox did not start"

# In the background, so that a signal to this script is taken at once, not after PROGRAM.
# The server has no session bus; without an address of one that fails at once, D-Bus would
# look for a bus through the display (and keep memory it found there, which a leak checker
# reports).
DISPLAY=$display QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus \
    timeout --kill-after=5 100 "$@" &
program=$!
status=0
wait "$program" || status=$?
program=
exit "$status"
