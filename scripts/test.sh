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

# The run leaves nothing behind: every process it starts carries its mark
# (an environment variable that children and the buses' activated services
# inherit), and none may still be running at the end; it works in a
# TMPDIR of its own, which must be empty at the end, and adds nothing to
# the TMPDIR it was given.
outer_tmp=${TMPDIR:-/tmp}
outer_before=$(ls -A "$outer_tmp" | sort)
run=$(mktemp -d "$outer_tmp/tobrin-test.XXXXXX")
export TOBRIN_TEST_RUN=$run
mkdir -m 700 "$run/tmp" "$run/runtime"
export TMPDIR=$run/tmp
# Qt makes TMPDIR/runtime-USER for itself where this is not set.
export XDG_RUNTIME_DIR=$run/runtime
hogs=()
end_hogs() {
  if ((${#hogs[@]})); then
    kill "${hogs[@]}" 2>/dev/null || true
    wait "${hogs[@]}" 2>/dev/null || true  # their status is the kill's
  fi
  hogs=()
}
trap 'end_hogs; rm -rf "$run"' EXIT

# The processes of this run still running, but for this shell.
ours() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] && continue
    if grep -qzx "TOBRIN_TEST_RUN=$run" "$environ" 2>/dev/null; then echo "$pid"; fi
  done
}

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

echo "== the end-to-end tests again, beside a busy loop on every core"
# A newcomer's machine is rarely quiet: every wait must be for its
# condition, and a slow start is not a stuck one.
for _ in $(seq "$jobs"); do
  bash -c 'while :; do :; done' &
  hogs+=($!)
done
ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -L e2e
end_hogs

echo "== fuzz targets"
scripts/fuzz.sh "${TOBRIN_FUZZ_SECONDS:-30}"

echo "== nothing left behind"
left=$(ours)
if [ -n "$left" ]; then
  echo "FAIL: processes of this run still running:"
  ps -o pid,args -p "$(echo $left | tr ' ' ,)" || true
  kill $left 2>/dev/null || true
  exit 1
fi
if [ -n "$(ls -A "$TMPDIR")" ]; then
  echo "FAIL: left in TMPDIR:"
  ls -A "$TMPDIR"
  exit 1
fi
rm -rf "$run"
# Less the folders that X servers and Wine make once for every user's
# sockets (.X11-unix, .wine-UID ...), which stay by design.
added=$(comm -13 <(echo "$outer_before") <(ls -A "$outer_tmp" | sort) |
        grep -v -x -E '\.(X11|ICE|XIM|font)-unix|\.wine-[0-9]+' || true)
if [ -n "$added" ]; then
  echo "FAIL: added to $outer_tmp: $added"
  exit 1
fi
echo "no process left running, nothing left in TMPDIR"
