#!/usr/bin/env bash
# Builds the Debian package of Tobrin and prints the path of the .deb:
# for this machine, or with aarch64-linux-gnu for ARM64 (built against
# Debian's arm64 packages, scripts/arm64_sysroot.sh).
# Install it with: sudo apt install ./tobrin_*.deb
# Usage: scripts/package.sh [aarch64-linux-gnu]
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
  "")
    scripts/setup.sh >&2
    preset=release build=build/release
    ;;
  aarch64-linux-gnu)
    scripts/setup.sh g++-aarch64-linux-gnu qemu-user >&2
    scripts/arm64_sysroot.sh >/dev/null
    preset=cross-aarch64 build=build/aarch64-linux-gnu
    ;;
  *) echo "package.sh: unknown target $1" >&2; exit 2 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build "$build" -j "$(nproc)" >&2
(cd "$build" && cpack -G DEB >&2)
ls "$PWD/$build"/tobrin_*.deb
