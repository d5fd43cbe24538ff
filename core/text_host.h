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
  void AppendTapeLine(std::string_view line) override { tape.emplace_back(line); }
  void ClearTape() override { tape.clear(); }
  void RequestTapeScroll() override { ++scrollRequests; }

  std::string display;
  std::vector<std::string> tape;
  int scrollRequests = 0;
};

}  // namespace tobrin
