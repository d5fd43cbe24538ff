#!/usr/bin/env python3
"""Prints how much faster ParseNumber and FormatNumber are than strtold and
snprintf("%.15Lg"), on each input set of tobrin_bench.

Run: bench/conversion_ratios.py [build/release/bench/tobrin_bench]

Medians of 5 repetitions in one run of the binary. The repetitions are
interleaved at random, so that a slow spell of the machine does not fall on
one side of a pair only, and the run is pinned to one CPU where taskset is
available, since a thread that moves between CPUs measures slower.
"""

import json
import shutil
import subprocess
import sys

SETS = {"0": "typical", "1": "random, whole range"}
PAIRS = (("ParseNumber", "strtold"), ("FormatNumber", "snprintf"))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench/tobrin_bench"
    command = [
        binary,
        "--benchmark_filter=BM_(ParseNumber|strtold|FormatNumber|snprintf)/",
        "--benchmark_repetitions=5",
        "--benchmark_min_time=0.05",
        "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true",
        "--benchmark_format=json",
    ]
    if shutil.which("taskset"):
        command = ["taskset", "-c", "0"] + command
    report = json.loads(subprocess.run(command, capture_output=True, text=True, check=True).stdout)
    medians = {
        run["run_name"]: run["items_per_second"]
        for run in report["benchmarks"]
        if run.get("aggregate_name") == "median"
    }
    print(f"{'set':<22}{'ours':>14}{'C library':>24}{'ratio':>8}")
    for argument, name in SETS.items():
        for ours, theirs in PAIRS:
            fast = medians[f"BM_{ours}/{argument}"]
            slow = medians[f"BM_{theirs}/{argument}"]
            print(f"{name:<22}{ours:>14} {fast / 1e6:7.2f}M/s  {theirs:>9} {slow / 1e6:7.3f}M/s"
                  f"{fast / slow:7.1f}x")


if __name__ == "__main__":
    main()
