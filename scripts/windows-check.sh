#!/usr/bin/env bash
# Installs the Windows package (scripts/windows-build.sh) silently into a fresh wine prefix and
# checks the installed programs there, under Xvfb:
# - the core, file-layer and Qt Serial Port suites, run from the installed folder (so on its
#   DLLs), the serial suite on two COM ports linked to a pseudo-terminal pair;
# - mzr.exe --version, models, new, report and report --pdf, whose files and text must be the
#   same bytes as the Linux mzr's (the PDF: its fonts embedded, its text the Linux PDF's);
# - the link commands against the Linux virtual relay through a COM port: identify,
#   download --verify, upload, status, fault read, scan;
# - the same relay behind tcp:// and mbtcp:// listeners: identify, download --verify, upload,
#   status, and a refused connection and a listener killed mid-run, each with exit 9;
# - mzr.exe simulate, the virtual relay at a TCP port (tcp://, and mbtcp:// with an address
#   list and a busy relay), driven by the Linux mzr, and its stop on Ctrl-C; its own suite;
# - setmzr.exe's production mode on its own virtual relay: the file downloaded, exit code 18;
# - setmzr.exe starts and shows its main window (its screenshot in the check's folder; with
#   MZR_UPDATE_SCREENSHOTS=1 also docs/windows-setmzr.png, the picture docs/windows.md shows);
# - the uninstaller removes the programs.
# A program that crashes under wine still exits 0, so every step is judged by what it printed.
# Usage: windows-check.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]   (default build-win64, build)
set -euo pipefail
cd "$(dirname "$0")/.."
win=$PWD/${1:-build-win64}
linux=$PWD/${2:-build}
mzr_linux=$linux/cli/mzr
root=$PWD
installer=$(ls -t "$win"/setmzr-*-win64.exe | head -1)

check=$win/check
rm -rf "$check"
mkdir -p "$check"
export WINEPREFIX=$check/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hands no QT_* variable to a Windows program (its own WINEQT_* stand in for them): the
# Linux session's settings never leak into the programs under test.

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "windows-check: $*" >&2
  exit 1
}
# Runs a Windows program, bounded in time, its stdout (CR LF as the console writes it, LF here)
# to $out and stderr to $err.
out=$check/out.txt
err=$check/err.txt
run() {
  timeout 120 wine "$@" >"$out" 2>"$err" || true
  sed -i 's/\r$//' "$out" "$err"
}
expect() {  # PATTERN WHAT: the last run printed PATTERN on stdout
  grep -q -- "$1" "$out" || { cat "$out" "$err" >&2; fail "$2"; }
}

# An X server of our own for the window program and for wine's own windows.
display=
for n in $(seq 90 120); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free X display"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

timeout 120 wineboot -i >/dev/null 2>&1 || true
# The interface font: wine's own faces, where Windows would have its system fonts.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

# The installer, silently, into its default folder, and back out at the end.
timeout 300 wine "$installer" /S || true
folder="$WINEPREFIX/drive_c/Program Files/SetMZR Series"
bin=$folder/bin
for f in mzr.exe setmzr.exe mzr-report-pdf.dll Qt6Core.dll platforms/qoffscreen.dll \
  platforms/qwindows.dll fonts/NanumGothicCoding.ttf Uninstall.exe; do
  [ -f "$bin/$f" ] || [ -f "$folder/$f" ] || fail "the installer left out $f"
done
[ -x "$mzr_linux" ] || fail "no Linux mzr at $mzr_linux (build the Linux tree first)"
echo "windows-check: installed into C:\\Program Files\\SetMZR Series"

# The suites of this tree, from the installed folder: the Qt Serial Port suite (the core's and
# the file layer's run in the core-only tree, scripts/windows-core-check.sh). Its COM pair: two
# pseudo-terminals linked by socat, COM5 and COM6 in the prefix.
socat pty,raw,echo=0,link="$check/com5" pty,raw,echo=0,link="$check/com6" &
pids+=($!)
for _ in $(seq 50); do [ -e "$check/com5" ] && [ -e "$check/com6" ] && break; sleep 0.1; done
ln -sfn "$check/com5" "$WINEPREFIX/dosdevices/com5"
ln -sfn "$check/com6" "$WINEPREFIX/dosdevices/com6"
export MZR_TEST_COM_PAIR=COM5,COM6
suites=(tests/platform/mzr_qt_serial_device_tests.exe)
for suite in "${suites[@]}"; do
  name=$(basename "$suite")
  cp "$win/$suite" "$bin/$name"
  run "$bin/$name"
  rm -f "$bin/$name"
  if ! grep -q '^\[  PASSED  \]' "$out" || grep -q '^\[  FAILED  \]' "$out"; then
    tail -30 "$out" >&2
    fail "$name did not pass"
  fi
  echo "windows-check: $name: $(grep '^\[  PASSED  \]' "$out")"
done

# The file commands: the same bytes as on Linux.
mzr=$bin/mzr.exe
run "$mzr" --version
expect '^mzr ' "mzr.exe --version printed no version"
run "$mzr" models
"$mzr_linux" models >"$check/models.linux"
cmp -s "$out" "$check/models.linux" || fail "mzr.exe models differs from Linux"
cd "$check"
run "$mzr" new MZR-A01 -o feeder.mzr tocrPickup=6.5 tocrCurve=VI
"$mzr_linux" new MZR-A01 -o feeder.linux.mzr tocrPickup=6.5 tocrCurve=VI
cmp -s feeder.mzr feeder.linux.mzr || fail "mzr.exe new wrote another file than Linux"
# A report carries the second it was made in its Date line; everything else is the same bytes.
undated() { grep -av '^     Date         : ' "$1"; }
run "$mzr" report feeder.mzr -o feeder.txt
"$mzr_linux" report feeder.mzr -o feeder.linux.txt
cmp -s <(undated feeder.txt) <(undated feeder.linux.txt) ||
  fail "mzr.exe report -o wrote another report than Linux"
run "$mzr" report feeder.mzr
"$mzr_linux" report feeder.mzr >feeder.linux.out
cmp -s <(undated "$out") <(undated feeder.linux.out) ||
  fail "mzr.exe report printed another text than Linux"
run "$mzr" report feeder.mzr --pdf feeder.pdf
[ -s feeder.pdf ] || { cat "$out" "$err" >&2; fail "mzr.exe report --pdf wrote no PDF"; }
pdffonts feeder.pdf >fonts.txt
grep -q 'NanumGothicCoding .* yes ' fonts.txt || { cat fonts.txt >&2; fail "the PDF's font is not embedded"; }
QT_QPA_PLATFORM=offscreen "$mzr_linux" report feeder.mzr --pdf feeder.linux.pdf
pdftotext -layout feeder.pdf feeder.pdf.txt
pdftotext -layout feeder.linux.pdf feeder.linux.pdf.txt
# The first line is the file's name and the time it was printed, and the Date line the time
# again; the rest must read the same
# words (pdftotext's layout guesses the width of a run of blanks from where the words stand).
words() { tail -n +2 "$1" | grep -v '^ *Date *: ' | tr -s ' '; }
cmp -s <(words feeder.pdf.txt) <(words feeder.linux.pdf.txt) ||
  { diff feeder.pdf.txt feeder.linux.pdf.txt | head -20 >&2; fail "the PDF's text differs from Linux's"; }
grep -q 'MZR-A01' feeder.pdf.txt || fail "the PDF's text cannot be read back"
echo "windows-check: version, models, new, report, report --pdf (fonts embedded, text as on Linux)"

# The link, end to end: the Linux virtual relay on a pseudo-terminal, COM7 in the prefix.
"$mzr_linux" simulate MZR-A01 --link "$check/relay" >/dev/null 2>"$check/relay.log" &
pids+=($!)
for _ in $(seq 50); do [ -e "$check/relay" ] && break; sleep 0.1; done
ln -sfn "$check/relay" "$WINEPREFIX/dosdevices/com7"
run "$mzr" identify --port COM7
expect 'MZR-A01' "identify through COM7"
run "$mzr" download feeder.mzr --port COM7 --yes --verify
grep -q 'verified: the relay reads back the settings written' "$err" ||
  { cat "$out" "$err" >&2; fail "download --verify did not verify"; }
run "$mzr" upload MZR-A01 -o uploaded.mzr --port COM7
[ -s uploaded.mzr ] || { cat "$out" "$err" >&2; fail "upload wrote no file"; }
"$mzr_linux" diff feeder.mzr uploaded.mzr >/dev/null || fail "the uploaded settings differ from the downloaded"
run "$mzr" status MZR-A01 --port COM7
expect '^Power Fail' "status printed no lamps"
run "$mzr" fault read MZR-A01 --port COM7
expect '^Fault Count' "fault read printed no record"
run "$mzr" scan --port COM7 --addresses 1-3 --bauds 9600
expect '^address 1, 9600 baud: MZR-A01' "scan found no relay"
echo "windows-check: identify, download --verify, upload, status, fault read, scan through COM7"

# Network links: the Linux virtual relay behind a listener of each kind (wine's Winsock is
# Linux's loopback underneath), through which mzr.exe runs the link commands; then a port that
# nobody listens on, and a listener killed while mzr.exe watches the relay's status. Both
# failures end with their own message and exit 9, never as a success.
run_code() {  # as run, with the program's exit code in $code
  code=0
  timeout 120 wine "$@" >"$out" 2>"$err" || code=$?
  sed -i 's/\r$//' "$out" "$err"
}
listen() {  # SCHEME: starts a listener on a free port, its URL in $url and its pid in $listener
  "$mzr_linux" simulate MZR-A01 --listen "$1://127.0.0.1:0" >"$check/$1.urls" 2>"$check/$1.log" &
  listener=$!
  pids+=($listener)
  url=
  for _ in $(seq 50); do
    url=$(grep -m1 "^$1://" "$check/$1.urls" || true)
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || { cat "$check/$1.log" >&2; fail "the virtual relay printed no $1:// URL"; }
}
for scheme in tcp mbtcp; do
  listen "$scheme"
  run "$mzr" --trace identify --port "$url"
  expect 'MZR-A01' "identify through $url"
  # The trace's notes of a network link, as on Linux: what the open keeps, and each MBAP header.
  case $scheme in
    tcp) note="$url: RTU frames on a TCP stream" ;;
    mbtcp) note="stream TX MBAP 00 01 00 00 00 06 01 (transaction 1, unit 1;" ;;
  esac
  grep -qF -- "$note" "$err" || { cat "$err" >&2; fail "the trace through $url lacks \"$note\""; }
  run "$mzr" download feeder.mzr --port "$url" --yes --verify
  grep -q 'verified: the relay reads back the settings written' "$err" ||
    { cat "$out" "$err" >&2; fail "download --verify through $url did not verify"; }
  run "$mzr" upload MZR-A01 -o "uploaded-$scheme.mzr" --port "$url"
  [ -s "uploaded-$scheme.mzr" ] || { cat "$out" "$err" >&2; fail "upload through $url wrote no file"; }
  "$mzr_linux" diff feeder.mzr "uploaded-$scheme.mzr" >/dev/null ||
    fail "the settings uploaded through $url differ from the downloaded"
  run "$mzr" status MZR-A01 --port "$url"
  expect '^Power Fail' "status through $url printed no lamps"

  # Killed while mzr.exe waits on the link: the connection is closed under it.
  (
    watched=0
    timeout 120 wine "$mzr" status MZR-A01 --watch --port "$url" >"$check/watch.out" \
      2>"$check/watch.err" || watched=$?
    echo "$watched" >"$check/watch.code"
  ) &
  watcher=$!
  # Killed once the watch is connected (an established connection on the listener's port in
  # the kernel's table) and has had a status read, not before it connects.
  port_hex=$(printf %04X "${url##*:}")
  for _ in $(seq 100); do
    awk -v p=":$port_hex" '$4 == "01" && substr($2, length($2) - 4) == p { found = 1 }
      END { exit !found }' /proc/net/tcp && break
    sleep 0.1
  done
  sleep 2
  kill -9 "$listener"
  wait "$listener" 2>/dev/null || true
  wait "$watcher" || true
  sed -i 's/\r$//' "$check/watch.err"
  watched=$(cat "$check/watch.code")
  [ "$watched" = 9 ] && grep -q "The connection to $url was lost" "$check/watch.err" ||
    { cat "$check/watch.err" >&2; fail "a listener killed under status --watch ended with $watched"; }

  # Nobody listens there now.
  run_code "$mzr" identify --port "$url"
  [ "$code" = 9 ] && grep -q "Could not connect to $url: the connection was refused" "$err" ||
    { cat "$out" "$err" >&2; fail "a refused connection to $url ended with $code"; }
done
echo "windows-check: identify, download --verify, upload, status through tcp:// and mbtcp://;" \
  "a refused connection and a listener killed mid-run end with exit 9"
# The virtual relay on Windows, which has no pseudo-terminals: mzr.exe simulate serves its line
# only at --listen, driven here by the Linux mzr. Its stdout is a file, so the URL is there
# while it runs only if the program flushes it; Ctrl-C (wine turns SIGINT into the console's
# event) must end it within 10 s.
sim_out=$check/simulate.out
sim_err=$check/simulate.err
start_simulate() {  # ARGS...: starts mzr.exe simulate ARGS; sets sim_pid and sim_url
  : >"$sim_out"
  wine "$mzr" simulate "$@" >"$sim_out" 2>"$sim_err" &
  sim_pid=$!
  pids+=("$sim_pid")
  sim_url=
  for _ in $(seq 150); do
    sim_url=$(grep -a -m1 -o '^[a-z]*tcp://[^[:space:]]*' "$sim_out" || true)
    [ -n "$sim_url" ] && break
    sleep 0.2
  done
  [ -n "$sim_url" ] || { cat "$sim_out" "$sim_err" >&2; fail "mzr.exe simulate $* printed no URL"; }
}
stop_simulate() {
  kill -INT "$sim_pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$sim_pid" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$sim_pid" 2>/dev/null || fail "mzr.exe simulate did not stop within 10 s of Ctrl-C"
  wait "$sim_pid" 2>/dev/null || true
  grep -aq '^mzr simulate: stopped after [1-9][0-9]* requests' "$sim_err" ||
    { cat "$sim_err" >&2; fail "mzr.exe simulate did not stop as it should"; }
}
on_linux() {  # ARGS...: the Linux mzr, bounded in time, its stdout to $out and stderr to $err
  timeout 120 "$mzr_linux" "$@" >"$out" 2>"$err"
}

# Its own suite first, beside the installed libmodbus: the handler's replies through
# libmodbus's TCP backend against the golden frames, and the relay's loopback line.
cp "$win/tests/sim/mzr_sim_tests.exe" "$bin/"
run "$bin/mzr_sim_tests.exe"
rm -f "$bin/mzr_sim_tests.exe"
if ! grep -q '^\[  PASSED  \]' "$out" || grep -q '^\[  FAILED  \]' "$out"; then
  tail -30 "$out" >&2
  fail "mzr_sim_tests.exe did not pass"
fi
echo "windows-check: mzr_sim_tests.exe: $(grep '^\[  PASSED  \]' "$out")"

run "$mzr" simulate MZR-A01
grep -q 'Windows has no pseudo-terminals.*--listen' "$err" ||
  { cat "$out" "$err" >&2; fail "mzr.exe simulate without --listen did not say why"; }
run "$mzr" simulate MZR-A01 --link relay --listen tcp://127.0.0.1:0
grep -q -- '--link: Windows has no pseudo-terminals' "$err" ||
  { cat "$out" "$err" >&2; fail "mzr.exe simulate --link was not refused"; }

start_simulate MZR-A01 --listen tcp://127.0.0.1:0
[ "$(head -1 "$sim_out" | tr -d '\r')" = "$sim_url" ] ||
  { cat "$sim_out" >&2; fail "mzr.exe simulate's first line is not its URL"; }
on_linux identify --port "$sim_url" || { cat "$out" "$err" >&2; fail "identify at $sim_url"; }
expect '^MZR-A01 firmware 1.00' "identify at the Windows relay's tcp:// port"
on_linux download feeder.mzr --port "$sim_url" --yes --verify ||
  { cat "$out" "$err" >&2; fail "download --verify at $sim_url"; }
grep -q 'verified: the relay reads back the settings written' "$err" ||
  { cat "$out" "$err" >&2; fail "download --verify at $sim_url did not verify"; }
on_linux upload MZR-A01 -o uploaded-windows-relay.mzr --port "$sim_url" ||
  { cat "$out" "$err" >&2; fail "upload at $sim_url"; }
"$mzr_linux" diff feeder.mzr uploaded-windows-relay.mzr >/dev/null ||
  fail "the settings uploaded from the Windows relay differ from those downloaded"
on_linux status MZR-A01 --port "$sim_url" || { cat "$out" "$err" >&2; fail "status at $sim_url"; }
expect '^Power Fail' "status at the Windows relay printed no lamps"
# And the whole of it on Windows: mzr.exe at mzr.exe's relay.
run "$mzr" download feeder.mzr --port "$sim_url" --yes --verify
grep -q 'verified: the relay reads back the settings written' "$err" ||
  { cat "$out" "$err" >&2; fail "mzr.exe download --verify at mzr.exe's relay did not verify"; }
stop_simulate

# A line of three relays behind a Modbus TCP gateway, the third busy: the Linux mzr reaches
# the second by its unit id, and the busy one is a failure with the relay's own reason.
start_simulate MZR-A01 --address 1-3 --fault 3:exception:6 --listen mbtcp://127.0.0.1:0
case $sim_url in mbtcp://*) ;; *) fail "mzr.exe simulate took $sim_url for mbtcp://" ;; esac
on_linux identify --port "$sim_url" --address 2 ||
  { cat "$out" "$err" >&2; fail "identify at address 2 of $sim_url"; }
expect '^MZR-A01 firmware 1.00' "identify at address 2 behind the Windows relay's gateway"
if on_linux identify --port "$sim_url" --address 3; then
  cat "$out" "$err" >&2
  fail "a busy relay was reported as identified"
fi
grep -q 'exception 6' "$err" || { cat "$out" "$err" >&2; fail "the busy relay's exception was not told"; }
stop_simulate
echo "windows-check: mzr.exe simulate at tcp:// (identify, download --verify, upload, status)" \
  "and mbtcp:// (an address list, a busy relay), stopped by Ctrl-C"

# The window program's own virtual relay, in the production mode: with the stored port
# "virtual" and the production switch on (set in the registry, as a production line sets them),
# `setmzr.exe feeder.mzr` starts the relay of the file's model inside the program, behind a
# listener on the loopback address, downloads the file to it without asking and ends with exit
# code 18, which only the relay's echo of the write gives. The shell's log (on stderr by
# Qt's QT_FORCE_STDERR_LOGGING, which wine hands on from WINEQT_*) says what was opened; the
# production mode keeps no activity log. The switch and the port are put back afterwards, and
# the file leaves the recent files, so that the next start opens nothing.
program_key='HKCU\Software\Quenwal Co.\SetMZRSeries'
# Tried a few times: right after a program's exit the wineserver may still be busy with its
# ending under load, and a `reg` step started then has failed although nothing was wrong.
reg() {
  local try
  for try in 1 2 3 4 5; do
    timeout 60 wine reg "$@" >/dev/null 2>&1 && return 0
    [ "$try" = 5 ] || sleep 2
  done
  fail "wine reg $*"
}
reg add "$program_key\\AutoTest" /v Auto /t REG_DWORD /d 1 /f
reg add "$program_key\\COMM" /v Device /t REG_SZ /d virtual /f
run "$mzr" config
expect '^AutoTest/Auto *= *1$' "mzr.exe config does not read the production switch from the registry"
expect '^COMM/Device *= *virtual$' "mzr.exe config does not read the stored port from the registry"
activity_logs() { find "$WINEPREFIX/drive_c/users" -path '*SetMZRSeries/activity.log*' 2>/dev/null; }
[ -z "$(activity_logs)" ] || fail "an activity log before the window program ran: $(activity_logs)"
code=0
(cd "$check" && WINEQT_FORCE_STDERR_LOGGING=1 timeout 60 wine "$bin/setmzr.exe" feeder.mzr \
  >"$out" 2>"$err") || code=$?
sed -i 's/\r$//' "$out" "$err"
[ "$code" = 18 ] || { cat "$out" "$err" >&2; fail "setmzr.exe feeder.mzr in the production mode ended with $code"; }
for said in 'start-up: open "feeder.mzr" and download it (production mode)' \
  'port open: Virtual relay MZR-A01 on tcp://127.0.0.1:' \
  'production mode: the relay took the settings, exit 18'; do
  grep -qF -- "$said" "$err" || { cat "$err" >&2; fail "setmzr.exe's log lacks \"$said\""; }
done
[ -z "$(activity_logs)" ] || fail "the production mode kept an activity log: $(activity_logs)"
reg add "$program_key\\AutoTest" /v Auto /t REG_DWORD /d 0 /f
reg delete "$program_key\\COMM" /v Device /f
reg delete 'HKCU\Software\Quenwal co.\SetLXRSeries\Recent File List' /f
echo "windows-check: setmzr.exe feeder.mzr with the port \"virtual\" downloads to its own" \
  "virtual relay on a loopback listener and exits with 18"

# The window program: its main window appears, and its picture is kept in the check's folder;
# only an explicit request replaces the one in docs/, so a run leaves the checkout as it was.
openbox >/dev/null 2>&1 &
pids+=($!)
(cd "$check" && timeout 120 wine "$bin/setmzr.exe" >/dev/null 2>&1) &
setmzr_pid=$!
pids+=($setmzr_pid)
shown=
for _ in $(seq 180); do
  # The main frame: a window of the program's class as large as the frame (wine names it in
  # _NET_WM_NAME, which xwininfo does not show).
  if xwininfo -root -tree 2>/dev/null | grep '("setmzr.exe" "setmzr.exe")' |
    grep -Eq ' [0-9]{3,}x[0-9]{3,}\+'; then shown=yes; break; fi
  sleep 0.5
done
[ -n "$shown" ] || { xwininfo -root -tree >&2 || true; fail "setmzr.exe showed no main window"; }
sleep 3
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$check/windows-setmzr.png"
if [ "${MZR_UPDATE_SCREENSHOTS:-}" = 1 ]; then
  cp "$check/windows-setmzr.png" "$root/docs/windows-setmzr.png"
fi
echo "windows-check: setmzr.exe shows its main window ($check/windows-setmzr.png)"
kill "$setmzr_pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true

# The uninstaller runs from a copy of itself in the temporary folder, so that it can remove
# itself too; the wait is for that copy.
timeout 120 wine "$folder/Uninstall.exe" /S || true
timeout 120 wineserver -w || true
[ ! -e "$folder" ] || { find "$folder" >&2; fail "the uninstaller left files behind"; }
echo "windows-check: uninstalled"
