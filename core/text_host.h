#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/calculator.h"

namespace tobrin {

// A host that keeps the display and the tape as plain strings, for the
// tests, the fuzz targets and the benchmarks. (tobrin-keys has its own,
// which keeps a long tape out of memory.)
class TextHost : public Host {
 public:
  std::string DisplayText() const override { return display; }
  void SetDisplayText(std::string_view text) override { display = text; }
  void AppendDisplayText(std::string_view text) override { display += text; }
  bool DisplayTextIs(std::string_view text) const override { return display == text; }
  void AppendTapeLine(std::string_view line) override {
    std::vector<std::string>().swap(cleared);
    tape.emplace_back(line);
  }
  void ClearTape() override {
    cleared.swap(tape);
    tape.clear();
  }
  void RestoreTape() override { tape.swap(cleared); }
  void RequestTapeScroll() override { ++scrollRequests; }

  std::string display;
  std::vector<std::string> tape;
  std::vector<std::string> cleared;  // what the last "c" took, for UndoClear
  int scrollRequests = 0;
};

}  // namespace tobrin
