#!/usr/bin/env bash
# Rebuilds docs/window.png: the window under Xvfb after "12 * 3 Enter",
# captured from outside the program with ImageMagick's import.
# Usage: scripts/screenshot.sh [build directory, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

scripts/setup.sh
command -v import >/dev/null || {
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOBRIN_GUI=ON >/dev/null
cmake --build "$build" --target tobrin -j "$(nproc)"
mkdir -p docs

xvfb-run -a -s "-screen 0 640x400x24" bash -c '
  set -e
  "$1" & pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  window=$(xdotool search --sync --name "^Tobrin v1.1$" | head -n 1)
  xdotool windowfocus --sync "$window"
  xdotool type --delay 50 12; xdotool key shift+8; xdotool type 3; xdotool key Return
  sleep 0.5
  # Client area only: without a window manager there is no frame.
  import -window root -crop 227x130+201+156 +repage docs/window.png
' _ "$build/app/tobrin"
echo "wrote docs/window.png"
