#include "core/faults.h"

namespace tobrin {

std::string FaultText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + '.';
  }
  return message;
}

}  // namespace tobrin
