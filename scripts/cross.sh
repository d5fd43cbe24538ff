#!/usr/bin/env bash
# Builds Tobrin for another machine into build/TARGET/ and runs its tests
# there, under an emulator:
#   aarch64-linux-gnu    ARM64 Linux, under qemu-user: the whole program
#                        (the window, tobrin-keys, every test, the package)
#                        against Debian's arm64 packages, unpacked by
#                        scripts/arm64_sysroot.sh; the portable Extended
#   x86_64-w64-mingw32   64-bit Windows, under Wine: the core, its tests and
#                        tobrin-keys, on both back ends, since MinGW's long
#                        double is the x87's
# Usage: scripts/cross.sh TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/cross.sh aarch64-linux-gnu|x86_64-w64-mingw32}

case $target in
  aarch64-linux-gnu)
    scripts/setup.sh g++-aarch64-linux-gnu qemu-user
    scripts/arm64_sysroot.sh >/dev/null
    ;;
  x86_64-w64-mingw32) scripts/setup.sh g++-mingw-w64-x86-64 wine64 ;;
  *) echo "cross.sh: unknown target $target" >&2; exit 2 ;;
esac

tests_at_once=$(nproc)
run() {  # preset, its build folder
  echo "== $2"
  cmake --preset "$1" >/dev/null
  cmake --build "$2" -j "$(nproc)"
  ctest --test-dir "$2" --output-on-failure -j "$tests_at_once" | tee "$2/ctest.log"
  # A test that cannot run there says why in its own output: show it.
  sed -n 's/.*Test *#\([0-9]*\): .*\*\*\*Skipped.*/\1/p' "$2/ctest.log" | while read -r number; do
    ctest --test-dir "$2" -I "$number,$number" -V | grep -A1 -E ': Skipped$|^[0-9]+: SKIP' || true
  done
}

case $target in
  aarch64-linux-gnu)
    run cross-aarch64 "build/$target"
    echo "$("build/$target/run/tobrin" --version), $(file -b "build/$target/app/tobrin" | cut -d, -f1-2)"
    ;;
  x86_64-w64-mingw32)
    export WINEPREFIX=$PWD/build/$target/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    wine=/usr/lib/wine/wine64
    # Wine programs started side by side now and then lose their server
    # ("recvmsg: Connection reset by peer"): one test at a time.
    tests_at_once=1
    # Wine makes its prefix on the first run, which takes longer than a test
    # may; make it once here.
    "$wine" wineboot --init >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w
    run cross-mingw "build/$target/x87"
    run cross-mingw-portable "build/$target/soft"
    ;;
esac
echo "cross.sh: $target passed"
