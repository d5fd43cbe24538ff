#!/usr/bin/env bash
# Builds Tobrin three times (optimised; with AddressSanitizer and
# UndefinedBehaviorSanitizer; the core on the portable Extended) and runs
# every test of each build; then builds the core for ARM64 and runs its tests
# under qemu-user, and runs each fuzz target for a bounded time
# (TOBRIN_FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
# GUI tests run on Qt's offscreen platform; the end-to-end test starts its own Xvfb.
export QT_QPA_PLATFORM=offscreen

for config in release sanitize soft; do
  case $config in
    release) flags=(-DCMAKE_BUILD_TYPE=Release -DTOBRIN_GUI=ON) ;;
    sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DTOBRIN_SANITIZE=ON -DTOBRIN_BENCH=OFF -DTOBRIN_GUI=ON) ;;
    # The core, tobrin-keys and their tests on the portable Extended.
    soft) flags=(-DCMAKE_BUILD_TYPE=Release -DTOBRIN_SOFT_EXTENDED=ON -DTOBRIN_GUI=OFF) ;;
  esac
  echo "== $config build"
  cmake -S . -B "build/$config" -DTOBRIN_WERROR=ON "${flags[@]}" >/dev/null
  cmake --build "build/$config" -j "$jobs"
  echo "== $config tests"
  ctest --test-dir "build/$config" --output-on-failure -j "$jobs"
done

echo "== the core on ARM64, under qemu-user"
scripts/cross.sh aarch64-linux-gnu

echo "== fuzz targets"
scripts/fuzz.sh "${TOBRIN_FUZZ_SECONDS:-30}"
