#!/usr/bin/env bash
# Builds the core, its tests and tobrin-keys for another machine into
# build/TARGET/ and runs the core tests there, under an emulator:
#   aarch64-linux-gnu    ARM64 Linux, under qemu-user: the portable Extended
#   x86_64-w64-mingw32   64-bit Windows, under Wine: both back ends, since
#                        MinGW's long double is the x87's
# Usage: scripts/cross.sh TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/cross.sh aarch64-linux-gnu|x86_64-w64-mingw32}

case $target in
  aarch64-linux-gnu) packages=(g++-aarch64-linux-gnu qemu-user libgtest-dev cmake make) ;;
  x86_64-w64-mingw32) packages=(g++-mingw-w64-x86-64 wine64 libgtest-dev cmake make) ;;
  *) echo "cross.sh: unknown target $target" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

common=(-DCMAKE_BUILD_TYPE=Release -DTOBRIN_GUI=OFF -DTOBRIN_BENCH=OFF -DTOBRIN_WERROR=ON)
tests_at_once=$(nproc)
run() {  # build folder, extra CMake arguments...
  local dir=$1
  shift
  echo "== $dir"
  cmake -S . -B "$dir" "${common[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
  ctest --test-dir "$dir" --output-on-failure -j "$tests_at_once"
}

case $target in
  aarch64-linux-gnu)
    run "build/$target" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
      -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_C_COMPILER=aarch64-linux-gnu-gcc \
      "-DCMAKE_CROSSCOMPILING_EMULATOR=qemu-aarch64;-L;/usr/aarch64-linux-gnu"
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
    windows=(-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64
             -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix
             -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix
             -DCMAKE_EXE_LINKER_FLAGS=-static "-DCMAKE_CROSSCOMPILING_EMULATOR=$wine")
    run "build/$target/x87" "${windows[@]}"
    run "build/$target/soft" "${windows[@]}" -DTOBRIN_SOFT_EXTENDED=ON
    ;;
esac
echo "cross.sh: $target passed"
