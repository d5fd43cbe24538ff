"""Compares what the window showed at the end of a soak (atspi_read.py's
JSON) with what tobrin-keys gives for the same keys. Usage:
soak_compare.py SEEN REPLAY KEYS"""

import json
import sys


def main():
    seen = json.load(open(sys.argv[1], encoding="utf-8"))
    replay = open(sys.argv[2], encoding="utf-8").read().splitlines()
    keys = sum(1 for _ in open(sys.argv[3], encoding="utf-8"))
    display = next(line[len("display: "):] for line in replay if line.startswith("display: "))
    tape = [line[len("tape: "):] for line in replay if line.startswith("tape: ")]
    same = seen["display"] == display and seen["tape"] == tape
    print(f"keys: {keys}, tape lines: {len(tape)}, display {seen['display']!r}: "
          + ("as tobrin-keys gives" if same else "DIFFERENT"))
    if not same:
        print("FAIL: the window shows", json.dumps(seen)[-3000:])
        print("FAIL: tobrin-keys gives", json.dumps({"display": display, "tape": tape})[-3000:])
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
