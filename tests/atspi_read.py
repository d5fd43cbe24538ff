"""Prints the running tobrin's display and tape as a screen reader reads
them, as JSON ({"display": ..., "tape": [...]}), once both have stopped
changing. Usage: atspi_read.py"""

import json
import os
import sys
import time

import pyatspi

TITLE = os.environ["TOBRIN_TITLE"]


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def read():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for node in descendants(app):
            if node.getRole() == pyatspi.ROLE_FRAME and node.name == TITLE:
                # The display, then the tape, in the window's order: their
                # names are in the user's language.
                texts = [n.queryText() for n in descendants(node)
                         if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
                if len(texts) >= 2:
                    return (texts[0].getText(0, -1), texts[1].getText(0, -1))
    return None


def main():
    last, same = None, 0
    for _ in range(600):
        now = read()
        same = same + 1 if now == last and now is not None else 0
        last = now
        if same == 5:  # half a second without a change
            break
        time.sleep(0.1)
    if last is None:
        print("the window was not found", file=sys.stderr)
        return 1
    display, tape = last
    print(json.dumps({"display": display, "tape": tape.split("\n") if tape else []}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
