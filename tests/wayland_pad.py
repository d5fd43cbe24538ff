"""The numeric pad on native Wayland: evdev keycodes typed through mutter's
remote desktop (the compositor's own keyboard, as a real keyboard reaches
it), the window read back over AT-SPI, each row compared with tobrin-keys
pressing the keys the pad's keys should press. Num Lock starts off.
Usage: wayland_pad.py PATH/TO/tobrin-keys (TOBRIN_TITLE: the window's title)"""

import subprocess
import sys
import time

from gi.repository import Gio, GLib

import atspi_read

# evdev codes
ESC, NUMLOCK, SHIFT = 1, 69, 42
KP = {"7": 71, "8": 72, "9": 73, "-": 74, "4": 75, "5": 76, "6": 77, "+": 78, "1": 79,
      "2": 80, "3": 81, "0": 82, ".": 83, "=": 96, "/": 98, "*": 55}

# Each row: a name, the pad's keys, and the keys of the calculator they must
# press. Rows run in order; Escape ("c") starts each one.
ROWS = [
    # Num Lock off: the pad moves a cursor there is not; its Delete is "ce".
    ("Num Lock off", "1 . 5 + 2 =", "ce + ="),
    ("Num Lock on", "NumLock 1 . 5 + 2 =", "1 . 5 + 2 ="),
    ("operators", "7 * 3 = - 1 = / 4 =", "7 * 3 = - 1 = / 4 ="),
    ("the other digits", "9 0 + 8 6 + 4 =", "9 0 + 8 6 + 4 ="),
    ("Num Lock off again", "NumLock 1 2 + 3 =", "+ ="),
]

RD = "org.gnome.Mutter.RemoteDesktop"


class Keyboard:
    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.session = self.call("/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession")[0]
        self.call(self.session, RD + ".Session", "Start")

    def call(self, path, interface, method, args=None):
        return self.bus.call_sync(RD, path, interface, method, args, None,
                                  Gio.DBusCallFlags.NONE, 5000, None).unpack()

    def type(self, *codes):
        for code in codes:
            for down in (True, False):
                self.call(self.session, RD + ".Session", "NotifyKeyboardKeycode",
                          GLib.Variant("(ub)", (code, down)))


def main():
    tobrin_keys = sys.argv[1]
    if atspi_read.atspi_tree.find_window(atspi_read.TITLE) is None:
        print("FAIL: the window did not come up on Wayland")
        return 1
    keyboard = Keyboard()
    keyboard.type(SHIFT)  # the first key only gives the window the keyboard
    time.sleep(0.3)
    failed = 0
    for name, pad, keys in ROWS:
        codes = [NUMLOCK if k == "NumLock" else KP[k] for k in pad.split()]
        keyboard.type(ESC, *codes)
        seen = atspi_read.settled(quiet=3, tries=100)
        replay = subprocess.run([tobrin_keys, "--separator", ".", *keys.split()],
                                capture_output=True, text=True, check=True).stdout.splitlines()
        display = next(l[len("display: "):] for l in replay if l.startswith("display: "))
        tape = "\n".join(l[len("tape: "):] for l in replay if l.startswith("tape: "))
        ok = seen == (display, tape)
        failed += not ok
        print(f"{'ok' if ok else 'FAIL'}: {name}: pad {pad!r} shows {seen!r}; "
              f"{keys!r} gives {(display, tape)!r}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
