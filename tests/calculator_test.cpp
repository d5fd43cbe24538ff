#include "core/calculator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/extended_bits.h"
#include "core/fpu.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/text_host.h"
#include "tests/key_runs.h"

namespace tobrin {
namespace {

using ::tobrin::testing::Keys;

// A fresh calculator on a text host; Press() records each fault as
// "<key index>: <box text>".
class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fpu::Init();
    SetDecimalSeparator('.');
  }

  void Press(std::string_view run) {
    for (const std::string& caption : Keys(run)) {
      const Key* key = FindKey(caption);
      ASSERT_NE(key, nullptr) << caption;
      if (auto fault = tobrin::Press(calc, key->operation)) {
        faults.push_back(std::to_string(pressed) + ": " + *fault);
      }
      ++pressed;
    }
  }

  TextHost host;
  Calculator calc{host};
  std::vector<std::string> faults;
  int pressed = 0;
};

struct Run {
  const char* keys;
  const char* display;
  std::vector<std::string> tape;
};

void PrintTo(const Run& run, std::ostream* os) { *os << '"' << run.keys << '"'; }

class KeyRunTest : public CalculatorTest, public ::testing::WithParamInterface<Run> {};

TEST_P(KeyRunTest, DisplayAndTape) {
  Press(GetParam().keys);
  EXPECT_EQ(host.display, GetParam().display);
  EXPECT_EQ(host.tape, GetParam().tape);
  EXPECT_TRUE(faults.empty());
}

INSTANTIATE_TEST_SUITE_P(Entry, KeyRunTest, ::testing::Values(
    Run{"7 + 5 =", "12", {"7+5=12"}},
    Run{"=", "0", {"0+0=0"}},                      // the empty display reads as 0
    Run{"5 =", "0", {"0+5=0"}},                    // nothing pending: accumulator shown
    Run{"0 0 7", "7", {}},                         // a lone 0 is replaced
    Run{"0 0", "0", {}},
    Run{".", ".", {}},
    Run{". 5 + 1 =", "1.5", {"0.5+1=1.5"}},
    Run{"1 . 5 . 2", "1.52", {}},                  // the second point is ignored
    Run{"1 . 5 ce 2 . 5", "25", {}},               // ce keeps the point entered
    Run{"1 . 5 ce 2 + . 5", ".5", {}},             // an operation key re-arms the point
    Run{"1 2 3 c", "", {}}
));

INSTANTIATE_TEST_SUITE_P(Evaluate, KeyRunTest, ::testing::Values(
    Run{"2 + 3 + 4 =", "7", {"3+4=7"}},            // operation keys never evaluate
    Run{"2 + 3 = + 4 =", "9", {"2+3=5", "5+4=9"}},
    Run{"2 + 3 = = =", "11", {"2+3=5", "5+3=8", "8+3=11"}},
    Run{"2 + 3 = 7 =", "8", {"2+3=5", "5+3=8"}},   // a typed number is ignored by "="
    Run{"2 + 3 = . 7 =", "12", {"2+3=5", "5+7=12"}},  // "." re-reads the display
    Run{"9 - 1 2 =", "-3", {"9-12=-3"}},
    Run{"6 * 7 =", "42", {"6*7=42"}},
    Run{"1 / 3 =", "0.333333333333333", {"1/3=0.333333333333333"}},
    Run{"5 / 0 =", "0", {"5/0=0"}},                // no division by zero
    Run{"5 / 0 +/- =", "0", {"5/0=0"}},            // nor by negative zero
    Run{"2 + 3 = c 4 =", "4", {"0+4=4"}},          // c keeps the pending operation
    Run{"2 + 3 = c", "", {}},
    Run{"1 / 3 = * 3 =", "0.999999999999999",      // the display carries 15 digits
        {"1/3=0.333333333333333", "0.333333333333333*3=0.999999999999999"}},
    Run{"1 0 + 5 = 1", "1", {"10+5=15"}},          // a digit after a result starts anew
    Run{"1 2 + 3 = .", "15.", {"12+3=15"}},        // the point appends to a result
    Run{"1 2 + 3 = . 4", "4", {"12+3=15"}}         // ... but the next digit still starts anew
));

INSTANTIATE_TEST_SUITE_P(SingleValueKeys, KeyRunTest, ::testing::Values(
    Run{"+/-", "0", {}},                           // -0 prints as 0
    Run{"0 +/-", "0", {}},
    Run{"2 +/-", "-2", {}},
    Run{"2 +/- sqt", "1.4142135623731", {}},       // the root of the shown absolute value
    Run{"2 sqt 5", "1.41421356237315", {}},        // the root stays an open entry
    Run{"1 + 1 = sqt 5", "5", {"1+1=2"}},          // unless a result was shown
    Run{"5 0 %", "0.5", {}},
    Run{"5 0 % + 1 =", "1.5", {"0.5+1=1.5"}},
    Run{"2 + 5 0 % =", "2.5", {"2+0.5=2.5"}},      // a plain scaling, not a markup
    Run{"0 inv", "0", {}},
    Run{"inv", "0", {}},
    Run{"4 inv", "0.25", {}},
    Run{"3 inv", "0.333333333333333", {}},
    Run{"pi", "3.14159265358979", {}},
    Run{"pi 2", "3.141592653589792", {}},
    Run{"pi + 1 =", "4.14159265358979", {"3.14159265358979+1=4.14159265358979"}},
    Run{"e", "2.71828182845905", {}},
    Run{"2 + 3 = sqt =", "8", {"2+3=5", "5+3=8"}}, // single-value keys leave "=" alone
    Run{"1 0{49} inv", "1E-49", {}},
    Run{"1 0{49} +/- sqt", "3.16227766016838E24", {}}
));

TEST_F(CalculatorTest, StateAfterKeys) {
  Press("2 + 3 = c");
  EXPECT_EQ(calc.PendingOp, kAdd);
  EXPECT_TRUE(calc.ResultShown);
  EXPECT_FALSE(calc.OperandCaptured);
  EXPECT_EQ(calc.Accumulator, 0);
  Press("1 . 5 ce");
  EXPECT_TRUE(calc.PointEntered);
  Press("*");
  EXPECT_EQ(calc.PendingOp, kMultiply);
  EXPECT_FALSE(calc.PointEntered);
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
  EXPECT_EQ(faults, std::vector<std::string>{"4004: Floating point overflow."});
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
  EXPECT_EQ(faults, std::vector<std::string>{"56: Invalid floating point operation."});
  EXPECT_EQ(host.display, "1E49999");
  EXPECT_TRUE(host.tape.empty());
  EXPECT_TRUE(calc.OperandCaptured);  // step 1 had read the operand
  EXPECT_EQ(calc.Operand, std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(ToHex(calc.Accumulator), ToHex(0));
  Press("c 2 + 3 =");
  EXPECT_EQ(host.display, "5");
}

TEST_F(CalculatorTest, InvalidOperationsWithInfinity) {
  // An infinite operand comes from typing digits after a scientific result.
  const char* inf = "1 0{49} +/- +/- 9 9 9";
  const struct {
    std::string keys;
    const char* expected;
    const char* display;
  } cases[] = {
      {std::string(inf) + " - " + inf + " =", "Invalid floating point operation.", "1E49999"},
      {std::string(inf) + " / " + inf + " =", "Invalid floating point operation.", "1E49999"},
      {std::string(inf) + " + " + inf + " =", "", "INF"},  // inf + inf is inf: no fault
      {std::string(inf) + " * 2 =", "", "INF"},
      {std::string(inf) + " +/- sqt", "", "INF"},          // the root of |-inf|
      // Keys typed after a shown infinity keep it one: "-INF.5" reads as -inf.
      {std::string(inf) + " +/- . 5 +/-", "", "INF"},
      {std::string(inf) + " . 7 * 2 =", "", "INF"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.keys);
    TextHost h;
    Calculator c(h);
    std::string fault;
    for (const std::string& caption : Keys(row.keys)) {
      if (auto f = tobrin::Press(c, FindKey(caption)->operation)) fault = *f;
    }
    EXPECT_EQ(h.display, row.display);
    EXPECT_EQ(fault, row.expected);
  }
}

TEST_F(CalculatorTest, ReadingAnOversizedDisplayChangesNothing) {
  // The display can hold such a text: "1E49" with "33" typed after it.
  for (const char* key : {"+", "=", "+/-", "sqt", "%", "inv"}) {
    SCOPED_TRACE(key);
    TextHost h;
    Calculator c(h);
    h.display = "1E4933";
    c.PendingOp = kSubtract;
    c.Accumulator = 7;
    c.PointEntered = true;
    const auto fault = tobrin::Press(c, FindKey(key)->operation);
    EXPECT_EQ(fault, "Floating point overflow.");
    EXPECT_EQ(h.display, "1E4933");
    EXPECT_EQ(c.PendingOp, kSubtract);
    EXPECT_EQ(c.Accumulator, 7);
    EXPECT_EQ(c.Operand, 0);
    EXPECT_FALSE(c.OperandCaptured);
    EXPECT_TRUE(c.PointEntered);
    EXPECT_TRUE(h.tape.empty());
  }
}

TEST_F(CalculatorTest, ReciprocalOfASubnormalOverflows) {
  Press("1 0{49} inv 4 0");
  EXPECT_EQ(host.display, "1E-4940");
  Press("inv");
  EXPECT_EQ(faults, std::vector<std::string>{"53: Floating point overflow."});
  EXPECT_EQ(host.display, "1E-4940");
  Press("c 2 + 3 =");
  EXPECT_EQ(host.display, "5");
}

TEST(Keys, EveryCaptionMapsToItsOwnOperation) {
  EXPECT_EQ(AllKeys().size(), 24u);
  for (const Key& key : AllKeys()) {
    EXPECT_EQ(FindKey(key.caption), &key);
  }
  EXPECT_EQ(FindKey("x"), nullptr);
  EXPECT_EQ(FindKey(""), nullptr);
}

}  // namespace
}  // namespace tobrin
