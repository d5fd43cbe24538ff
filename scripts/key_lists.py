#!/usr/bin/env python3
"""The key lists of the documents, checked against the key table.

    key_lists.py TOBRIN_KEY_LISTS [--write]

Each block between a start marker naming a form of tobrin-key-lists and its
end marker must be that form's output, the fuzz dictionary must be the
"dict" form, and the Keys section of docs/rules.md must give a rule for
every key. Without --write a difference fails (with a diff); with it, the
files are written anew. The markers:

    <!-- tobrin-key-lists FORM -->  ...  <!-- /tobrin-key-lists -->   (Markdown)
    ; tobrin-key-lists FORM          ...  ; /tobrin-key-lists           (scdoc)
"""
import difflib
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOCUMENTS = ["README.md", "man/tobrin.1.scd", "man/tobrin-keys.1.scd"]
WHOLE_FILES = {"tests/fuzz/fuzz_keys.dict": "dict"}
MARKERS = re.compile(
    r"^(<!-- tobrin-key-lists ([\w-]+) -->|; tobrin-key-lists ([\w-]+))\n"
    r"(.*?)"
    r"^(<!-- /tobrin-key-lists -->|; /tobrin-key-lists)$",
    re.M | re.S)


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--write"):
        sys.exit(__doc__)
    tool, write = sys.argv[1], len(sys.argv) == 3
    forms = {}

    def form(name):
        if name not in forms:
            forms[name] = subprocess.run([tool, name], check=True, capture_output=True,
                                         text=True).stdout
        return forms[name]

    stale = []
    for name in DOCUMENTS + list(WHOLE_FILES):
        path = ROOT / name
        old = path.read_text(encoding="utf-8")
        if name in WHOLE_FILES:
            new = form(WHOLE_FILES[name])
        else:
            blocks = 0

            def fill(match):
                nonlocal blocks
                blocks += 1
                return match.group(1) + "\n" + form(match.group(2) or match.group(3)) + match.group(5)
            new = MARKERS.sub(fill, old)
            if blocks == 0:
                sys.exit(f"{name}: no tobrin-key-lists block")
        if new == old:
            continue
        stale.append(name)
        if write:
            path.write_text(new, encoding="utf-8")
        else:
            sys.stdout.writelines(difflib.unified_diff(
                old.splitlines(True), new.splitlines(True), name, name + " (from the key table)"))
    rules = (ROOT / "docs/rules.md").read_text(encoding="utf-8")
    keys_section = rules[rules.index("## Keys"):].split("\n## ", 1)[0]
    missing = [word for word in form("md-captions").strip().split(", ") if word not in keys_section]
    if missing:
        print(f"docs/rules.md: no rule for {', '.join(missing)} in its Keys section")
    if missing or (stale and not write):
        if stale:
            print(f"\nThe key lists of {', '.join(stale)} differ from the key table: "
                  "run scripts/key_lists.py build/release/tobrin-key-lists --write")
        sys.exit(1)
    for name in stale:
        print(f"wrote {name}")


if __name__ == "__main__":
    main()
