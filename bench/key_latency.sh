#!/usr/bin/env bash
# From a key at the X server to the window's repaint (bench/key_latency.cpp
# waits for the server's DAMAGE report), under Xvfb with a session bus, for
# the calculator beside the floor (bench/empty_window.cpp, whose display
# takes the key as text): the first key after a start, a digit, "=" on a
# short tape and on a 100,000-line one. Medians and each program's
# slowest, in milliseconds; a frame is 16.7 ms. The floor has no tape: its
# line edit stops taking "=" long before 100,000.
# Usage: bench/key_latency.sh [PATH/TO/tobrin] [RUNS]
set -euo pipefail
tobrin=${1:-build/release/app/tobrin}
runs=${2:-9}
bench=$(dirname "$tobrin")/../bench
floor=$bench/tobrin_empty_window
probe=$bench/tobrin_key_latency
for program in "$floor" "$probe"; do
  [ -x "$program" ] || { echo "no $program (build with TOBRIN_BENCH=ON)" >&2; exit 1; }
done

here=$(dirname "$0")
. "$here/../tests/xvfb.sh"
. "$here/../tests/session_bus.sh"
. "$here/../tests/atspi_bus.sh"
version=$("$tobrin" --version | awk '{print $2}')
title="Tobrin v$version"
pid=""
atspi_bus=""
# Every step whatever the one before gave: set -e holds in a trap too, and a
# kill of a process already gone once left the bus and the X server running.
cleanup() {
  set +e
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$atspi_bus" ] && kill "$atspi_bus" 2>/dev/null
  stop_session_bus
  stop_xvfb
}
trap cleanup EXIT
start_xvfb
start_session_bus
export QT_QPA_PLATFORM=xcb

start() {  # program
  if [ "$1" = "$floor" ]; then "$1" "$title" >/dev/null 2>&1 & else "$1" >/dev/null 2>&1 & fi
  pid=$!
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }
median() { sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]}'; }
slowest() { sort -n | tail -1; }
report() {  # label, times (one a line)
  printf '%s | %s | %s\n' "$1" "$(median <<<"$2")" "$(slowest <<<"$2")"
}

echo "key | median (ms) | slowest (ms)"
echo "--- | --- | ---"
for program in "$tobrin" "$floor"; do
  name=Tobrin; [ "$program" = "$floor" ] && name="the Qt floor"
  first=""
  for _ in $(seq "$runs"); do
    start "$program"
    first+="$("$probe" "$title" 5 1)"$'\n'
    stop
  done
  report "$name, the first key after a start" "$first"
  start "$program"
  report "$name, a digit" "$("$probe" "$title" 5 $((runs + 1)) | tail -n +2)"
  stop
  start "$program"
  "$probe" "$title" 1 1 >/dev/null
  xdotool type --delay 20 "+1"
  report "$name, = on a short tape" "$("$probe" "$title" = "$runs")"
  if [ "$program" = "$tobrin" ]; then
    "$probe" "$title" = 0 100000
    python3 "$here/startup_probe.py" idle "$pid"
    report "$name, = on a 100,000-line tape" "$("$probe" "$title" = "$runs")"
  fi
  stop
done
# Again with a screen reader's bus, so that Qt's bridge is live and every
# "=" is also told (its new line, the display, the announcement).
if [ -x /usr/libexec/at-spi-bus-launcher ] && start_atspi_bus >/dev/null; then
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  start "$tobrin"
  "$probe" "$title" 1 1 >/dev/null
  xdotool type --delay 20 "+1"
  report "Tobrin with a screen reader's bus, = on a short tape" "$("$probe" "$title" = "$runs")"
  "$probe" "$title" = 0 100000
  python3 "$here/startup_probe.py" idle "$pid"
  report "Tobrin with a screen reader's bus, = on a 100,000-line tape" "$("$probe" "$title" = "$runs")"
  stop
else
  echo "no screen reader's bus here: the rows with one are left out" >&2
fi
