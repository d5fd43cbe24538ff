#!/usr/bin/env bash
# Rebuilds docs/window.png: the window under Xvfb after "12 * 3 Enter",
# captured from outside the program with ImageMagick's import. With
# aarch64-linux-gnu, the ARM64 build's window under qemu-user instead, into
# docs/window-arm64.png, to be looked at beside the other.
# Usage: scripts/screenshot.sh [build directory, default build/release | aarch64-linux-gnu]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

scripts/setup.sh
command -v import >/dev/null || {
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
}
program=$build/app/tobrin
picture=docs/window.png
if [ "$build" = aarch64-linux-gnu ]; then
  scripts/setup.sh g++-aarch64-linux-gnu qemu-user
  scripts/arm64_sysroot.sh >/dev/null
  build=build/aarch64-linux-gnu
  cmake --preset cross-aarch64 >/dev/null
  program=$build/run/tobrin  # the program under qemu-user, with its plugins
  picture=docs/window-arm64.png
fi
[ "$build" = build/release ] && cmake --preset release >/dev/null
cmake --build "$build" --target tobrin -j "$(nproc)"
mkdir -p docs

. tests/xvfb.sh
start_xvfb
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; stop_xvfb' EXIT
"$program" & app=$!
window=$(timeout 60 xdotool search --sync --name "$(title_pattern "$program")" | head -n 1)
xdotool windowfocus --sync "$window"
xdotool type --delay 50 12; xdotool key shift+8; xdotool type 3; xdotool key Return
# Waits for the display: the window has drawn the result once two captures
# in a row are the same (and at most 5 s). Client area only: without a
# window manager there is no frame.
shot=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-shot.XXXXXX")
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; stop_xvfb; rm -rf "$shot"' EXIT
for i in $(seq 50); do
  sleep 0.1
  import -window root -crop 227x130+201+156 +repage "$shot/$i.png"
  [ "$i" -gt 1 ] && cmp -s "$shot/$i.png" "$shot/$((i - 1)).png" && break
done
cp "$shot/$i.png" "$picture"
echo "wrote $picture"
