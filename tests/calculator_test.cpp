#include "core/calculator.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/text_host.h"
#include "tests/display_reads.h"
#include "tests/key_runs.h"

namespace tobrin {
namespace {

using ::tobrin::testing::Keys;
using ::tobrin::testing::ReadsAsShown;

// Presses the key with this caption; a caption that names no key fails the
// test instead of crashing it.
std::optional<Fault> PressKey(Calculator& calculator, std::string_view caption) {
  const Key* key = FindKey(caption);
  if (!key) {
    ADD_FAILURE() << "no key \"" << caption << "\"";
    return std::nullopt;
  }
  return tobrin::Press(calculator, key->operation);
}

// A fault and the index of the key that raised it.
struct KeyFault {
  int key;
  Fault kind;
  bool operator==(const KeyFault&) const = default;
};
using KeyFaults = std::vector<KeyFault>;
void PrintTo(const KeyFault& fault, std::ostream* os) {
  *os << fault.key << ": " << FaultText(fault.kind);
}

// A fresh calculator on a text host; Press() records each fault as
// "<key index>: <box text>".
class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override { fpu::Init(); }

  // "paste:TEXT" pastes TEXT, as tobrin-keys takes it. After every key the
  // display must read as it shows, whatever the run.
  void Press(std::string_view run) {
    for (const std::string& caption : Keys(run)) {
      std::optional<Fault> fault;
      if (caption.starts_with("paste:")) {
        const PasteResult pasted = PressPaste(calc, std::string_view(caption).substr(6));
        EXPECT_FALSE(pasted.refused) << caption;
        fault = pasted.fault;
      } else {
        const Key* key = FindKey(caption);
        ASSERT_NE(key, nullptr) << caption;
        fault = tobrin::Press(calc, key->operation);
      }
      if (fault) faults.push_back({pressed, *fault});
      EXPECT_TRUE(ReadsAsShown(host.display, calc.Separator()))
          << "after key " << pressed << " (" << caption << "): \"" << host.display << '"';
      ++pressed;
    }
  }

  TextHost host;
  Calculator calc{host};
  KeyFaults faults;
  int pressed = 0;
};

struct Run {
  const char* keys;
  const char* display;
  std::vector<std::string> tape;
  KeyFaults faults = {};
};

void PrintTo(const Run& run, std::ostream* os) { *os << '"' << run.keys << '"'; }

class KeyRunTest : public CalculatorTest, public ::testing::WithParamInterface<Run> {};

TEST_P(KeyRunTest, DisplayAndTape) {
  Press(GetParam().keys);
  EXPECT_EQ(host.display, GetParam().display);
  EXPECT_EQ(host.tape, GetParam().tape);
  EXPECT_EQ(faults, GetParam().faults);
}

constexpr Fault kZeroDivide = Fault::kDivisionByZero;
constexpr Fault kInvalid = Fault::kInvalidOperation;
constexpr Fault kOverflow = Fault::kOverflow;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Entry, KeyRunTest, ::testing::Values(
    Run{"7 + 5 =", "12", {"7+5=12"}},
    Run{"=", "0", {"0+0=0"}},                      // the empty display reads as 0
    // Nothing pending yet: "=" adds, as its tape line says (it used to show
    // the accumulator, 0, under the false line "0+5=0").
    Run{"5 =", "5", {"0+5=5"}},
    Run{"5 = =", "10", {"0+5=5", "5+5=10"}},
    Run{"0 0 7", "7", {}},                         // a lone 0 is replaced
    Run{"0 0", "0", {}},
    Run{".", ".", {}},
    Run{". 5 + 1 =", "1.5", {"0.5+1=1.5"}},
    Run{"1 . 5 . 2", "1.52", {}},                  // the second point is ignored
    // ce clears the point with the entry; keeping it dropped the retyped
    // point, so "1.5 ce 2.5" became 25.
    Run{"1 . 5 ce 2 . 5", "2.5", {}},
    Run{"5 . 2 5 ce 5 . 7 5 + 1 =", "6.75", {"5.75+1=6.75"}},
    Run{"1 . 5 ce 2 + . 5", ".5", {}},             // an operation key re-arms the point
    Run{"1 2 3 c", "", {}}
));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Evaluate, KeyRunTest, ::testing::Values(
    Run{"2 + 3 + 4 =", "7", {"3+4=7"}},            // operation keys never evaluate
    Run{"2 + 3 = + 4 =", "9", {"2+3=5", "5+4=9"}},
    Run{"2 + 3 = = =", "11", {"2+3=5", "5+3=8", "8+3=11"}},
    Run{"2 + 3 = 7 =", "8", {"2+3=5", "5+3=8"}},   // a typed number is ignored by "="
    // "." after a result starts "0." and makes "=" read the display (it
    // appended to the result, and the next digit dropped the point: 5+7=12).
    Run{"2 + 3 = . 7 =", "5.7", {"2+3=5", "5+0.7=5.7"}},
    Run{"9 - 1 2 =", "-3", {"9-12=-3"}},
    Run{"6 * 7 =", "42", {"6*7=42"}},
    Run{"1 / 3 =", "0.333333333333333", {"1/3=0.333333333333333"}},
    // A zero divisor is a fault; it used to show 0 and write "5/0=0".
    Run{"5 / 0 =", "0", {}, {{3, kZeroDivide}}},
    Run{"5 / 0 +/- =", "0", {}, {{4, kZeroDivide}}},  // -0 too
    Run{"/ =", "", {}, {{1, kZeroDivide}}},         // 0/0 too
    // After a faulted "=", a new entry is read by the next "=": the kept
    // divisor made every "=" fault again, whatever the user typed.
    Run{"5 / 0 = 2 =", "2.5", {"5/2=2.5"}, {{3, kZeroDivide}}},
    Run{"5 / 0 = = 2 =", "2.5", {"5/2=2.5"}, {{3, kZeroDivide}, {4, kZeroDivide}}},
    Run{"5 / 0 = back 4 =", "1.25", {"5/4=1.25"}, {{3, kZeroDivide}}},
    Run{"5 / 0 = paste:4 =", "1.25", {"5/4=1.25"}, {{3, kZeroDivide}}},
    Run{"5 / 0 = =", "0", {}, {{3, kZeroDivide}, {4, kZeroDivide}}},  // nothing typed: again
    Run{"5 / 2 = 7 =", "1.25", {"5/2=2.5", "2.5/2=1.25"}},  // a result's "=" keeps its operand
    Run{"2 + 3 = c 4 =", "4", {"0+4=4"}},          // c keeps the pending operation
    Run{"2 + 3 = c", "", {}},
    Run{"1 / 3 = * 3 =", "0.999999999999999",      // the display carries 15 digits
        {"1/3=0.333333333333333", "0.333333333333333*3=0.999999999999999"}},
    Run{"1 0 + 5 = 1", "1", {"10+5=15"}},          // a digit after a result starts anew
    Run{"1 2 + 3 = .", "0.", {"12+3=15"}},         // the point starts an entry (was "15.")
    Run{"1 2 + 3 = . 4", "0.4", {"12+3=15"}},      // ... that the digits extend (was "4")
    Run{"1 2 + 3 6 = . 5 =", "48.5", {"12+36=48", "48+0.5=48.5"}},
    Run{"1 2 + 3 = 7 .", "7.", {"12+3=15"}}        // a new entry takes it as any entry
));
// clang-format on

// Backspace takes the entry's last character; what remains always reads as
// the number it shows, and a result of "=" is not an entry.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Backspace, KeyRunTest, ::testing::Values(
    Run{"1 0 4 . 9 8 back", "104.9", {}},
    Run{"1 0 4 . 9 8 back 9", "104.99", {}},
    Run{"1 . back back", "", {}},
    Run{"1 . back . 2", "1.2", {}},                // removing the point lets it in again
    Run{"1 . 5 back . 2", "1.2", {}},              // ... while it is there, it stays one
    Run{"5 back", "", {}},                         // never "0" or "-"
    Run{"back", "", {}},
    Run{"7 + back 2 =", "9", {"7+2=9"}},           // the emptied display: nothing to take
    Run{"2 +/- back", "", {}},                     // "-2" -> "", not a lone "-"
    Run{"1 . 5 +/- back back 4", "-14", {}},       // "-1.5" -> "-1." -> "-1"
    Run{"2 sqt back", "1.414213562373", {}},       // a single-value key's entry
    Run{"pi back back", "3.141592653589", {}},
    Run{"1 0{49} inv back", "1E-4", {}},
    Run{"1 0{49} inv back back", "1", {}},         // "1E-" would read as 1 but show more
    Run{"1 0{15} +/- +/- 5 back back back", "1", {}},  // "1E155" -> "1E15" -> "1E1" -> "1"
    Run{"1 0{49} +/- +/- 9 9 9 +/- back", "", {}}, // "-INF" goes whole
    Run{"1 0{49} +/- +/- 9 9 9 +/- 5 back", "", {}},  // the 5 began a new entry
    Run{"7 + 5 = back", "12", {"7+5=12"}},         // a result stays
    Run{"7 + 5 = sqt back", "3.46410161513775", {"7+5=12"}},  // still the result's turn
    Run{"7 + 5 = 3 back", "", {"7+5=12"}}          // a new entry is one
));
// clang-format on

// A second operation key right after another only replaces the pending
// operation; reading the emptied display lost the running total ("0+8.4").
// clang-format off
INSTANTIATE_TEST_SUITE_P(DoubledOperator, KeyRunTest, ::testing::Values(
    Run{"1 2 . 4 9 + 3 . 0 5 = + 2 7 . 8 0 = + + 8 . 4 0 =", "51.74",
        {"12.49+3.05=15.54", "15.54+27.8=43.34", "43.34+8.4=51.74"}},
    Run{"4 3 . 3 4 + - 8 . 4 0 =", "34.94", {"43.34-8.4=34.94"}},
    Run{"6 * / + * 7 =", "42", {"6*7=42"}},
    Run{"6 + ce + 7 =", "7", {"0+7=7"}},           // a key between: the display is read
    Run{"6 + back + 7 =", "7", {"0+7=7"}},
    Run{"6 + inv + 7 =", "13", {"6+7=13"}, {{2, kZeroDivide}}},  // a fault is no key
    Run{"6 + c + 7 =", "7", {"0+7=7"}}
));
// clang-format on

// "c" can be undone by the key right after it, once: a stray Escape must not
// cost the tape. The state comes back too ("=" repeats its operand).
// clang-format off
INSTANTIATE_TEST_SUITE_P(UndoClear, KeyRunTest, ::testing::Values(
    Run{"2 + 3 = 4 c undo", "4", {"2+3=5"}},
    Run{"2 + 3 = 4 c undo =", "8", {"2+3=5", "5+3=8"}},
    Run{"7 + c undo 5 =", "12", {"7+5=12"}},        // the pending first operand too
    Run{"1 . 5 c undo . 2", "1.52", {}},           // and the point already entered
    Run{"2 + 3 = c undo undo", "5", {"2+3=5"}},    // once
    Run{"2 + 3 = c 4 undo", "4", {}},              // too late: a key came between
    Run{"2 + 3 = c ce undo", "", {}},
    Run{"2 + 3 = c inv undo", "", {}, {{5, kZeroDivide}}},  // a faulting key too
    Run{"2 + 3 = c c undo", "", {}},               // the second "c" took an empty tape
    Run{"2 + 3 = c = undo", "0", {"0+0=0"}},       // a new line: the old tape is gone
    Run{"undo", "", {}}
));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(SingleValueKeys, KeyRunTest, ::testing::Values(
    Run{"+/-", "0", {}},                           // -0 prints as 0
    Run{"0 +/-", "0", {}},
    Run{"2 +/-", "-2", {}},
    // The root of a negative number is invalid; it used to be the root of
    // the absolute value, 1.4142135623731, shown as if it were the answer.
    Run{"2 +/- sqt", "-2", {}, {{2, kInvalid}}},
    Run{"1 0{49} +/- sqt", "-1E49", {}, {{51, kInvalid}}},
    Run{"2 sqt 5", "1.41421356237315", {}},        // the root stays an open entry
    // ... with its point: "." adds no second one, which hid the digits after it
    Run{"2 sqt . 5", "1.41421356237315", {}},      // (was "1.4142135623731.5")
    Run{"1 + 1 = sqt 5", "5", {"1+1=2"}},          // unless a result was shown
    Run{"5 0 %", "0.5", {}},
    Run{"5 0 % + 1 =", "1.5", {"0.5+1=1.5"}},
    Run{"2 + 5 0 % =", "2.5", {"2+0.5=2.5"}},      // a plain scaling, not a markup
    // The reciprocal of zero is a fault; it used to show 0.
    Run{"0 inv", "0", {}, {{1, kZeroDivide}}},
    Run{"inv", "", {}, {{0, kZeroDivide}}},
    Run{". inv", ".", {}, {{1, kZeroDivide}}},
    Run{"4 inv", "0.25", {}},
    Run{"3 inv", "0.333333333333333", {}},
    Run{"pi", "3.14159265358979", {}},
    Run{"pi 2", "3.141592653589792", {}},
    Run{"pi + 1 =", "4.14159265358979", {"3.14159265358979+1=4.14159265358979"}},
    Run{"e", "2.71828182845905", {}},
    Run{"2 + 3 = sqt =", "8", {"2+3=5", "5+3=8"}}, // single-value keys leave "=" alone
    Run{"1 0{49} inv", "1E-49", {}},
    Run{"1 0{49} sqt", "3.16227766016838E24", {}}
));
// clang-format on

// The point the user presses is the one the display shows, whichever key
// wrote the entry before it: a single-value key, a constant, a paste, undo.
// Whether the entry has a point is read from the display; a flag kept beside
// it stayed set from a point the key had since replaced, and the next point
// was dropped in silence ("9 . sqt . 5" showed 35).
// clang-format off
INSTANTIATE_TEST_SUITE_P(PointAfterAnyKey, KeyRunTest, ::testing::Values(
    Run{"9 . sqt . 5", "3.5", {}},
    Run{"1 . paste:7 . 5", "7.5", {}},
    Run{"1 . +/- . 5", "-1.5", {}},
    Run{"4 . inv inv . 5", "4.5", {}},
    Run{"2 0 0 . % . 5", "2.5", {}},
    Run{"4 . inv . 5", "0.255", {}},               // a result with its point: none added
    Run{"1 . pi . 5", "3.141592653589795", {}},
    Run{"1 . e . 5", "2.718281828459055", {}},
    Run{"1 . 5 +/- back back . 2", "-1.2", {}},
    Run{"7 . c undo . 5", "7.5", {}},              // undo brings back the entry with its point
    Run{"7 c undo . 5", "7.5", {}},
    Run{"1 . ce . 5", ".5", {}},
    Run{"2 + 3 = . 5", "0.5", {"2+3=5"}}
));
// clang-format on

// An entry in exponent form has no place for a point that would read as
// shown ("1E-50.5" reads as 1E-50): the point changes nothing, and digits go
// on extending the exponent, as they do on any such entry.
// clang-format off
INSTANTIATE_TEST_SUITE_P(ExponentEntry, KeyRunTest, ::testing::Values(
    Run{"1 0{50} inv . 5", "1E-505", {}},
    Run{"1 0{50} inv .", "1E-50", {}},
    Run{"1 0{20} +/- . 5", "-1E205", {}},
    Run{"1 0{20} +/- . +/-", "1E20", {}},
    Run{"1 0{20} +/- . sqt", "-1E20", {}, {{23, kInvalid}}},
    Run{"1 0{20} . sqt", "10000000000", {}},
    Run{"1 0{20} sqt .", "10000000000.", {}},
    Run{"1 0{20} % .", "1E18", {}},
    Run{"1 0{50} inv . back", "1E-5", {}},
    Run{"1 0{50} inv . inv", "1E50", {}},
    Run{"1 0{50} inv . 5 +", "", {}}
));
// clang-format on

TEST_F(CalculatorTest, StateAfterKeys) {
  Press("2 + 3 = c");
  EXPECT_EQ(calc.PendingOp, kAdd);
  EXPECT_TRUE(calc.ResultShown);
  EXPECT_FALSE(calc.OperandCaptured);
  EXPECT_EQ(calc.Accumulator, 0);
  Press("1 . 5 ce *");
  EXPECT_EQ(calc.PendingOp, kMultiply);
  EXPECT_EQ(calc.Accumulator, 0);  // the display was empty after ce
}

TEST_F(CalculatorTest, EqualsRequestsOneScrollAndKeepsFullPrecision) {
  Press("1 / 3 =");
  EXPECT_EQ(host.scrollRequests, 1);
  // The accumulator keeps the 64-bit quotient; only the display is rounded.
  EXPECT_EQ(calc.Accumulator, Extended{1} / 3);
  Press("2 sqt pi e +/- % inv");
  EXPECT_EQ(host.scrollRequests, 1);
}

// Faults: the key stops at the faulting step and leaves the state as it was.

TEST_F(CalculatorTest, OverflowInEqualsKeepsStateAndRepeats) {
  Press("1 0{2000} * 1 0{2000} =");
  EXPECT_EQ(host.display, "1E4000");
  ASSERT_EQ(host.tape, std::vector<std::string>{"1E2000*1E2000=1E4000"});
  const std::string accumulator = ToHex(calc.Accumulator);
  Press("=");
  EXPECT_EQ(faults, (KeyFaults{{4004, kOverflow}}));
  EXPECT_EQ(host.display, "1E4000");
  EXPECT_EQ(host.tape.size(), 1u);
  EXPECT_EQ(host.scrollRequests, 1);
  EXPECT_EQ(ToHex(calc.Accumulator), accumulator);
  EXPECT_TRUE(calc.OperandCaptured);
  Press("=");  // the captured operand makes it fail again
  EXPECT_EQ(faults.size(), 2u);
  Press("c 2 + 3 =");
  EXPECT_EQ(host.display, "5");
  EXPECT_EQ(host.tape, std::vector<std::string>{"2+3=5"});
}

TEST_F(CalculatorTest, InfinityTimesZeroIsInvalid) {
  // "1E49" with "999" typed after it reads as 1E49999: infinity.
  Press("* 1 0{49} +/- +/-");
  EXPECT_EQ(host.display, "1E49");
  Press("9 9 9 =");
  EXPECT_EQ(faults, (KeyFaults{{56, kInvalid}}));
  EXPECT_EQ(host.display, "1E49999");
  EXPECT_TRUE(host.tape.empty());
  EXPECT_TRUE(calc.OperandCaptured);  // step 1 had read the operand
  EXPECT_EQ(calc.Operand, std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(ToHex(calc.Accumulator), ToHex(0));
  Press("c 2 + 3 =");
  EXPECT_EQ(host.display, "5");
}

// An infinite operand comes from typing digits after a scientific result:
// "1E49" with "999" typed after it reads as 1E49999, past the scale limit.
#define TOBRIN_INF "1 0{49} +/- +/- 9 9 9"  // 55 keys
// clang-format off
INSTANTIATE_TEST_SUITE_P(Infinity, KeyRunTest, ::testing::Values(
    Run{TOBRIN_INF " - " TOBRIN_INF " =", "1E49999", {}, {{111, kInvalid}}},
    Run{TOBRIN_INF " / " TOBRIN_INF " =", "1E49999", {}, {{111, kInvalid}}},
    Run{TOBRIN_INF " + " TOBRIN_INF " =", "INF", {"INF+INF=INF"}},  // inf + inf is inf: no fault
    Run{TOBRIN_INF " * 2 =", "INF", {"INF*2=INF"}},
    Run{TOBRIN_INF " +/- sqt", "-INF", {}, {{56, kInvalid}}},
    // A point on a shown infinity changes nothing, and a digit starts a new
    // entry: "-INF.5" and "INF5" read as the infinity, not as what they show.
    Run{TOBRIN_INF " +/- . 5 +/-", "-5", {}},
    Run{TOBRIN_INF " sqt 5", "5", {}},
    Run{TOBRIN_INF " sqt 0", "0", {}},
    Run{TOBRIN_INF " sqt . 5", "5", {}},
    Run{TOBRIN_INF " sqt inv", "0", {}},           // the single-value keys on INF
    Run{TOBRIN_INF " sqt %", "INF", {}},
    Run{TOBRIN_INF " sqt back", "", {}},
    Run{TOBRIN_INF " sqt ce 5", "5", {}},
    // Typed digits extend the exponent, as on any entry in exponent form.
    Run{TOBRIN_INF " . 7 * 2 =", "INF", {"INF*2=INF"}}
));
// clang-format on
#undef TOBRIN_INF

// A zero divisor faults at "="'s arithmetic step: the operand that step 1
// read stays captured, everything else is as the key found it, and a further
// "=" faults again until an operation key (or "c", or the point) re-reads
// the display.
TEST(ZeroDivisor, EqualsFaultsAndChangesNothing) {
  const struct {
    const char* name;
    const char* keys;  // the last key is the failing "="
    // clang-format off
  } rows[] = {
      {"typed zero", "5 / 0 ="},
      {"zero with a point", "5 / 0 . ="},
      {"0/0 after c, ResultShown kept", "8 / 2 = c ="},
      {"result as the dividend", "7 + 1 = / 0 ="},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fpu::Init();
    TextHost h;
    Calculator c(h);
    auto keys = Keys(row.keys);
    keys.pop_back();
    for (const std::string& key : keys) ASSERT_FALSE(PressKey(c, key));
    const std::string accumulator = ToHex(c.Accumulator);
    const std::string display = h.display;
    const auto tape = h.tape;
    const int scrolls = h.scrollRequests;
    const bool resultShown = c.ResultShown;

    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(tobrin::Press(c, &Calculator::ButtonEqualsClick), kZeroDivide);
      EXPECT_EQ(ToHex(c.Accumulator), accumulator);
      EXPECT_EQ(c.PendingOp, kDivide);
      EXPECT_EQ(c.Operand, 0);
      EXPECT_TRUE(c.OperandCaptured);
      EXPECT_EQ(c.ResultShown, resultShown);
      EXPECT_EQ(h.display, display);
      EXPECT_EQ(h.tape, tape);
      EXPECT_EQ(h.scrollRequests, scrolls);
    }
    // An operation key reads the display again and the calculator goes on.
    for (const std::string& key : Keys("+ 2 =")) {
      EXPECT_FALSE(PressKey(c, key));
    }
    EXPECT_EQ(h.tape.back(), "0+2=2");
  }
}

TEST_F(CalculatorTest, RootOfNegativeZeroIsZero) {
  host.display = "-0";
  Press("sqt");
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(host.display, "0");
}

// A key that faults before it writes anything leaves the display, the tape
// and the whole state as they were.
TEST_F(CalculatorTest, FaultBeforeAnyChangeChangesNothing) {
  const struct {
    const char* display;
    const char* key;
    Fault fault;
    // clang-format off
  } rows[] = {
      // The display can hold a text beyond the range: "1E49" with "33" typed after it.
      {"1E4933", "+", kOverflow},
      {"1E4933", "=", kOverflow},
      {"1E4933", "+/-", kOverflow},
      {"1E4933", "sqt", kOverflow},
      {"1E4933", "%", kOverflow},
      {"1E4933", "inv", kOverflow},
      // The display keeps its text: it is not rewritten with its negation.
      {"-2", "sqt", kInvalid},
      {"-1E-4940", "sqt", kInvalid},
      {"0", "inv", kZeroDivide},
      {"", "inv", kZeroDivide},
      {"0.", "inv", kZeroDivide},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.display) + " " + row.key);
    TextHost h;
    Calculator c(h);
    h.display = row.display;
    c.PendingOp = kSubtract;
    c.Accumulator = 7;
    c.ResultShown = true;
    const auto fault = PressKey(c, row.key);
    EXPECT_EQ(fault, row.fault);
    EXPECT_EQ(h.display, row.display);
    EXPECT_EQ(c.PendingOp, kSubtract);
    EXPECT_EQ(c.Accumulator, 7);
    EXPECT_EQ(c.Operand, 0);
    EXPECT_FALSE(c.OperandCaptured);
    EXPECT_TRUE(c.ResultShown);
    EXPECT_TRUE(h.tape.empty());
  }
}

TEST_F(CalculatorTest, ReciprocalOfASubnormalOverflows) {
  Press("1 0{49} inv 4 0");
  EXPECT_EQ(host.display, "1E-4940");
  Press("inv");
  EXPECT_EQ(faults, (KeyFaults{{53, kOverflow}}));
  EXPECT_EQ(host.display, "1E-4940");
  Press("c 2 + 3 =");
  EXPECT_EQ(host.display, "5");
}

// A pasted number is entered as "pi" enters its constant: written as the
// calculator writes numbers, an open entry that the next key reads.
TEST_F(CalculatorTest, PasteEntersOneNumber) {
  const struct {
    const char* before;
    const char* text;
    const char* after;
    const char* display;
    std::vector<std::string> tape;
    std::optional<Fault> fault;
    bool refused = false;
    // clang-format off
  } rows[] = {
      {"", "9.99E4000", "* 1 0 =", "9.99E4001", {"9.99E4000*10=9.99E4001"}, std::nullopt},
      {"", " \t12.50\r\n", "", "12.5", {}, std::nullopt},         // trimmed, then written anew
      {"", "0.1234567890123456", "", "0.123456789012346", {}, std::nullopt},  // 15 digits
      {"", "-0", "", "0", {}, std::nullopt},
      {"", "1e-6000", "", "0", {}, std::nullopt},                  // underflows quietly, as typed
      {"7 +", "5", "=", "12", {"7+5=12"}, std::nullopt},
      {"7 + 5 =", "3", "2", "2", {"7+5=12"}, std::nullopt},         // a shown result: 2 starts anew
      // The next "=" reads the pasted number (it kept its operand: 12+5=17).
      {"7 + 5 =", "3", "=", "15", {"7+5=12", "12+3=15"}, std::nullopt},
      {"5 + 3 =", "10", "=", "18", {"5+3=8", "8+10=18"}, std::nullopt},
      {"5 + 3 =", "10", "= =", "28", {"5+3=8", "8+10=18", "18+10=28"}, std::nullopt},
      {"pi", "2", "5", "25", {}, std::nullopt},                    // an open entry, as pi leaves one
      {"4", "1,234.5", "", "1234.5", {}, std::nullopt},             // grouped as "." locales group
      {"4", "1,2", "", "4", {}, std::nullopt, true},                // not one number: nothing
      {"4", "abc", "", "4", {}, std::nullopt, true},
      {"4", "", "", "4", {}, std::nullopt, true},
      {"4", "INF", "", "4", {}, std::nullopt, true},
      {"6 + +", "x", "5 =", "11", {"6+5=11"}, std::nullopt, true},  // changes no state either
      {"4", "1E4933", "", "4", {}, kOverflow},
      {"4", "-1E6000", "", "4", {}, kOverflow},  // reads as -inf
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.before) + " | " + row.text + " | " + row.after);
    TextHost h;
    Calculator c(h);
    for (const std::string& key : Keys(row.before)) {
      ASSERT_FALSE(PressKey(c, key));
    }
    const PasteResult pasted = PressPaste(c, row.text);
    EXPECT_EQ(pasted.fault, row.fault);
    EXPECT_EQ(pasted.refused, row.refused);
    for (const std::string& key : Keys(row.after)) {
      ASSERT_FALSE(PressKey(c, key));
    }
    EXPECT_EQ(h.display, row.display);
    EXPECT_EQ(h.tape, row.tape);
  }
}

// Under "," the display writes "," and a pasted "." groups thousands: "1.000"
// is a thousand (it was taken as the point, and pasted as 1).
TEST_F(CalculatorTest, PasteUnderACommaLocale) {
  calc.SetSeparator(',');
  const struct {
    const char* text;
    const char* display;  // nullptr: refused, the display keeps "7"
    // clang-format off
  } rows[] = {
      {"2,5", "2,5"},
      {"1.000", "1000"},
      {"1.234,56", "1234,56"},
      {"12,50 \u20AC", "12,5"},
      {"12.5", nullptr},  // grouping in the wrong place, not a point
      {"1.25", nullptr},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    host.display = "7";
    EXPECT_EQ(PressPaste(calc, row.text).refused, row.display == nullptr);
    EXPECT_EQ(host.display, row.display ? row.display : "7");
  }
}

// Under "," every number the calculator writes uses ",", the typed point
// and the constants included, so that the display, the tape and what is
// read aloud agree (the point key wrote "." and pi "3.14159265358979",
// while results had ","). "." stays a point when read.
TEST_F(CalculatorTest, OneDecimalMarkUnderAComma) {
  calc.SetSeparator(',');
  const struct {
    const char* keys;
    const char* display;
    std::vector<std::string> tape;
    // clang-format off
  } rows[] = {
      {"1 2 .", "12,", {}},
      {"1 2 . 5 * 2 =", "25", {"12,5*2=25"}},
      {"2 4 9 . 9 * . 8 5 =", "212,415", {"249,9*0,85=212,415"}},
      {"pi", "3,14159265358979", {}},
      {"e * 2 =", "5,4365636569181", {"2,71828182845905*2=5,4365636569181"}},
      {"1 2 + 3 6 = . 5 =", "48,5", {"12+36=48", "48+0,5=48,5"}},
      {"1 . 5 back . 2", "1,2", {}},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    TextHost fresh;
    Calculator c(fresh, ',');
    for (const std::string& caption : Keys(row.keys)) {
      EXPECT_EQ(tobrin::Press(c, FindKey(caption)->operation), std::nullopt);
    }
    EXPECT_EQ(fresh.display, row.display);
    EXPECT_EQ(fresh.tape, row.tape);
  }
}

// Amounts typed as they are written: the mark the locale does not use is
// the point until a mark comes after exactly three digits of it; then it
// grouped thousands. "1.234,56+2.345,67" under "," was 1,23456+2,34567.
// "." and "," in a run are the marks as typed (MarkKey); a mark that can be
// read neither way is refused, and the run names the key.
TEST(Marks, GroupedAmountsTypedAsWritten) {
  const struct {
    char separator;
    const char* keys;
    const char* display;
    std::vector<std::string> tape;
    int refusedAt = -1;  // the key refused, counted from 0
    // clang-format off
  } rows[] = {
      {',', "1 . 2 3 4 , 5 6 + 2 . 3 4 5 , 6 7 =", "3580,23", {"1234,56+2345,67=3580,23"}},
      {',', "1 . 2 3 4 . 5 6 7 , 8 9", "1234567,89", {}},
      {',', "1 2 . 5 * 2 =", "25", {"12,5*2=25"}},            // the French point stays one
      {',', "1 . 2 3 4", "1,234", {}},                         // as read now: a point
      {',', "1 . 2 3 4 . 5", "1234,5", {}},
      {',', "1 . 2 3 4 + 1 =", "2,234", {"1,234+1=2,234"}},  // never a group unless a mark says so
      {',', "1 . 2 3 , 4", "1,234", {}, 4},                    // neither: refused, not dropped unseen
      {',', "1 . 2 3 4 5 , 6", "1,23456", {}, 6},
      {',', "1 , 5 . 2", "1,52", {}, 3},
      {',', ". 2 3 4 , 5", ",2345", {}, 4},                    // a group needs digits before it
      {',', "0 . 0 0 0 , 5", "0,0005", {}, 5},                 // no amount starts with 0
      {',', "1 +/- . 2 3 4 , 5", "-1234,5", {}},               // a sign before is no digit
      {',', "7 + 5 = . 2 3 4 , 5", "0,2345", {"7+5=12"}, 8},
      {',', "1 , 5 , 2", "1,52", {}},                          // a second point: nothing, as ever
      {',', "1 . 2 3 4 sqt , 5", "1,110855526159915", {}},  // a key between: a plain point
      {'.', "1 , 2 3 4 . 5 6", "1234.56", {}},
      {'.', "1 , 2 3 4 , 5 6 7 . 8 9", "1234567.89", {}},
      {'.', "1 2 , 5", "12.5", {}},
      {'.', "1 , 2 . 5", "1.25", {}, 3},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.keys) + " under " + row.separator);
    fpu::Init();
    TextHost host;
    Calculator calc(host, row.separator);
    int refused = -1, at = 0;
    for (const std::string& caption : Keys(row.keys)) {
      const Operation operation = caption == "." || caption == ","
                                      ? MarkKey(caption[0], row.separator)
                                      : FindKey(caption)->operation;
      EXPECT_EQ(tobrin::Press(calc, operation), std::nullopt);
      if (calc.MarkRefused()) {
        EXPECT_EQ(refused, -1) << "a second refusal at " << at;
        refused = at;
      }
      EXPECT_TRUE(ReadsAsShown(host.display, row.separator)) << at << ": " << host.display;
      ++at;
    }
    EXPECT_EQ(host.display, row.display);
    EXPECT_EQ(host.tape, row.tape);
    EXPECT_EQ(refused, row.refusedAt);
  }
}

// A new separator (the user picked another region) is the display's mark
// too, so the entry still reads as it shows: "1,5" under "." would read as
// 1. The tape keeps the mark its lines were written with.
TEST_F(CalculatorTest, ANewSeparatorIsTheEntrysMark) {
  calc.SetSeparator(',');
  Press("1 . 5 + 1 = 2 . 5");
  calc.SetSeparator('.');
  EXPECT_EQ(host.display, "2.5");
  Press("* 2 =");
  EXPECT_EQ(host.tape, (std::vector<std::string>{"1,5+1=2,5", "2.5*2=5"}));
  Press(". 5");
  calc.SetSeparator(',');
  EXPECT_EQ(host.display, "0,5");
  calc.SetSeparator(',');  // the same again changes nothing
  EXPECT_EQ(host.display, "0,5");
}

// Whatever finite number the display shows pastes back as itself, under
// either separator: a typed entry "1.5" was refused under ",".
TEST(Paste, TheDisplayPastesBack) {
  const char* runs[] = {"1 . 5",       "1 2 .",     "1 2 . 5 +/-", "pi",    "1 / 7 =",
                        "1 0{20} inv", "1 0{20} =", "0",           ". 0 5", "1 0{49} +/- +/-"};
  for (const char separator : {'.', ','}) {
    for (const char* run : runs) {
      SCOPED_TRACE(std::string(run) + " under " + separator);
      TextHost host;
      Calculator calc(host, separator);
      for (const std::string& caption : Keys(run)) tobrin::Press(calc, FindKey(caption)->operation);
      const std::string shown = host.display;
      const Extended value = ParseNumber(shown, separator);
      Press(calc, &Calculator::ButtonCClick);
      const PasteResult pasted = PressPaste(calc, shown);
      EXPECT_FALSE(pasted.refused) << shown;
      EXPECT_EQ(pasted.fault, std::nullopt);
      EXPECT_EQ(ParseNumber(host.display, separator), value) << shown << " -> " << host.display;
    }
  }
}

// The table is the one list of keys, so it is checked for what a list
// cannot have twice rather than counted: a caption, an operation, a button.
TEST(Keys, EveryCaptionMapsToItsOwnOperation) {
  std::set<std::string_view> objectNames;
  for (const Key& key : AllKeys()) {
    SCOPED_TRACE(std::string(key.caption));
    EXPECT_EQ(FindKey(key.caption), &key);
    EXPECT_EQ(KeyOf(key.operation), &key);
    EXPECT_FALSE(key.spoken.empty());
    if (key.HasButton()) {
      EXPECT_TRUE(objectNames.insert(key.objectName).second);
    }
  }
  EXPECT_NE(FindKey("back"), nullptr);  // Backspace, which has no button
  EXPECT_FALSE(FindKey("back")->HasButton());
  EXPECT_EQ(FindKey("x"), nullptr);
  EXPECT_EQ(FindKey(""), nullptr);
}

}  // namespace
}  // namespace tobrin
