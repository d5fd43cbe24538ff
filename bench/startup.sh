#!/usr/bin/env bash
# Start-up time to the first shown window and resident memory after start,
# for the real program under Xvfb. Prints each run and the medians.
# Usage: bench/startup.sh [PATH/TO/tobrin] [RUNS]
set -euo pipefail
tobrin=${1:-build/release/app/tobrin}
runs=${2:-9}

for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
export DISPLAY=$display
Xvfb "$DISPLAY" -screen 0 640x400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

times=()
rss=()
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  QT_QPA_PLATFORM=xcb "$tobrin" 2>/dev/null &
  pid=$!
  until xdotool search --onlyvisible --name '^Tobrin v1\.1$' >/dev/null 2>&1; do :; done
  shown=$(date +%s%N)
  sleep 1
  kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  ms=$(( (shown - start) / 1000000 ))
  times+=("$ms"); rss+=("$kb")
  echo "run $i: window shown after $ms ms, resident $kb KiB"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "median: window shown after $(median "${times[@]}") ms, resident $(median "${rss[@]}") KiB"
