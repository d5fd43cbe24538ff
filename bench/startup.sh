#!/usr/bin/env bash
# Start-up time to the first shown window and resident memory after start,
# for the real program under Xvfb. Prints each run and the medians.
# Usage: bench/startup.sh [PATH/TO/tobrin] [RUNS]
set -euo pipefail
tobrin=${1:-build/release/app/tobrin}
runs=${2:-9}

. "$(dirname "$0")/../tests/xvfb.sh"
start_xvfb
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_xvfb' EXIT

times=()
rss=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  QT_QPA_PLATFORM=xcb "$tobrin" 2>/dev/null &
  pid=$!
  # Polled every 5 ms, which bounds what the figure can be off by; given up
  # after 20 s.
  for _ in $(seq 4000); do
    xdotool search --onlyvisible --name '^Tobrin v1\.1$' >/dev/null 2>&1 && break
    sleep 0.005
  done
  shown=$(date +%s%N)
  xdotool search --onlyvisible --name '^Tobrin v1\.1$' >/dev/null 2>&1 ||
    { echo "the window did not appear" >&2; exit 1; }
  sleep 1
  kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  pid=""
  ms=$(( (shown - start) / 1000000 ))
  times+=("$ms"); rss+=("$kb")
  echo "run $i: window shown after $ms ms, resident $kb KiB"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "median: window shown after $(median "${times[@]}") ms, resident $(median "${rss[@]}") KiB"
