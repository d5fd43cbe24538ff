#!/usr/bin/env bash
# Builds Tobrin three times (optimised; with AddressSanitizer and
# UndefinedBehaviorSanitizer; the core on the portable Extended) and runs
# every test of each build; builds mutants of the window and runs its tests
# against each; then builds the whole program for ARM64 against
# Debian's arm64 packages and runs every test there under qemu-user, and
# runs each fuzz target for a bounded time (TOBRIN_FUZZ_SECONDS, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
# GUI tests run on Qt's offscreen platform; the end-to-end test starts its own Xvfb.
export QT_QPA_PLATFORM=offscreen

# The presets of CMakePresets.json, each into its own build folder.
for preset in release:build/release sanitize:build/sanitize portable:build/soft; do
  name=${preset%%:*} dir=${preset#*:}
  echo "== $name build"
  cmake --preset "$name" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $name tests"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done

echo "== mutants of the window, which its tests must catch"
# A copy of the tree, built with each mutation in turn (scripts/mutations.py).
scripts/mutations.py --quick "${TMPDIR:-/tmp}/tobrin-mutations-$$" window

echo "== the whole program on ARM64, under qemu-user"
scripts/cross.sh aarch64-linux-gnu

echo "== fuzz targets"
scripts/fuzz.sh "${TOBRIN_FUZZ_SECONDS:-30}"
