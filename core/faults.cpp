#include "core/faults.h"

#include "core/fpu.h"

namespace tobrin {

std::string FaultText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + '.';
  }
  return message;
}

std::string RecoverFrom(const EMathError& fault) {
  fpu::Init();
  return FaultText(fault.what());
}

}  // namespace tobrin
