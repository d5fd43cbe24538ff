"""A screen reader that asks at random: for SECONDS, text queries at random
offsets (inside the text, at its ends, far past them, INT_MIN and INT_MAX)
on the display and the tape of the running tobrin, while it is typed into.
Every query must answer; prints how many were asked and the slowest.
Usage: atspi_queries.py SECONDS [SEED]"""

import os
import random
import sys
import time

import pyatspi

import atspi_tree
from atspi_tree import descendants
from gi.repository import GLib

TITLE = os.environ["TOBRIN_TITLE"]
INT_MIN, INT_MAX = -2**31, 2**31 - 1


def find_texts():
    window = atspi_tree.find_window(TITLE, tries=300)
    texts = window and atspi_tree.display_and_tape(window)
    return {"Display": texts[0], "Tape": texts[1]} if texts else None


def offset(rng, count):
    return rng.choice([rng.randint(0, max(count, 0)), count, count + 1, -1, 0,
                       rng.randint(INT_MIN, INT_MAX), INT_MIN, INT_MAX])


def main():
    seconds = float(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    texts = find_texts()
    if texts is None:
        print("FAIL: the window's texts were not found")
        return 1
    # Listening as a screen reader does, so that the window sends its events.
    heard = [0]

    def listen(event):
        heard[0] += 1

    pyatspi.Registry.registerEventListener(listen, "object:text-changed", "object:text-caret-moved",
                                           "object:state-changed", "object:property-change",
                                           "object:children-changed", "focus", "window")
    context = GLib.MainContext.default()
    window = next(iter(texts.values())).parent
    while window is not None and window.getRole() != pyatspi.ROLE_FRAME:
        window = window.parent
    asked, slowest = 0, 0.0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if rng.random() < 0.05 and window is not None:
            # What a screen reader reads of the window on a focus change.
            for n in descendants(window):
                n.name, n.getRole(), n.getState(), n.description, n.getRelationSet()
        node = texts[rng.choice(["Display", "Tape"])]
        text = node.queryText()
        count = text.characterCount
        a, b = offset(rng, count), offset(rng, count)
        query = rng.randrange(6)
        began = time.monotonic()
        try:
            if query == 0:
                text.getText(a, b)
            elif query == 1:
                text.getTextAtOffset(a, rng.choice([pyatspi.TEXT_BOUNDARY_CHAR,
                                                    pyatspi.TEXT_BOUNDARY_WORD_START,
                                                    pyatspi.TEXT_BOUNDARY_LINE_START]))
            elif query == 2:
                text.getCharacterExtents(a, pyatspi.DESKTOP_COORDS)
            elif query == 3:
                text.getRangeExtents(min(a, b), max(a, b), rng.choice([0, 1]))
            elif query == 4:
                text.getOffsetAtPoint(rng.randint(-100, 2000), rng.randint(-100, 2000),
                                      pyatspi.DESKTOP_COORDS)
            else:
                text.getAttributeRun(a, False)
        except Exception as error:  # an answer that is an error is still an answer
            if "Did not receive a reply" in str(error):
                print(f"FAIL: no answer to query {query} at {a}, {b}: {error}")
                return 1
        slowest = max(slowest, time.monotonic() - began)
        asked += 1
        while context.pending():
            context.iteration(False)
    print(f"queries: {asked} asked at random offsets, {heard[0]} events heard, "
          f"slowest {slowest * 1000:.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
