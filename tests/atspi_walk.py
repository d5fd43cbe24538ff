"""Walks the running tobrin's accessible tree through AT-SPI, as a screen
reader does: checks names and roles, presses 7 + 5 = through the action
interface and reads the display's text; asks for the ends of the display's
text, listens for the tape's events as keys are typed (with xdotool), opens
the tape's menu from the keyboard, hears a burst of keys and hides the
tape. Run by
e2e_accessibility.sh."""

import json
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

import atspi_tree
from atspi_tree import descendants

# The key table's buttons, caption -> spoken name (tobrin-key-lists json,
# written by e2e_accessibility.sh); the constants are named as the numbers
# they enter (in the C locale).
with open(os.environ["TOBRIN_KEY_TABLE"], encoding="utf-8") as table:
    KEYS = {key["caption"]: key["spoken"] + (", " + key["enters"] if "enters" in key else "")
            for key in json.load(table) if key["object"]}

# The window's title, from the program's --version (e2e_accessibility.sh).
TITLE = os.environ["TOBRIN_TITLE"]

failures = []
checks = 0


def check(what, got, want):
    global checks
    checks += 1
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def find_window():
    return atspi_tree.find_window(TITLE)


def pump(seconds):
    """Lets the events sent to this process arrive."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=False)


def click(node):
    """Focuses a control as a click does (a focus asked over AT-SPI does not
    always activate the window)."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + 5), str(box.y + 5), "click", "1"],
                   check=False)


def ends_of_the_display(display, buttons):
    """The word and the sentence at the end of the display's text: Qt's own
    interface never returned from them, and the window froze."""
    for name in ("1", "2", "decimal point", "5"):
        buttons[name].queryAction().doAction(0)
    text = display.queryText()
    for _ in range(50):
        if text.characterCount >= 4:
            break
        time.sleep(0.1)
    end = text.characterCount
    check("the word at the end of the display",
          tuple(text.getTextAtOffset(end, pyatspi.TEXT_BOUNDARY_WORD_START))[0], "12.5")
    check("the sentence at the end of the display",
          tuple(text.getTextAtOffset(end, pyatspi.TEXT_BOUNDARY_SENTENCE_START))[0], "12.5")
    check("the attribute run at the last character",
          tuple(text.getAttributeRun(end - 1, False))[1:], (0, end))


def tape_events(tape, buttons):
    """The tape tells of its caret and selection as keys move them, and of
    its text as "c" takes it and Ctrl+Z brings it back."""
    heard = []
    def listen(event):
        if event.source == tape:
            heard.append((event.type, event.detail1, event.detail2))
    kinds = ("object:text-caret-moved", "object:text-selection-changed",
             "object:text-changed:delete", "object:text-changed:insert")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(listen, kind)
    click(tape)
    pump(0.3)
    key("ctrl+End", "End")  # the newest line, then its end
    pump(0.3)
    heard.clear()
    count = tape.queryText().characterCount
    key("Up")
    pump(0.5)
    check("caret moved by Up", [e for e in heard if e[0] == "object:text-caret-moved"][:1],
          [("object:text-caret-moved", 6, 0)])
    heard.clear()
    key("shift+Down")
    pump(0.5)
    check("selection changed by Shift+Down",
          any(e[0] == "object:text-selection-changed" for e in heard), True)
    heard.clear()
    key("Escape")
    pump(0.5)
    check("text removed by Escape (c)",
          ("object:text-changed:delete", 0, count) in heard, True)
    heard.clear()
    key("ctrl+z")
    pump(0.5)
    check("text inserted by Ctrl+Z", ("object:text-changed:insert", 0, count) in heard, True)
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(listen, kind)


def tape_label(tape):
    """What labels the tape, as Orca reads it in place of its name."""
    for relation in tape.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def first_visit_lands_on_the_newest_line(display, tape):
    """Shift+Tab from the display reaches the tape, never visited: the caret
    is at the start of its newest line, and its label says so."""
    click(display)
    pump(0.3)
    key("shift+Tab")
    pump(0.5)
    text = tape.queryText()
    newest = text.getText(0, -1).rfind("\n") + 1
    count = text.getText(0, -1).count("\n") + 1
    check("the caret after the tape's first visit", text.caretOffset, newest)
    check("the tape's label after its first visit", tape_label(tape),
          [f"Tape, line {count} of {count}"])


def tape_label_follows_the_caret(tape):
    """While the tape has the focus, its label says the caret's line and the
    count, also through the bus's cache of names: Ctrl+Home and Ctrl+End,
    and a line added meanwhile."""
    click(tape)
    pump(0.3)
    count = tape.queryText().getText(0, -1).count("\n") + 1
    for keys, line in ((["ctrl+Home"], 1), (["ctrl+End"], count)):
        key(*keys)
        pump(0.5)
        check(f"the tape's label after {' '.join(keys)}", tape_label(tape),
              [f"Tape, line {line} of {count}"])
    key("equal")  # a new line, from a key typed on the tape
    pump(0.5)
    check("the tape's label after a new line", tape_label(tape),
          [f"Tape, line {count} of {count + 1}"])


def display_events(display):
    """The display changes as a text field does: a digit typed is that
    digit inserted, Backspace removes one, and a result replaces the text
    whole (a reader that echoes the change hears the number, not part of
    it)."""
    heard = []
    def listen(event):
        if event.source == display:
            heard.append((event.type.split(":")[-1], event.detail1, event.any_data))
    kinds = ("object:text-changed:delete", "object:text-changed:insert")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(listen, kind)
    key("Escape", "1")
    pump(0.5)
    rows = ((["2"], [("insert", 1, "2")]), (["5"], [("insert", 2, "5")]),
            (["BackSpace"], [("delete", 2, "5")]),
            (["plus", "1", "0", "Return"], None))  # checked below
    for keys, want in rows:
        heard.clear()
        key(*keys)
        pump(0.5)
        if want is not None:
            check(f"the display's events for {' '.join(keys)}", heard, want)
    check("the display's events for a result", heard[-2:],
          [("delete", 0, "10"), ("insert", 0, "22")])
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(listen, kind)


def ranges_answer_at_once(texts):
    """Any client on the bus may ask for the extents of any range: the
    window answers from what it shows, at once, whatever the range (Qt
    alone loops to the range's end, and never returns from INT_MAX)."""
    for name in ("Display", "Tape"):
        text = texts[name].queryText()
        whole = text.getRangeExtents(0, text.characterCount - 1, pyatspi.DESKTOP_COORDS)
        for start, end in ((0, 2**31 - 1), (-2**31, 2**31 - 1), (2**31 - 1, 2**31 - 1),
                           (-5, -1)):
            began = time.monotonic()
            got = text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS)
            check(f"{name}: the extents of {start}..{end} answered within a second",
                  time.monotonic() - began < 1, True)
            if start <= 0 <= end:
                check(f"{name}: the extents of {start}..{end} are the whole text's",
                      tuple(got), tuple(whole))
        check(f"{name}: the whole text has extents", whole[2] > 0 and whole[3] > 0, True)
        window = text.getRangeExtents(0, 2**31 - 1, pyatspi.WINDOW_COORDS)
        check(f"{name}: window extents lie inside the window", 0 <= window[0] < whole[0] + 1, True)


def announced(notification):
    """What a notification says: the text of its labels, as Orca speaks and
    brailles it; the notification itself has no name."""
    labels = [n for n in descendants(notification)
              if n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)]
    return (notification.name, [n.name for n in labels])


def results_are_announced(display):
    """After "=" and the single-value keys, whatever has the focus, the new
    display is announced once: a notification in a status bar is shown,
    which Orca speaks and brailles as the text of its one label."""
    heard = []
    def listen(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            parent = event.source.parent
            heard.append((announced(event.source), parent.getRole() if parent else None))
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:showing")
    # Each step: keys, and what is announced (None: the new display).
    steps = (
        (["Escape"], "Display and tape cleared; Ctrl+Z brings them back"),
        (["1", "6", "at"], None), (["Return"], None), (["p"], None), (["F9"], None),
        (["ctrl+z"], None),
        (["ctrl+h"], "Tape hidden"), (["ctrl+h"], "Tape shown"),
    )
    for keys, said in steps:
        heard.clear()
        key(*keys)
        pump(0.5)
        shown = display.queryText().getText(0, -1) if said is None else said
        check(f"announced after {' '.join(keys)}", heard,
              [(("", [shown]), pyatspi.ROLE_STATUS_BAR)])
    heard.clear()
    key("1")  # a digit is heard as the key typed
    pump(0.5)
    check("announced after a digit", heard, [])
    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:showing")


def a_burst_is_heard_in_frames(display, tape):
    """200 "=" typed at once are told a frame at a time: far fewer events
    than keys, and what is told adds up to what is shown (the tape's
    insertions to its text, the display's changes to its text, the last
    announcement to the display)."""
    key("Escape")
    pump(0.5)
    told = {"display": [], "tape": [], "said": []}
    def listen(event):
        if event.type.startswith("object:text-changed"):
            # By the object, never by a name that a loaded machine may not
            # have fetched yet.
            which = "display" if event.source == display else \
                "tape" if event.source == tape else None
            if which:
                told[which].append((event.type.split(":")[-1], event.detail1, event.any_data))
        elif event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            told["said"].extend(announced(event.source)[1])
    events = ("object:text-changed:insert", "object:text-changed:delete",
              "object:state-changed:showing")
    for kind in events:
        pyatspi.Registry.registerEventListener(listen, kind)
    shown = display.queryText().getText(0, -1)
    subprocess.run(["xdotool", "key", "--delay", "40", "7", "plus", "5"], check=False)
    subprocess.run(["xdotool", "key", "--delay", "0", *["Return"] * 200], check=False)
    text = tape.queryText()
    # Until the tape has its lines and its insertions have all been heard.
    inserted = lambda: "".join(t for kind, _, t in told["tape"] if kind == "insert")
    for _ in range(600):
        pump(0.1)
        lines = text.getText(0, -1)
        if lines.count("\n") == 199 and inserted() == lines:
            break
    for kind in events:
        pyatspi.Registry.deregisterEventListener(listen, kind)
    lines = text.getText(0, -1)
    check("the burst's tape", lines.count("\n"), 199)
    check("the tape's insertions add up to its text",
          "".join(t for kind, _, t in told["tape"] if kind == "insert"), lines)
    for kind, at, change in told["display"]:
        shown = shown[:at] + change + shown[at:] if kind == "insert" else \
            shown[:at] + shown[at + len(change):]
    check("the display's changes add up to its text", shown, display.queryText().getText(0, -1))
    check("the last announcement", told["said"][-1:], [shown])
    check("200 keys told in frames (tape insertions fewer than 50)",
          len(told["tape"]) < 50, True)


def menu_from_the_keyboard(tape):
    """Shift+F10 opens the tape's menu, as a screen reader hears it: a menu
    item takes the focus on Down. Escape then closes the menu and clears
    nothing. (A menu is announced by its events: Qt lists no popup among the
    application's windows.)"""
    before = tape.queryText().getText(0, -1)
    focused, said = [], []
    def listen(event):
        if event.detail1 and event.source is not None:
            focused.append(event.source.getRole())
    def listen_notice(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            said.append(announced(event.source)[1])
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(listen_notice, "object:state-changed:showing")
    click(tape)
    pump(0.3)
    key("shift+F10")
    pump(0.3)
    key("Down")
    pump(0.5)
    check("a menu item focused after Shift+F10, Down", pyatspi.ROLE_MENU_ITEM in focused, True)
    # A screen reader finds no menu around the item: the menu says itself.
    check("announced as the tape's menu opened", said, [["Tape menu"]])
    pyatspi.Registry.deregisterEventListener(listen_notice, "object:state-changed:showing")
    key("Escape")
    pump(0.3)
    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:focused")
    check("the tape after the menu's Escape", tape.queryText().getText(0, -1), before)


def main():
    window = find_window()
    if window is None:
        print(f"FAIL no frame named {TITLE!r} on the accessibility bus")
        return 1
    # The tree as a screen reader first finds it. While the window is still
    # settling (a slow sanitizer build under load), an object listed a
    # moment ago may be gone when asked for its role: walk again, as a
    # screen reader does.
    for attempt in range(10):
        try:
            nodes = list(descendants(window))
            roles = [n.getRole() for n in nodes]
            break
        except GLib.GError:
            if attempt == 9:
                raise
            time.sleep(0.5)
    buttons = {n.name: n for n, role in zip(nodes, roles) if role == pyatspi.ROLE_PUSH_BUTTON}
    for caption, name in KEYS.items():
        check(f"button for {caption!r}", name in buttons, True)
    check("the pane key", "Hide tape" in buttons, True)
    texts = {n.name: n for n, role in zip(nodes, roles) if role == pyatspi.ROLE_TEXT}
    check("a text named Display", "Display" in texts, True)
    check("a text named Tape", "Tape" in texts, True)
    if failures:
        print("names and roles found:", sorted((n.getRoleName(), n.name) for n in nodes))
    else:
        for name in ("7", "plus", "5", "equals"):
            action = buttons[name].queryAction()
            check(f"the action of {name!r}", action.getName(0), "Press")
            action.doAction(0)
        display = texts["Display"].queryText()
        for _ in range(50):
            if display.getText(0, -1) == "12":
                break
            time.sleep(0.1)
        check("the display after 7 + 5 =", display.getText(0, -1), "12")
        check("the tape after 7 + 5 =", texts["Tape"].queryText().getText(0, -1), "7+5=12")
        # Line by line, as a screen reader reads the tape.
        buttons["equals"].queryAction().doAction(0)
        tape = texts["Tape"].queryText()
        for _ in range(50):
            if tape.characterCount == 14:
                break
            time.sleep(0.1)
        check("the tape after another =", tape.getText(0, -1), "7+5=12\n12+5=17")
        check("the first line", tuple(tape.getTextAtOffset(2, pyatspi.TEXT_BOUNDARY_LINE_START)),
              ("7+5=12\n", 0, 7))
        check("the second line", tuple(tape.getTextAtOffset(9, pyatspi.TEXT_BOUNDARY_LINE_START)),
              ("12+5=17", 7, 14))
        first_visit_lands_on_the_newest_line(texts["Display"], texts["Tape"])
        ranges_answer_at_once(texts)
        ends_of_the_display(texts["Display"], buttons)
        tape_events(texts["Tape"], buttons)
        display_events(texts["Display"])
        menu_from_the_keyboard(texts["Tape"])
        tape_label_follows_the_caret(texts["Tape"])
        results_are_announced(texts["Display"])
        a_burst_is_heard_in_frames(texts["Display"], texts["Tape"])
        buttons["Hide tape"].queryAction().doAction(0)
        time.sleep(0.3)
        names = {n.name for n in descendants(window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        check("the pane key after hiding the tape", "Show tape" in names, True)
        # Hidden for real: a screen reader finds it neither showing nor
        # focusable where it cannot be seen.
        state = texts["Tape"].getState()
        check("the hidden tape is not showing", state.contains(pyatspi.STATE_SHOWING), False)

    for failure in failures:
        print("FAIL", failure)
    print(f"accessibility: {checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
