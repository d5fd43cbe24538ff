#!/usr/bin/env python3
"""Mutation check of the conversions' rounding and carry decisions.

Each mutation below changes one decision in core/ (ties to even made ties
down or up, a >= made >, a carry dropped). For each, a copy of the tree is
built with it and the core tests and the exact model are run; a mutation
that no test notices is a decision that nothing checks. Prints one line a
mutation and exits 1 if any survived.

Usage: scripts/mutations.py [BUILD_DIR]   (default: $TMPDIR/tobrin-mutations)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (name, file, the text to change, what it becomes[, why no text can show
# it]). A mutation with a reason is equivalent: it changes no output, so
# surviving is expected of it, and it is listed to say that it was tried.
MUTATIONS = [
    ("64-bit scaling: ties down", "core/number_format.cpp",
     "if (rest > half || (rest == half && (significand & 1))) {", "if (rest > half) {"),
    ("64-bit scaling: ties up", "core/number_format.cpp",
     "if (rest > half || (rest == half && (significand & 1))) {", "if (rest >= half) {",
     "where the two differ the tie lies half an ulp above K + 1/2, which both "
     "candidates then round to K + 1"),
    ("64-bit scaling: carry out of the top bit keeps the exponent", "core/number_format.cpp",
     "      significand = std::uint64_t{1} << 63;\n      ++dropped;",
     "      significand = std::uint64_t{1} << 63;",
     "unreachable: 64 one bits on top need m * 5^s >= (2^64 - 1) * 2^d with "
     "5^s < 2^d, so m >= 2^64"),
    ("integer rounding: ties down", "core/number_format.cpp",
     "return whole + (rest > half || (rest == half && (whole & 1)));",
     "return whole + (rest > half);"),
    ("integer rounding: ties up", "core/number_format.cpp",
     "return whole + (rest > half || (rest == half && (whole & 1)));",
     "return whole + (rest >= half);",
     "they differ only for an even D, which never ends in 499"),
    ("fast path: E's second try only above 10^18", "core/number_format.cpp",
     "if (Floor(scaled) >= kTenToThe18) {", "if (Floor(scaled) > kTenToThe18) {",
     "exactly 10^18 then rounds to 10^18, which the next step turns into "
     "10^17 with E + 1, the second try's result"),
    ("D rounded up to 10^18 kept (both paths)", "core/number_format.cpp",
     "if (digits < kTenToThe18) return {digits, e};", "if (digits <= kTenToThe18) return {digits, e};"),
    ("slow path: E's second try only above 10^18", "core/number_format.cpp",
     "if (scaled >= Extended(kTenToThe18)) {", "if (scaled > Extended(kTenToThe18)) {",
     "as on the fast path"),
    ("15 digits: a 16th digit of 5 rounds down", "core/number_format.cpp",
     "if (d.digits - thousands * 1000 >= 500 && ++low == 100'000'000) {",
     "if (d.digits - thousands * 1000 > 500 && ++low == 100'000'000) {"),
    ("15 digits: rounding looks at the 17th digit too", "core/number_format.cpp",
     "if (d.digits - thousands * 1000 >= 500 && ++low == 100'000'000) {",
     "if (d.digits - thousands * 1000 >= 450 && ++low == 100'000'000) {"),
    ("15 digits: carry from the low half lost", "core/number_format.cpp",
     "    low = 0;\n    if (++high == 10'000'000) {", "    low = 0;\n    if (high == 10'000'000) {"),
    ("15 digits: carry into the exponent lost", "core/number_format.cpp",
     "      high = 1'000'000;\n      ++e;", "      high = 1'000'000;"),
    ("parse: the 20th digit taken exactly one step too far", "core/number_parse.cpp",
     "(exact == kMaxUint64 / 10 && d <= kMaxUint64 % 10)",
     "(exact == kMaxUint64 / 10 && d <= kMaxUint64 % 10 + 1)"),
    ("parse: the 20th digit rounded one step too early", "core/number_parse.cpp",
     "(exact == kMaxUint64 / 10 && d <= kMaxUint64 % 10)",
     "(exact == kMaxUint64 / 10 && d < kMaxUint64 % 10)",
     "every value below 2^64 is exact in Extended, so that step rounds nothing"),
]


def run(command, cwd, log):
    with open(log, "ab") as out:
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def main():
    base = os.environ.get("TMPDIR", "/tmp")
    work = sys.argv[1] if len(sys.argv) > 1 else os.path.join(base, "tobrin-mutations")
    source = os.path.join(work, "src")
    build = os.path.join(work, "build")
    shutil.rmtree(source, ignore_errors=True)
    files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                           cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    for name in files:
        if not os.path.exists(os.path.join(ROOT, name)):
            continue  # removed from the work tree, not yet from the index
        os.makedirs(os.path.dirname(os.path.join(source, name)) or source, exist_ok=True)
        shutil.copy2(os.path.join(ROOT, name), os.path.join(source, name))
    log = os.path.join(work, "log")
    open(log, "w").close()
    if run(["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
            "-DTOBRIN_GUI=OFF", "-DTOBRIN_BENCH=OFF"], work, log) != 0:
        sys.exit("configure failed; see " + log)
    jobs = str(os.cpu_count() or 1)
    targets = ["--target", "core_tests", "tobrin-keys"]
    if run(["cmake", "--build", build, "-j", jobs] + targets, work, log) != 0:
        sys.exit("the unmutated tree does not build; see " + log)

    survived = 0
    for name, path, old, new, *equivalent in MUTATIONS:
        full = os.path.join(source, path)
        original = open(full).read()
        if original.count(old) != 1:
            print(f"STALE    {name}: the text to change is not there once")
            survived += 1
            continue
        open(full, "w").write(original.replace(old, new))
        try:
            if run(["cmake", "--build", build, "-j", jobs] + targets, work, log) != 0:
                print(f"BUILD    {name}: does not build")
                continue
            caught = []
            tests = subprocess.run([os.path.join(build, "tests", "core_tests"), "--gtest_brief=1"],
                                   capture_output=True, text=True)
            if tests.returncode != 0:
                caught += sorted({m.group(1) for m in re.finditer(r"^\[  FAILED  \] (\S+) \(",
                                                                  tests.stdout, re.M)})
            model = subprocess.run([sys.executable, os.path.join(source, "tests", "reference_model.py"),
                                    os.path.join(build, "tobrin-keys"), "3000", "1"],
                                   capture_output=True, text=True)
            if model.returncode != 0:
                caught.append("reference_model")
            if caught:
                print(f"caught   {name}: {', '.join(caught)}")
            elif equivalent:
                print(f"same     {name}: no output can differ: {equivalent[0]}")
            else:
                print(f"SURVIVED {name}")
                survived += 1
        finally:
            open(full, "w").write(original)
    run(["cmake", "--build", build, "-j", jobs] + targets, work, log)
    sys.exit(1 if survived else 0)


if __name__ == "__main__":
    main()
