#!/usr/bin/env bash
# The start-up of the real program under Xvfb, with a session bus of its
# own as on a desktop, beside the floor: the smallest Qt program with the
# same controls (bench/empty_window.cpp).
#   bench/startup.sh [PATH/TO/tobrin] [RUNS]
#       time: map, idle, CPU and resident memory, the two interleaved run by
#       run so that the machine's load falls on both alike; medians, ratio.
#   bench/startup.sh --cost [PATH/TO/tobrin]
#       what does not depend on load: instructions (callgrind) to the map and
#       to idle, minor faults, system calls, shared objects, files opened.
# The floor is looked for beside the program's build: bench/tobrin_empty_window.
set -euo pipefail
mode=time
if [ "${1:-}" = --cost ]; then mode=cost; shift; fi
tobrin=${1:-build/release/app/tobrin}
runs=${2:-9}
floor=$(dirname "$tobrin")/../bench/tobrin_empty_window
[ -x "$floor" ] || { echo "no floor program at $floor (build with TOBRIN_BENCH=ON)" >&2; exit 1; }
if [ "$mode" = cost ]; then
  for tool in valgrind callgrind_control strace; do
    command -v "$tool" >/dev/null || { echo "$tool is needed: apt-get install valgrind strace" >&2; exit 1; }
  done
fi

here=$(dirname "$0")
. "$here/../tests/xvfb.sh"
. "$here/../tests/session_bus.sh"
title=$(title_pattern "$tobrin")
# Every step whatever the one before gave (set -e holds in a trap too).
cleanup() {
  set +e
  stop_session_bus
  stop_xvfb
}
trap cleanup EXIT
start_xvfb
start_session_bus
export QT_QPA_PLATFORM=xcb
if [ "$mode" = cost ]; then
  python3 "$here/startup_probe.py" cost "$tobrin" "$floor" "$title"
else
  python3 "$here/startup_probe.py" time "$tobrin" "$floor" "$title" "$runs"
fi
