#!/usr/bin/env bash
# Builds Tobrin and starts the calculator window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release --target tobrin -j "$(nproc)"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "tobrin: no display here; run it under a virtual one: xvfb-run -a build/release/app/tobrin" >&2
  exit 1
fi
exec build/release/app/tobrin
