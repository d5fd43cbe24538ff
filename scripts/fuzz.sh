#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS
# (default 30), starting from the seed corpus in tests/fuzz/corpus. The
# corpus grown on the way stays in build/fuzz/corpus for the next run; a
# crash leaves its input in build/fuzz/artifacts and fails the script.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_parse fuzz_format fuzz_keys)

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"

mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  log=build/fuzz/$target.log
  # ASan keeps freed memory in quarantine; a smaller one keeps a long run
  # under libFuzzer's memory limit, which is there to catch real growth.
  status=0
  dict=()
  [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
  ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1 \
    "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="build/fuzz/artifacts/$target-" "$corpus" "tests/fuzz/corpus/$target" \
      >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|SUMMARY)|ERROR|Test unit written' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "$target failed (exit $status); its log: $log"
    exit 1
  fi
done
