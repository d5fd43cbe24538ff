#include "core/faults.h"

#include "core/fpu.h"

// Marks the messages for Qt's lupdate; the core itself knows nothing of Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace tobrin {

namespace {

// A fault's two texts, side by side: the exception's message, as the system
// says it, and the sentence a user reads (the translations' source text).
struct FaultTexts {
  const char* message;
  const char* sentence;
};

FaultTexts TextsOf(Fault kind) {
  switch (kind) {
    case Fault::kOverflow:
      return {"Floating point overflow",
              QT_TRANSLATE_NOOP("tobrin::Faults", "Floating point overflow.")};
    case Fault::kInvalidOperation:
      return {"Invalid floating point operation",
              QT_TRANSLATE_NOOP("tobrin::Faults", "Invalid floating point operation.")};
    case Fault::kDivisionByZero: break;
  }
  return {"Floating point division by zero",
          QT_TRANSLATE_NOOP("tobrin::Faults", "Floating point division by zero.")};
}

}  // namespace

const char* FaultMessage(Fault kind) { return TextsOf(kind).message; }

const char* FaultSentence(Fault kind) { return TextsOf(kind).sentence; }

std::string FaultText(const std::string& message) {
  // The cast makes UTF-8 bytes above 0x7F compare greater than '.' even where char is signed. A
  // final "!" (0x21) gets no stop, a final letter does.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + '.';
  }
  return message;
}

std::string FaultText(Fault kind) { return FaultSentence(kind); }

Fault RecoverFrom(const EMathError& fault) {
  fpu::Init();
  return fault.kind();
}

}  // namespace tobrin
