#!/usr/bin/env python3
"""An exact model of ParseNumber and FormatNumber, checked against tobrin-keys.

The model follows the conversion rules with Python's exact rationals: every
rounded step is rounded by round_extended below, and the decimal exponent of a
value is found by exact comparison rather than estimated. Random texts and bit
patterns (seeded, so a failure repeats) go through `tobrin-keys --parse` and
`--format`, under the separators "." and ",", and every answer must match the
model bit for bit. Half the values drawn lie where people compute, about
1E-10 to 1E17, where FormatNumber takes its integer shortcut; the model is
the independent oracle for every range.

Usage: reference_model.py TOBRIN_KEYS [CASES] [SEED]
"""

import pathlib
import random
import re
import subprocess
import sys
from fractions import Fraction

# The display's significant digits, read from the core, so that the model
# follows a change of kShownDigits.
SHOWN = int(re.search(r"inline constexpr int kShownDigits = (\d+);",
                      (pathlib.Path(__file__).resolve().parent.parent / "core/number_text.h")
                      .read_text()).group(1))

MIN_NORMAL_EXP = -16382
MAX_FINITE = Fraction((1 << 64) - 1) * Fraction(2) ** (16383 - 63)
INF = "inf"


class Overflow(Exception):
    pass


def round_extended(x):
    """The extended value nearest to the rational x (ties to even)."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    quantum = Fraction(2) ** (max(e, MIN_NORMAL_EXP) - 63)
    scaled = a / quantum
    n = scaled.numerator // scaled.denominator
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2):
        n += 1
    r = n * quantum
    if r > MAX_FINITE:
        raise Overflow
    return sign * r


def ext_pow10(n):
    return round_extended(Fraction(10) ** n)


SMALL = [ext_pow10(n) for n in range(32)]
MIDDLE = [ext_pow10(32 * j) for j in range(16)]
LARGE = [ext_pow10(512 * k) for k in range(10)]


def scale(v, s):
    a = abs(s)
    steps = [SMALL[a % 32]]
    if a >= 32 and (a // 32) % 16:
        steps.append(MIDDLE[(a // 32) % 16])
    if a >= 512:
        steps.append(LARGE[a // 512])
    for p in steps:
        v = round_extended(v * p if s > 0 else v / p)
    return v


def parse(text, separator="."):
    """Model of ParseNumber for texts inside the grammar and shown infinities;
    None for a fault. The separator reads as a point, as "." always does."""
    if separator != ".":
        text = text.replace(separator, ".", 1)
    i = 0
    while i < len(text) and text[i] == " ":
        i += 1
    negative = False
    if i < len(text) and text[i] in "+-":
        negative = text[i] == "-"
        i += 1
    if text[i:].startswith("INF"):
        # A shown infinity, also with keys typed after it ("-INF.5").
        return (negative, INF)
    mantissa, _, exponent = text[i:].replace("e", "E").partition("E")
    whole, _, fraction = mantissa.partition(".")
    v = Fraction(0)
    try:
        for d in whole + fraction:
            v = round_extended(round_extended(v * 10) + int(d))
        s = (int(exponent) if exponent else 0) - len(fraction)
        if s >= 5120:
            v = INF
        elif s <= -5120:
            v = Fraction(0)
        elif s:
            v = scale(v, s)
    except Overflow:
        return None
    return (negative, v)


def to_hex(negative, v):
    if v == INF:
        return ("FFFF" if negative else "7FFF") + "8000000000000000"
    if v == 0:
        return ("8000" if negative else "0000") + "0" * 16
    e = v.numerator.bit_length() - v.denominator.bit_length()
    if Fraction(2) ** e > v:
        e -= 1
    if e < MIN_NORMAL_EXP:
        biased, significand = 0, v / Fraction(2) ** (MIN_NORMAL_EXP - 63)
    else:
        biased, significand = e + 16383, v / Fraction(2) ** (e - 63)
    assert significand.denominator == 1
    return f"{biased | (0x8000 if negative else 0):04X}{int(significand):016X}"


def from_hex(hex_text):
    se, significand = int(hex_text[:4], 16), int(hex_text[4:], 16)
    biased = se & 0x7FFF
    v = significand * Fraction(2) ** (max(biased, 1) - 16383 - 63)
    return (se & 0x8000 != 0, biased, significand, v)


def decimal_exponent(v):
    """E with 10^(E-1) <= v < 10^E, exactly."""
    e = int((v.numerator.bit_length() - v.denominator.bit_length()) * 0.30103)
    while Fraction(10) ** (e - 1) > v:
        e -= 1
    while Fraction(10) ** e <= v:
        e += 1
    return e


def round_half_even(x):
    n = x.numerator // x.denominator
    rest = x - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2):
        n += 1
    return n


def format_number(hex_text, separator="."):
    negative, biased, significand, v = from_hex(hex_text)
    if biased == 0:
        return "0"
    if biased == 0x7FFF:
        if significand == 1 << 63:
            return "-INF" if negative else "INF"
        return "NAN"
    if not significand >> 63:
        return "NAN"
    e = decimal_exponent(v)
    n = round_half_even(scale(v, 18 - e))
    if n >= 10**18:
        n = round_half_even(round_extended(Fraction(n, 10)))
        e += 1
    digits = str(n)
    assert len(digits) == 18, digits
    d = int(digits[:SHOWN]) + (1 if int(digits[SHOWN]) >= 5 else 0)
    if d == 10**SHOWN:
        d, e = 10**(SHOWN - 1), e + 1
    d = str(d).rstrip("0") or "0"
    sign = "-" if negative else ""
    if e > SHOWN or e < -3:
        body = d[0] + (separator + d[1:] if len(d) > 1 else "") + "E" + str(e - 1)
    elif e > 0:
        body = d[:e].ljust(e, "0") + (separator + d[e:] if len(d) > e else "")
    else:
        body = "0" + separator + "0" * -e + d
    return sign + body


def random_text(rng):
    if rng.random() < 0.02:
        return rng.choice(["", "-", "+", " "]) + "INF" + rng.choice(["", ".", "5", ".25", "E3"])
    whole = "".join(rng.choice("0123456789") for _ in range(rng.choice([0, 1, 3, SHOWN, SHOWN + 1, 19, 20, 25])))
    fraction = "".join(rng.choice("0123456789") for _ in range(rng.choice([0, 0, 2, 10, 20])))
    text = rng.choice(["", "-", "+", " "]) + whole
    if fraction or rng.random() < 0.2:
        text += "." + fraction
    if rng.random() < 0.7:
        # Half the exponents small, as people type them; half anywhere.
        exponent = rng.randint(0, 20) if rng.random() < 0.5 else rng.randint(0, 5200)
        text += rng.choice("Ee") + rng.choice(["", "+", "-"]) + str(exponent)
    return text if text.strip(" +-") else "1"


def random_hex(rng):
    kind = rng.random()
    if kind < 0.05:
        biased = 0  # zeros and subnormals
    elif kind < 0.10:
        biased = rng.choice([1, 2, 0x7FFE, 0x7FFD])
    elif kind < 0.55:
        # About 1E-10 (2^-34) to 1E17 (2^56): the range people see, and
        # that of FormatNumber's integer shortcut.
        biased = 16383 + rng.randint(-34, 56)
    else:
        biased = rng.randint(1, 0x7FFE)
    significand = (1 << 63) | rng.getrandbits(63) if biased else rng.getrandbits(63)
    if rng.random() < 0.1:
        # digits that end in a run of 9s or 0s near the rounding places
        significand = (1 << 63) | (rng.getrandbits(20) << 43)
    return f"{biased | rng.choice([0, 0x8000]):04X}{significand:016X}"


def run(tool, separator, option, lines):
    out = subprocess.run(
        [tool, "--separator", separator, option], input="\n".join(lines) + "\n",
        capture_output=True, text=True, check=True).stdout
    return out.splitlines()


def main():
    tool = sys.argv[1]
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    failures = 0

    texts = [random_text(rng) for _ in range(cases)]
    # Under ",": the same texts with "," as their point, and every third
    # with "." kept, which reads as a point under any separator.
    comma_texts = [t if k % 3 == 0 else t.replace(".", ",") for k, t in enumerate(texts)]
    for separator, batch in ((".", texts), (",", comma_texts)):
        for text, got in zip(batch, run(tool, separator, "--parse", batch)):
            model = parse(text, separator)
            want = "fault: Floating point overflow." if model is None else to_hex(*model)
            if got != want:
                failures += 1
                print(f"parse {text!r} (separator {separator!r}): got {got}, model {want}")

    hexes = [random_hex(rng) for _ in range(cases)]
    # Values whose 18 digits sit at a rounding boundary.
    for n in range(1, 40):
        for t in (10**n - 1, 10**n, 10**n + 1, 5 * 10**n):
            model = parse(f"{t}E-{n + 3}")
            if model:
                hexes.append(to_hex(*model))
    for separator in (".", ","):
        for hex_text, got in zip(hexes, run(tool, separator, "--format", hexes)):
            want = format_number(hex_text, separator)
            if got != want:
                failures += 1
                print(f"format {hex_text} (separator {separator!r}): got {got}, model {want}")

    total = 2 * (len(texts) + len(hexes))
    print(f"reference model: {total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
