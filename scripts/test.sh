#!/usr/bin/env bash
# Builds Tobrin twice (optimised, then with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds, then runs
# each fuzz target for a bounded time (TOBRIN_FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
# GUI tests run on Qt's offscreen platform; the end-to-end test starts its own Xvfb.
export QT_QPA_PLATFORM=offscreen

for config in release sanitize; do
  if [ "$config" = release ]; then
    flags=(-DCMAKE_BUILD_TYPE=Release)
  else
    flags=(-DCMAKE_BUILD_TYPE=Debug -DTOBRIN_SANITIZE=ON -DTOBRIN_BENCH=OFF)
  fi
  echo "== $config build"
  cmake -S . -B "build/$config" -DTOBRIN_GUI=ON -DTOBRIN_WERROR=ON "${flags[@]}" >/dev/null
  cmake --build "build/$config" -j "$jobs"
  echo "== $config tests"
  ctest --test-dir "build/$config" --output-on-failure -j "$jobs"
done

echo "== fuzz targets"
scripts/fuzz.sh "${TOBRIN_FUZZ_SECONDS:-30}"
