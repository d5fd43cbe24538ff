"""Prints the running tobrin's display and tape as a screen reader reads
them, as JSON ({"display": ..., "tape": [...]}), once both have stopped
changing. Usage: atspi_read.py"""

import json
import os
import sys
import time

import atspi_tree

TITLE = os.environ["TOBRIN_TITLE"]


def read():
    window = atspi_tree.find_window(TITLE, tries=1)
    texts = window and atspi_tree.display_and_tape(window)
    if not texts:
        return None
    display, tape = (t.queryText() for t in texts)
    return (display.getText(0, -1), tape.getText(0, -1))


def settled(quiet=5, tries=600):
    """The display and the tape once `quiet` tenths of a second have passed
    without a change (None if the window never came)."""
    last, same = None, 0
    for _ in range(tries):
        now = read()
        same = same + 1 if now == last and now is not None else 0
        last = now
        if same == quiet:
            break
        time.sleep(0.1)
    return last


def main():
    last = settled()
    if last is None:
        print("the window was not found", file=sys.stderr)
        return 1
    display, tape = last
    print(json.dumps({"display": display, "tape": tape.split("\n") if tape else []}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
