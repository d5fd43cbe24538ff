#include "core/faults.h"

#include "core/fpu.h"

namespace tobrin {

std::string FaultText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + '.';
  }
  return message;
}

std::string FaultText(Fault kind) {
  switch (kind) {
    case Fault::kOverflow:
      return FaultText(EOverflow().what());
    case Fault::kInvalidOperation:
      return FaultText(EInvalidOp().what());
    case Fault::kDivisionByZero:
      break;
  }
  return FaultText(EZeroDivide().what());
}

Fault RecoverFrom(const EMathError& fault) {
  fpu::Init();
  return fault.kind();
}

}  // namespace tobrin
