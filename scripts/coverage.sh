#!/usr/bin/env bash
# Line and branch coverage of core/ and calculator2/ by the tests a
# developer runs (labels core and window), from a build with gcov's
# counters (the coverage preset), summarised by gcovr. Not part of the test
# command: it builds the whole tree once more.
# Usage: scripts/coverage.sh [LABEL ...]   (default: core window)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh gcovr
build=build/coverage
cmake --preset coverage >/dev/null
cmake --build "$build" -j "$(nproc)"
find "$build" -name '*.gcda' -delete
labels=("$@")
[ $# -gt 0 ] || labels=(core window)
for label in "${labels[@]}"; do
  (cd "$build" && QT_QPA_PLATFORM=offscreen ctest -L "^$label\$" -j "$(nproc)" --output-on-failure) >/dev/null
done
# Each room's report in a file of its own: never /dev/null, which gcovr,
# checking that it can write its output, deletes (as root, the machine's).
for room in core calculator2; do
  echo "== $room/ (tests labelled ${labels[*]})"
  gcovr --root . --object-directory "$build" --filter "$room/" --exclude-unreachable-branches \
        --exclude-throw-branches --print-summary --txt "$build/$room.txt" "$build" |
    grep -E '^(lines|branches):'
done
