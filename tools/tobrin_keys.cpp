// tobrin-keys: drives the calculator engine from the command line.
//
//   tobrin-keys [--separator C] [--trace] [KEY ...]
//   tobrin-keys --parse [TEXT ...]
//   tobrin-keys [--separator C] --format [HEX ...]
//
// The output format is a contract used by outside checks; keep it stable.
// Bad usage prints one line on stderr, nothing on stdout, and exits with 2.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended_bits.h"
#include "core/faults.h"
#include "core/fpu.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/text_host.h"

namespace {

using tobrin::Extended;

struct UsageError {
  std::string what;
};

enum class Mode { kKeys, kParse, kFormat };

std::vector<std::string> ReadTokens(std::istream& in) {
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::vector<std::string> ReadLines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

int RunKeys(const std::vector<std::string>& captions, bool trace) {
  std::vector<const tobrin::Key*> keys;
  for (const std::string& caption : captions) {
    const tobrin::Key* key = tobrin::FindKey(caption);
    if (!key) throw UsageError{"unknown key \"" + caption + "\""};
    keys.push_back(key);
  }
  tobrin::TextHost host;
  tobrin::Calculator calculator(host);
  std::string out;
  for (const tobrin::Key* key : keys) {
    if (auto fault = tobrin::Press(calculator, key->operation)) {
      out += "fault: " + *fault + '\n';
    }
    if (trace) out += std::string(key->caption) + " => " + host.display + '\n';
  }
  out += "display: " + host.display + '\n';
  for (const std::string& line : host.tape) out += "tape: " + line + '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int RunParse(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) {
    try {
      out += tobrin::ToHex(tobrin::ParseNumber(text)) + '\n';
    } catch (const tobrin::EMathError& fault) {
      tobrin::fpu::Init();
      out += "fault: " + tobrin::FaultText(fault.what()) + '\n';
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int RunFormat(const std::vector<std::string>& hexes) {
  std::vector<Extended> values;
  for (const std::string& hex : hexes) {
    const auto v = tobrin::FromHex(hex);
    if (!v) throw UsageError{"malformed HEX \"" + hex + "\": want 20 hex digits"};
    values.push_back(*v);
  }
  std::string out;
  for (Extended v : values) out += tobrin::FormatNumber(v) + '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int Run(int argc, char** argv) {
  Mode mode = Mode::kKeys;
  bool trace = false;
  std::optional<char> separator;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    if (option == "--trace") {
      trace = true;
    } else if (option == "--parse" || option == "--format") {
      const Mode wanted = option == "--parse" ? Mode::kParse : Mode::kFormat;
      if (mode != Mode::kKeys && mode != wanted) {
        throw UsageError{"--parse and --format exclude each other"};
      }
      mode = wanted;
    } else if (option == "--separator") {
      if (++i == argc) throw UsageError{"--separator needs a character"};
      const std::string_view value = argv[i];
      if (value.size() != 1) {
        throw UsageError{"separator must be one character, not \"" + std::string(value) + "\""};
      }
      separator = value[0];
    } else {
      throw UsageError{"unknown option " + std::string(option)};
    }
  }
  if (trace && mode != Mode::kKeys) throw UsageError{"--trace applies to keys only"};

  tobrin::SetDecimalSeparator(separator ? *separator : tobrin::ReadSystemDecimalSeparator());

  std::vector<std::string> operands(argv + i, argv + argc);
  if (operands.empty()) {
    operands = mode == Mode::kKeys ? ReadTokens(std::cin) : ReadLines(std::cin);
  }
  switch (mode) {
    case Mode::kParse:
      return RunParse(operands);
    case Mode::kFormat:
      return RunFormat(operands);
    case Mode::kKeys:
      break;
  }
  return RunKeys(operands, trace);
}

}  // namespace

int main(int argc, char** argv) {
  tobrin::fpu::Init();
  try {
    return Run(argc, argv);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "tobrin-keys: %s\n", error.what.c_str());
    return 2;
  }
}
