"""Calls the running tobrin over its accessibility bus as any client of the
user's session can: first every line of a seed list, then (for SECONDS,
when given) random method calls on every object, with right, wrong,
missing and extra arguments, extreme integers, unknown interfaces, members
and paths. Every call must be answered (a reply or an error) within
TOBRIN_ANSWER_SECONDS (1 s unless set); a method that the adaptor
introspects, called with its own signature, must not be refused as unknown
or as taking other arguments (the guard's table has drifted from Qt's
adaptor otherwise); the display and the tape must end as they began.
Prints the calls sent and the slowest answer.
Usage: atspi_fuzz.py SEEDS [SECONDS [SEED]]"""

import os
import random
import sys
import time

from gi.repository import Gio, GLib

ROOT = "/org/a11y/atspi/accessible/root"
INT_MIN, INT_MAX = -2**31, 2**31 - 1
UINT_MAX = 2**32 - 1
LIMIT = float(os.environ.get("TOBRIN_ANSWER_SECONDS", "1"))
# What the guard answers when it refuses a call, and what QtDBus answers
# for a path it has nothing at.
REFUSALS = ("org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.InvalidArgs")
INTERFACES = ["org.a11y.atspi.Accessible", "org.a11y.atspi.Action", "org.a11y.atspi.Application",
              "org.a11y.atspi.Component", "org.a11y.atspi.EditableText", "org.a11y.atspi.Text",
              "org.a11y.atspi.Value", "org.a11y.atspi.Collection", "org.a11y.atspi.Table",
              "org.a11y.atspi.Selection", "org.a11y.atspi.Document", "org.a11y.atspi.Hypertext",
              "org.a11y.atspi.Image", "org.freedesktop.DBus.Properties",
              "org.freedesktop.DBus.Introspectable", "org.freedesktop.DBus.Peer", "no.such.Interface"]
# Calls that would change what the user has (a key pressed, the text
# rewritten) are sent only with arguments that must be refused.
STATEFUL = {"DoAction", "SetTextContents", "InsertText", "DeleteText", "CutText", "PasteText"}


class Failure(Exception):
    pass


def a11y_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
             Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return address, Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


class Client:
    def __init__(self, bus, name):
        self.bus, self.name = bus, name
        self.sent, self.slowest = 0, 0.0

    def call(self, path, interface, member, args, expect_answer=True):
        """The reply as a Python value, or the error's name; a call that is
        not answered within the limit is a failure."""
        self.sent += 1
        began = time.monotonic()
        try:
            reply = self.bus.call_sync(self.name, path, interface, member, args, None,
                                       Gio.DBusCallFlags.NO_AUTO_START,
                                       int(max(LIMIT, 1) * 5000), None)
            answer = reply.unpack() if reply is not None else ()
        except GLib.Error as error:
            answer = Gio.DBusError.get_remote_error(error) or error.message
            if "Timeout" in answer or "Timeout was reached" in error.message or \
               "NoReply" in answer:
                raise Failure(f"no answer to {interface}.{member} at {path}: {error.message}")
        took = time.monotonic() - began
        self.slowest = max(self.slowest, took)
        if expect_answer and took > LIMIT:
            raise Failure(f"{interface}.{member} at {path} took {took:.2f} s")
        return answer


def find_application(bus):
    for _ in range(600):
        children = bus.call_sync("org.a11y.atspi.Registry", ROOT, "org.a11y.atspi.Accessible",
                                 "GetChildren", None, None, 0, 5000, None).unpack()[0]
        for name, path in children:
            try:
                title = bus.call_sync(name, path, "org.freedesktop.DBus.Properties", "Get",
                                      GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                                      None, 0, 5000, None).unpack()[0]
            except GLib.Error:
                continue
            if title.lower().startswith("tobrin"):
                return name
        time.sleep(0.1)
    return None


def walk(client):
    """Every object's path, with what its introspection says: methods
    (interface, member) -> in-signature, and properties."""
    objects = {}
    todo = [ROOT]
    while todo:
        path = todo.pop()
        if path in objects:
            continue
        xml = client.call(path, "org.freedesktop.DBus.Introspectable", "Introspect", None)
        if not isinstance(xml, tuple):
            raise Failure(f"no introspection of {path}: {xml}")
        info = Gio.DBusNodeInfo.new_for_xml(xml[0])
        methods, properties = {}, {}
        for interface in info.interfaces:
            for method in interface.methods:
                methods[(interface.name, method.name)] = "".join(a.signature for a in method.in_args)
            for prop in interface.properties:
                properties[(interface.name, prop.name)] = prop.signature
        objects[path] = (methods, properties)
        children = client.call(path, "org.a11y.atspi.Accessible", "GetChildren", None)
        if isinstance(children, tuple):
            todo.extend(p for _, p in children[0] if p != "/org/a11y/atspi/null")
    return objects


def random_value(rng, code):
    if code in "iunqxty":
        bits = {"i": 32, "u": 32, "n": 16, "q": 16, "x": 64, "t": 64, "y": 8}[code]
        signed = code in "inx"
        low, high = (-2**(bits - 1), 2**(bits - 1) - 1) if signed else (0, 2**bits - 1)
        return rng.choice([low, high, 0, 1, -1 if signed else 1, rng.randint(low, high),
                           rng.randint(-3, 40) if signed else rng.randint(0, 40)])
    if code == "b":
        return rng.random() < 0.5
    if code == "d":
        return rng.choice([0.0, -1.0, 1e308, -1e308, float("inf"), float("nan"), rng.uniform(-1e6, 1e6)])
    if code == "s":
        return rng.choice(["", "Name", "org.a11y.atspi.Accessible", "org.a11y.atspi.Text",
                           "CharacterCount", "x" * rng.randint(0, 5000), "\u00e9\u2212", "Id"])
    if code == "o":
        return rng.choice(["/", ROOT, "/org/a11y/atspi/null"])
    if code == "v":
        return GLib.Variant(*rng.choice([("i", rng.randint(INT_MIN, INT_MAX)), ("s", "x"),
                                         ("d", 1.5), ("b", True)]))
    if code == "as":
        return ["a", "b"][:rng.randint(0, 2)]
    if code == "a{sv}":
        return {"k": GLib.Variant("i", 1)}
    return (rng.randint(INT_MIN, INT_MAX), rng.randint(INT_MIN, INT_MAX))  # (ii)


def split(signature):
    """A signature's complete types: only the few this script makes."""
    out, i = [], 0
    while i < len(signature):
        for whole in ("a{sv}", "as", "(ii)"):
            if signature.startswith(whole, i):
                out.append(whole)
                i += len(whole)
                break
        else:
            out.append(signature[i])
            i += 1
    return out


def arguments(rng, signature):
    codes = split(signature)
    if not codes:
        return None
    return GLib.Variant("(" + signature + ")", tuple(random_value(rng, c) for c in codes))


def random_signature(rng):
    return "".join(rng.choice(["i", "u", "s", "b", "d", "x", "t", "n", "y", "o", "v", "as",
                               "a{sv}", "(ii)"]) for _ in range(rng.randint(0, 7)))


def texts(client, objects):
    """The display's and the tape's text, as a screen reader reads them."""
    out = []
    for path, (methods, _) in sorted(objects.items()):
        if ("org.a11y.atspi.Text", "GetText") in methods:
            text = client.call(path, "org.a11y.atspi.Text", "GetText", GLib.Variant("(ii)", (0, -1)))
            out.append((path, text))
    return out


def check_table(client, objects, rng):
    """Each introspected method, called with its own signature, is taken;
    with one argument missing or one more, it is refused."""
    taken = 0
    for path, (methods, properties) in objects.items():
        for (interface, member), signature in methods.items():
            if member in STATEFUL or interface.startswith("org.freedesktop.DBus.Peer"):
                continue
            answer = client.call(path, interface, member, arguments(rng, signature))
            if isinstance(answer, str) and answer in REFUSALS and not _may_refuse(interface, member):
                raise Failure(f"{interface}.{member}({signature}) at {path} refused: {answer}")
            taken += 1
            for wrong in (signature[:-1], signature + "i"):
                if wrong == signature or interface == "org.freedesktop.DBus.Introspectable":
                    continue
                answer = client.call(path, interface, member, arguments(rng, wrong))
                if answer not in REFUSALS:
                    raise Failure(f"{interface}.{member}({wrong}) at {path} taken: {answer!r}")
        for (interface, name), _ in properties.items():
            answer = client.call(path, "org.freedesktop.DBus.Properties", "Get",
                                 GLib.Variant("(ss)", (interface, name)))
            if not isinstance(answer, tuple):
                raise Failure(f"property {interface}.{name} at {path} refused: {answer}")
    return taken


def _may_refuse(interface, member):
    # Arguments drawn at random may lie outside a range the call checks, and
    # Properties' Get and Set name properties at random.
    return interface in ("org.freedesktop.DBus.Properties", "org.a11y.atspi.Table",
                         "org.a11y.atspi.EditableText")


def replay(client, objects, seeds):
    """A line: PATH INTERFACE MEMBER SIGNATURE ARGUMENT..., PATH being root,
    display, tape, key or a literal path; arguments in GLib's text form."""
    kinds = {"root": ROOT}
    text_paths = [p for p, (m, _) in sorted(objects.items()) if ("org.a11y.atspi.Text", "GetText") in m]
    if len(text_paths) >= 2:
        kinds["display"], kinds["tape"] = text_paths[0], text_paths[1]
    keys = [p for p, (m, _) in sorted(objects.items()) if ("org.a11y.atspi.Action", "DoAction") in m]
    if keys:
        kinds["key"] = keys[0]
    count = 0
    with open(seeds, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split(None, 4)
            path, interface, member = kinds.get(words[0], words[0]), words[1], words[2]
            signature = "" if len(words) < 4 or words[3] == "-" else words[3]
            args = GLib.Variant.parse(GLib.VariantType("(" + signature + ")"), words[4], None, None) \
                if signature else None
            client.call(path, interface, member, args)
            count += 1
    return count


def fuzz(client, objects, rng, seconds):
    paths = list(objects) + ["/org/a11y/atspi/accessible/4294967295",
                             "/org/a11y/atspi/accessible/x", "/org/a11y/atspi/accessible"]
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        path = rng.choice(paths)
        methods = objects.get(path, ({}, {}))[0]
        if methods and rng.random() < 0.7:
            interface, member = rng.choice(list(methods))
            signature = methods[(interface, member)]
        else:
            interface = rng.choice(INTERFACES)
            member = rng.choice(["GetAll", "Get", "Set", "GetRangeExtents", "GetBoundedRanges",
                                 "GetText", "GetStringAtOffset", "GetAttributeRun", "GetMatches",
                                 "GetChildAtIndex", "Introspect", "NoSuchMember", ""]) or "X"
            signature = random_signature(rng)
        if rng.random() < 0.5:
            signature = random_signature(rng)
        if member in STATEFUL and signature == methods.get((interface, member)):
            continue
        client.call(path, interface, member, arguments(rng, signature))


def main():
    seeds = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 0
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    address, bus = a11y_bus()
    name = find_application(bus)
    if name is None:
        print("FAIL: the application never joined the accessibility bus")
        return 1
    client = Client(bus, name)
    try:
        objects = walk(client)
        before = texts(client, objects)
        replayed = replay(client, objects, seeds)
        taken = check_table(client, objects, rng)
        fuzz(client, objects, rng, seconds)
        after = texts(client, walk(client))
        if after != before:
            raise Failure(f"the texts changed: {before} became {after}")
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    print(f"atspi: {len(objects)} objects, {replayed} seed calls, {taken} introspected methods "
          f"taken, {client.sent} calls in all, slowest answer {client.slowest * 1000:.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
