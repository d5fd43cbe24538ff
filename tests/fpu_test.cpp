#include "core/fpu.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/faults.h"

namespace tobrin {
namespace {

constexpr Extended kMax = std::numeric_limits<Extended>::max();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

#if TOBRIN_SOFT_EXTENDED
// The portable back end has no control word (ControlWord() is a constant);
// what Init must do there is clear the fault flags it keeps in its place.
TEST(Fpu, InitClearsThePortableFaultFlags) {
  soft::StatusFlags() = fpu::kOverflow | fpu::kInvalid;
  fpu::Init();
  EXPECT_EQ(soft::StatusFlags(), 0u);
}
#else
TEST(Fpu, InitSetsExtendedPrecisionNearestAllMasked) {
  fpu::Init();
  EXPECT_EQ(fpu::ControlWord() & 0x0F3F, 0x033F);
}
#endif

TEST(Fpu, CheckedStepsThrowExactlyTheirFault) {
  fpu::Init();
  EXPECT_THROW(fpu::Multiply(kMax, 2), EOverflow);
  EXPECT_THROW(fpu::Add(kMax, kMax), EOverflow);
  EXPECT_THROW(fpu::Subtract(-kMax, kMax), EOverflow);
  EXPECT_THROW(fpu::Divide(1, 0x1p-16400L), EOverflow);
  EXPECT_THROW(fpu::Multiply(kInf, 0), EInvalidOp);
  EXPECT_THROW(fpu::Subtract(kInf, kInf), EInvalidOp);
  EXPECT_THROW(fpu::Divide(kInf, kInf), EInvalidOp);
  EXPECT_THROW(fpu::Divide(1, 0), EZeroDivide);
}

TEST(Fpu, InexactUnderflowAndInfiniteResultsPassSilently) {
  fpu::Init();
  EXPECT_EQ(fpu::Divide(1, 3), Extended{1} / 3);  // inexact
  const Extended tiny = fpu::Multiply(0x1p-16382L, 0.5L);  // gradual underflow
  EXPECT_EQ(tiny, 0x1p-16383L);
  EXPECT_EQ(fpu::Multiply(0x1p-16382L, 0x1p-100L), 0);  // underflow to zero
  EXPECT_EQ(fpu::Add(kInf, 1), kInf);  // infinity in, infinity out
  EXPECT_EQ(fpu::Divide(1, kInf), 0);
}

TEST(Fpu, AFlagLeftFromEarlierWorkDoesNotFaultTheNextStep) {
  fpu::Init();
  Extended big = kMax;
  asm volatile("" : "+m"(big));  // no folding: the step below must run
  Extended overflowed = big * 2;  // unchecked: leaves the overflow flag set
  asm volatile("" : "+m"(overflowed));
  EXPECT_EQ(overflowed, kInf);
  EXPECT_EQ(fpu::Add(1, 2), 3);
  fpu::Init();
}

// The one place the English wording of each fault is pinned: tobrin-keys
// prints it, and the window's translations start from it.
TEST(Faults, KindsFamilyAndEnglishWording) {
  const struct {
    const EMathError& fault;
    Fault kind;
    const char* message;
    const char* text;
    // clang-format off
  } rows[] = {
      {EOverflow(), Fault::kOverflow, "Floating point overflow", "Floating point overflow."},
      {EInvalidOp(), Fault::kInvalidOperation, "Invalid floating point operation",
       "Invalid floating point operation."},
      {EZeroDivide(), Fault::kDivisionByZero, "Floating point division by zero",
       "Floating point division by zero."},
  };
  // clang-format on
  for (const auto& row : rows) {
    EXPECT_EQ(row.fault.kind(), row.kind);
    EXPECT_STREQ(row.fault.what(), row.message);
    EXPECT_EQ(FaultText(row.kind), row.text);
    // The translatable sentence is the message with the box's full stop.
    EXPECT_EQ(FaultText(std::string(FaultMessage(row.kind))), FaultSentence(row.kind));
    EXPECT_NE(dynamic_cast<const EExternal*>(&row.fault), nullptr);
    EXPECT_NE(dynamic_cast<const Exception*>(&row.fault), nullptr);
  }
}

TEST(Faults, BoxTextAddsAFullStopAfterCharactersAboveIt) {
  const struct {
    const char* message;
    const char* text;
    // clang-format off
  } rows[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"", ""},
      {"Done.", "Done."},
      {"Why!", "Why!"},      // '!' sorts below '.'
      {"a/b", "a/b."},       // '/' sorts just above '.'
      {"x\xE9", "x\xE9."},   // an 8-bit character counts as above
  };
  // clang-format on
  for (const auto& row : rows) {
    EXPECT_EQ(FaultText(row.message), row.text);
  }
}

}  // namespace
}  // namespace tobrin
