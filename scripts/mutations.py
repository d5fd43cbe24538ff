#!/usr/bin/env python3
"""Mutation check of the decisions the tests are meant to pin.

Each mutation below changes one decision: in core/, the conversions'
rounding and carries (ties to even made ties down or up, a >= made >, a
carry dropped); in calculator2/, what the window does with a key, a click,
the display's room, a screen reader's events, the zoom. For each, a copy of
the tree is built with it and the tests that cover it are run: the core
tests and the exact model for core/, the tests labelled window (on Qt's
offscreen platform) for calculator2/. A mutation that no test notices is a
decision that nothing checks. Prints one line a mutation and exits 1 if any
survived. Each mutant is a build of its own: the window's alone take eight
minutes on two cores, so the test command runs the QUICK ones (decisions of
the window a reader once found unchecked) and --check.

Usage: scripts/mutations.py [--quick] [BUILD_DIR] [core|window]
(default: $TMPDIR/tobrin-mutations, both; --quick: the QUICK ones, and
the copy removed after, and BUILD_DIR too if the script made it and none
survived)
       scripts/mutations.py --check   (each mutation still applies; no build)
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
     "if (RoundsUp(rest, half, (significand & 1) != 0)) {", "if (rest > half) {"),
    ("64-bit scaling: ties up", "core/number_format.cpp",
     "if (RoundsUp(rest, half, (significand & 1) != 0)) {", "if (rest >= half) {",
     "where the two differ the tie lies half an ulp above K + 1/2, which both "
     "candidates then round to K + 1"),
    ("64-bit scaling: carry out of the top bit keeps the exponent", "core/number_format.cpp",
     "      significand = std::uint64_t{1} << 63;\n      ++dropped;",
     "      significand = std::uint64_t{1} << 63;",
     "unreachable: 64 one bits on top need m * 5^s >= (2^64 - 1) * 2^d with "
     "5^s < 2^d, so m >= 2^64"),
    ("integer rounding: ties down", "core/number_format.cpp",
     "return whole + RoundsUp(rest, half, (whole & 1) != 0);",
     "return whole + (rest > half);"),
    ("integer rounding: ties up", "core/number_format.cpp",
     "return whole + RoundsUp(rest, half, (whole & 1) != 0);",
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
    ("tape: Up and Down forget the column", "calculator2/tape_view.cpp",
     "return start + std::min<std::uint64_t>(column_, tape_.Line(target).size());",
     "return start + std::min<std::uint64_t>(position_ - lineStart, tape_.Line(target).size());"),
    ("tape: a click past a wrapped row's end lands on the next row", "calculator2/tape_view.cpp",
     "        column = std::min(column, row.textStart() + row.textLength() - 1);", "",
     "Qt 6.4's QTextLine::xToCursor already stops before a wrapped row's last character "
     "(DisplayTest::mouseSelection pins what the user sees, on every row of a cut line)"),
    ("tape: an exponent may start a row", "calculator2/tape_view.cpp",
     "        if (exponent - 1 > start) end = static_cast<int>(exponent - 1);", ""),
    ("the point key keeps its caption when the separator changes", "calculator2/main_window.cpp",
     "  ButtonDecimal->setText(mark);", ""),
    ("the display: 2 pixels more room before the font shrinks", "calculator2/main_window.cpp",
     "margins.left() - margins.right() - 2 * 2 - 1;", "margins.left() - margins.right() - 2 * 2 + 1;"),
    ("the display's menu: Copy enabled on an empty display", "calculator2/main_window.cpp",
     "copy->setEnabled(!ReadOut->text().isEmpty());", "copy->setEnabled(true);"),
    ("zoom: fonts rounded to nearest, not down", "calculator2/main_window.cpp",
     "return static_cast<int>(pixels * zoom_ + 1e-9);", "return qRound(pixels * zoom_);"),
    ("pad: a navigation keysym is its digit with Num Lock off too", "calculator2/key_map.cpp",
     "if (numLock && keysym >= 0xff95", "if (keysym >= 0xff95"),
    ("screen reader: a frame's new lines not merged", "calculator2/accessible_frames.cpp",
     "tapeText_ += insert->textInserted();", "tapeText_ = insert->textInserted();"),
    ("screen reader: a new number that begins as the entry told as typed",
     "calculator2/accessible_frames.cpp",
     "if (!displayReplaced_ && now.startsWith(toldDisplay_)) {",
     "if (now.startsWith(toldDisplay_)) {"),
    ("screen reader: the tape's label counts lines from 0", "calculator2/tape_accessible.cpp",
     ".arg(line + 1)", ".arg(line)"),
    ("screen reader: the announcer at the window's corner", "calculator2/announcer.cpp",
     "QRect rect() const override { return {QPoint(-1, -1), QSize(0, 0)}; }",
     "QRect rect() const override { return QAccessibleWidget::rect(); }"),
    ("key map: a shortcut with Ctrl taken without it", "calculator2/key_map.cpp",
     "if (shortcut.keyboardModifiers() != Qt::NoModifier) return held == shortcut.keyboardModifiers();",
     "if (shortcut.keyboardModifiers() != Qt::NoModifier) return true;"),
    ("the display's edge: u^2.4 worked out in double", "calculator2/text_accessible.cpp",
     "  const long double square = static_cast<long double>(u) * u;\n  long double root = 1;",
     "  const double square = u * u;\n  double root = 1;"),
    ("printing: the module looked for by its name alone", "calculator2/print_module.cpp",
     "QCoreApplication::applicationDirPath() + QStringLiteral(\"/\" TOBRIN_PRINT_MODULE)",
     "QStringLiteral(\"tobrin-print.so\")"),
    ("the pane key's Tag read as shown whatever the tape", "calculator2/main_window.h",
     "int PaneTag() const { return Memo1 && !Memo1->isHidden() ? 1 : 0; }",
     "int PaneTag() const { return 1; }"),
]


# The ones the test command runs.
QUICK = {
    "tape: Up and Down forget the column",
    "tape: an exponent may start a row",
    "the point key keeps its caption when the separator changes",
    "the display: 2 pixels more room before the font shrinks",
    "the display's menu: Copy enabled on an empty display",
}


def run(command, cwd, log):
    with open(log, "ab") as out:
        return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def check_applies():
    """--check: every mutation's text is in its file once, so that none has
    gone stale as the code moved on (fast; the test command runs it)."""
    stale = [f"{name} ({path})" for name, path, old, *_ in MUTATIONS
             if open(os.path.join(ROOT, path)).read().count(old) != 1]
    names = {name for name, *_ in MUTATIONS}
    stale += [f"{name} (in QUICK, not a mutation)" for name in sorted(QUICK - names)]
    for name in stale:
        print("STALE", name)
    print(f"mutations: {len(MUTATIONS) - len(stale)} apply, {len(stale)} stale")
    return 1 if stale else 0


def main():
    if sys.argv[1:2] == ["--check"]:
        sys.exit(check_applies())
    arguments = sys.argv[1:]
    quick = "--quick" in arguments
    if quick:
        arguments.remove("--quick")
    base = os.environ.get("TMPDIR", "/tmp")
    work = arguments[0] if arguments else os.path.join(base, "tobrin-mutations")
    made_work = not os.path.exists(work)
    source = os.path.join(work, "src")
    build = os.path.join(source, "build", "release")  # the release preset's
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
    kinds = arguments[1:] or (["window"] if quick else ["core", "window"])
    # The release preset, as the test command builds it, without what a
    # mutant needs not: the benchmarks, the window for core mutants alone,
    # and warnings as errors (a mutant may leave a variable unused).
    if run(["cmake", "--preset", "release", "-DTOBRIN_WERROR=OFF", "-DTOBRIN_BENCH=OFF",
            "-DTOBRIN_GUI=" + ("ON" if "window" in kinds else "OFF")],
           source, log) != 0:
        sys.exit("configure failed; see " + log)
    jobs = str(len(os.sched_getaffinity(0)))
    core_targets = ["--target", "core_tests", "tobrin-keys"]
    # Everything: the window's tests are several programs, and ctest needs
    # them all.
    window_targets = []
    targets = window_targets if "window" in kinds else core_targets
    if run(["cmake", "--build", build, "-j", jobs] + targets, work, log) != 0:
        sys.exit("the unmutated tree does not build; see " + log)

    survived = 0
    for name, path, old, new, *equivalent in MUTATIONS:
        kind = "window" if path.startswith("calculator2/") else "core"
        if kind not in kinds or (quick and name not in QUICK):
            continue
        targets = window_targets if kind == "window" else core_targets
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
            if kind == "window":
                tests = subprocess.run(["ctest", "-L", "^window$", "-j", jobs],
                                       cwd=build, capture_output=True, text=True,
                                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
                caught += sorted({m.group(1) for m in re.finditer(r"\d+ - (\S+) \(Failed\)",
                                                                  tests.stdout)})
            else:
                tests = subprocess.run([os.path.join(build, "tests", "core_tests"),
                                        "--gtest_brief=1"], capture_output=True, text=True)
                if tests.returncode != 0:
                    caught += sorted({m.group(1) for m in re.finditer(
                        r"^\[  FAILED  \] (\S+) \(", tests.stdout, re.M)})
                model = subprocess.run([sys.executable,
                                        os.path.join(source, "tests", "reference_model.py"),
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
    if quick:
        # Nothing left behind by the test command but the log of a failure,
        # and never a folder the script did not make.
        shutil.rmtree(work if made_work and not survived else source, ignore_errors=True)
    else:
        run(["cmake", "--build", build, "-j", jobs] + (window_targets if "window" in kinds
                                                        else core_targets), work, log)
    sys.exit(1 if survived else 0)


if __name__ == "__main__":
    main()
