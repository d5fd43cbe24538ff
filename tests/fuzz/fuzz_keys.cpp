// Random key runs through the engine: a fault changes neither the display nor
// the tape, and after every key the state holds what the engine promises.
// An input is key captions separated by blanks, as tobrin-keys reads them
// ("2 + 3 = ="), so that the seeds stay the same runs when keys are added;
// other words are passed over.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/fpu.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/text_host.h"

using namespace tobrin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fpu::Init();
  return 0;
}

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Display texts are built from digits, the point, and what FormatNumber and
// the constant keys write.
bool DisplayAlphabet(const std::string& text) {
  for (char c : text) {
    if (!std::strchr("0123456789.-EINFA", c)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextHost host;
  Calculator calc(host);
  const unsigned short controlWord = fpu::ControlWord();
  // What the last "c" cleared, while "undo" can still bring it back.
  bool clearJustPressed = false;
  std::vector<std::string> clearedTape;
  std::string clearedDisplay;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t start = input.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(input.find_first_of(" \t\r\n", start), input.size());
    at = end;
    const Key* found = FindKey(input.substr(start, end - start));
    if (!found) continue;
    const Key& key = *found;
    const std::size_t lines = host.tape.size();
    const std::string display = host.display;
    const std::vector<std::string> tapeBefore =
        key.caption == "c" ? host.tape : std::vector<std::string>();
    const auto fault = Press(calc, key.operation);
    if (fault) {
      Check(host.tape.size() == lines && host.display == display);
    } else if (key.caption == "=") {
      // One line, ending in the result that the display shows.
      Check(host.tape.size() == lines + 1);
      const std::string& line = host.tape.back();
      Check(line.size() > host.display.size() &&
            line.ends_with("=" + host.display));
      Check(calc.ResultShown && calc.OperandCaptured && !calc.PointEntered);
    } else if (key.caption == "c") {
      Check(host.tape.empty() && host.display.empty());
      Check(calc.Accumulator == 0 && calc.Operand == 0);
      clearedTape = tapeBefore;
      clearedDisplay = display;
    } else if (key.caption == "undo") {
      // Right after "c" it brings back what "c" took; else it does nothing.
      if (clearJustPressed) {
        Check(host.tape == clearedTape && host.display == clearedDisplay);
      } else {
        Check(host.tape.size() == lines && host.display == display);
      }
    } else if (key.caption == "back") {
      // Only ever shortens the entry.
      Check(host.tape.size() == lines && display.starts_with(host.display));
    } else {
      Check(host.tape.size() == lines);
    }
    clearJustPressed = key.caption == "c" && !fault;
    Check(calc.PendingOp >= kNoOp && calc.PendingOp <= kDivide);
    Check(DisplayAlphabet(host.display));
    Check(!host.display.starts_with("00"));
    Check(fpu::ControlWord() == controlWord);
  }
  return 0;
}
