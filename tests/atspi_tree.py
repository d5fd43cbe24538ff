"""What the AT-SPI scripts share: a walk of an accessible tree, and the
running tobrin's window and texts as a screen reader finds them."""

import time

import pyatspi


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def find_window(title, tries=200):
    """The frame named `title`, waiting for it up to `tries` tenths of a
    second; None if it never comes."""
    for _ in range(tries):
        for app in pyatspi.Registry.getDesktop(0):
            if app is None:
                continue
            for node in descendants(app):
                if node.getRole() == pyatspi.ROLE_FRAME and node.name == title:
                    return node
        time.sleep(0.1)
    return None


def display_and_tape(window):
    """The display's and the tape's accessible objects, in the window's
    order: their names are in the user's language."""
    found = [n for n in descendants(window)
             if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
    return (found[0], found[1]) if len(found) >= 2 else None
