// Random key runs through the engine: a fault changes neither the display nor
// the tape, and after every key the state holds what the engine promises,
// the display reading as it shows above all. An input is key captions
// separated by blanks, as tobrin-keys reads them ("2 + 3 = ="), so that the
// seeds stay the same runs when keys are added, and "paste:TEXT" pastes
// TEXT; other words are passed over. Each run is made under "." and under ",".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/fpu.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/tape_line.h"
#include "core/text_host.h"
#include "tests/display_reads.h"

using namespace tobrin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fpu::Init();
  return 0;
}

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// An entry that a point extends: no point, no exponent, not an infinity.
bool TakesPoint(const std::string& display, char separator) {
  return display.find_first_of(std::string{'.', separator, 'E'}) == std::string::npos &&
         display.find("INF") == std::string::npos;
}

void Run(std::string_view input, char separator) {
  TextHost host;
  Calculator calc(host, separator);
  const unsigned short controlWord = fpu::ControlWord();
  // What the last "c" cleared, while "undo" can still bring it back.
  bool clearJustPressed = false;
  std::vector<std::string> clearedTape;
  std::string clearedDisplay;
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t start = input.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(input.find_first_of(" \t\r\n", start), input.size());
    at = end;
    const std::string_view word = input.substr(start, end - start);
    const std::size_t lines = host.tape.size();
    const std::string display = host.display;
    if (word.starts_with("paste:")) {
      const PasteResult pasted = PressPaste(calc, word.substr(6));
      if (pasted.refused || pasted.fault) Check(host.display == display);
      Check(host.tape.size() == lines);
      Check(testing::ReadsAsShown(host.display, separator));
      clearJustPressed = false;
      continue;
    }
    const Key* found = FindKey(word);
    if (!found) continue;
    const Key& key = *found;
    const bool resultShown = calc.ResultShown;
    const std::vector<std::string> tapeBefore =
        key.caption == "c" ? host.tape : std::vector<std::string>();
    const auto fault = Press(calc, key.operation);
    if (fault) {
      Check(host.tape.size() == lines && host.display == display);
    } else if (key.caption == "=") {
      // One line, ending in the result that the display shows.
      Check(host.tape.size() == lines + 1);
      // A line of the tape's grammar, ending in the result the display shows.
      const TapeLine terms = SplitTapeLine(host.tape.back());
      Check(terms.Valid() && terms.result == host.display);
      Check(calc.ResultShown && calc.OperandCaptured);
    } else if (key.caption == "." || key.caption == "mark") {
      // A point pressed on an entry without one is seen, and after a result
      // it starts "0.". On an entry with a point it changes nothing, unless
      // that point was a typed other mark with exactly three digits after
      // it: then it grouped thousands, and goes for the new point.
      if (resultShown) {
        Check(host.display == std::string{'0', separator});
      } else if (TakesPoint(display, separator)) {
        Check(host.display == display + separator);
      } else if (host.display != display) {
        const std::size_t mark = display.find(separator);
        Check(mark != std::string::npos && mark + 4 == display.size());
        std::string ungrouped = display;
        ungrouped.erase(mark, 1);
        Check(host.display == ungrouped + separator);
      }
      Check(!calc.MarkRefused() || host.display == display);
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
    Check(testing::ReadsAsShown(host.display, separator));
    Check(!host.display.starts_with("00"));
    Check(fpu::ControlWord() == controlWord);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Run(input, '.');
  Run(input, ',');
  return 0;
}
