"""Walks the running tobrin's accessible tree through AT-SPI, as a screen
reader does: checks names and roles, presses 7 + 5 = through the action
interface and reads the display's text. Run by e2e_accessibility.sh."""

import os
import sys
import time

import pyatspi

KEYS = {str(d): str(d) for d in range(10)}
KEYS.update({
    ".": "decimal point", "+": "plus", "-": "minus", "*": "times", "/": "divided by",
    "=": "equals", "c": "clear", "ce": "clear entry", "+/-": "change sign",
    "sqt": "square root", "%": "percent", "inv": "reciprocal", "pi": "pi", "e": "e",
})

# The window's title, from the program's --version (e2e_accessibility.sh).
TITLE = os.environ["TOBRIN_TITLE"]

failures = []
checks = 0


def check(what, got, want):
    global checks
    checks += 1
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def find_window():
    for _ in range(200):
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for node in descendants(app):
                if node.getRole() == pyatspi.ROLE_FRAME and node.name == TITLE:
                    return node
        time.sleep(0.1)
    return None


def main():
    window = find_window()
    if window is None:
        print(f"FAIL no frame named {TITLE!r} on the accessibility bus")
        return 1
    nodes = list(descendants(window))
    buttons = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for caption, name in KEYS.items():
        check(f"button for {caption!r}", name in buttons, True)
    check("the pane key", "Hide tape" in buttons, True)
    texts = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT}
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
        buttons["Hide tape"].queryAction().doAction(0)
        time.sleep(0.3)
        names = {n.name for n in descendants(window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        check("the pane key after hiding the tape", "Show tape" in names, True)

    for failure in failures:
        print("FAIL", failure)
    print(f"accessibility: {checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
