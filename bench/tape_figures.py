#!/usr/bin/env python3
"""Grows the real window's tape to 10^5, 10^6 and 10^7 lines (the window
benchmark's --tape mode, on Qt's offscreen platform) and says whether each
figure holds what the tape promises:
  - resident memory at most twice the text, and back to within 8 MiB of a
    fresh window's once the line after "c" lets the kept tape go; "c"
    itself within a frame;
  - "=" at every length within 1.5 times its cost on an empty tape in the
    same run (a figure from another machine would judge the machine);
  - growing to 10^6 lines by "=" in under a minute;
  - select-all and copy within 200 ms up to 10^6 lines, the clipboard
    answering with the whole text;
  - the pane toggle within a frame (16 ms).
Usage: bench/tape_figures.py [BENCH] [SIZES ...]
Takes a few minutes; prints the figures and one verdict line each."""

import os
import re
import subprocess
import sys


def main(argv):
    bench = "build/release/bench/tobrin_window_bench"
    sizes = []
    for arg in argv:
        if arg.isdigit():
            sizes.append(arg)
        else:
            bench = arg
    sizes = sizes or ["100000", "1000000", "10000000"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([bench, "--tape", *sizes], env=env, capture_output=True, text=True,
                         check=True).stdout
    print(out, end="")

    verdicts = []

    def judge(what, holds):
        verdicts.append(holds)
        print(f"{'holds' if holds else 'FAILS'}: {what}")

    fresh = re.search(r'fresh window: resident ([\d.]+) MiB; "=" on an empty tape ([\d.]+) us', out)
    fresh_mib, empty_us = float(fresh.group(1)), float(fresh.group(2))
    line = re.compile(
        r'lines (\d+): grown in ([\d.]+) s; "=" ([\d.]+) us; select-all and copy ([\d.]+) ms, '
        r'clipboard answered (\d+) characters in ([\d.]+) ms; pane toggle ([\d.]+) ms; '
        r'resident ([\d.]+) B a line for ([\d.]+) B of text a line \(([\d.]+) times the text\)')
    for m in line.finditer(out):
        lines, grown, equals, copy, copied, _, toggle, _, text, ratio = m.groups()
        n = int(lines)
        judge(f"{n} lines: resident {float(ratio):.2f} times the text (at most 2)",
              float(ratio) <= 2)
        judge(f"{n} lines: \"=\" {float(equals):.0f} us against {empty_us:.0f} us on an empty "
              f"tape (at most 1.5 times)", float(equals) <= 1.5 * empty_us)
        if n <= 1000000:
            judge(f"{n} lines: select-all and copy {float(copy):.0f} ms (at most 200)",
                  float(copy) <= 200)
        if n == 1000000:
            judge(f"{n} lines: grown in {float(grown):.0f} s (under a minute)", float(grown) < 60)
        judge(f"{n} lines: the clipboard holds the whole text ({copied} characters)",
              int(copied) >= n * float(text) * 0.99)
        judge(f"{n} lines: pane toggle {float(toggle):.1f} ms (within 16)", float(toggle) <= 16)
    cleared = re.search(r'"c": ([\d.]+) ms, resident ([\d.]+) MiB while it can be undone; '
                        r'the next line ([\d.]+) ms; resident after it ([\d.]+) MiB', out)
    judge(f"\"c\": {float(cleared.group(1)):.1f} ms (within a frame, 16)", float(cleared.group(1)) <= 16)
    judge(f"after \"c\" and a line: resident {float(cleared.group(4)):.1f} MiB against a fresh "
          f"window's {fresh_mib:.1f} MiB (within 8)", float(cleared.group(4)) - fresh_mib <= 8)
    return 0 if all(verdicts) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
