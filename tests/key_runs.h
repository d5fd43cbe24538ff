#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tobrin::testing {

// Splits "1 0{3} + 2 =" into key captions: "1", "0", "0", "0", "+", "2", "=".
// "K{N}" repeats a key N times, for runs such as "1 0{2000}".
inline std::vector<std::string> Keys(std::string_view run) {
  std::vector<std::string> keys;
  std::istringstream in{std::string(run)};
  for (std::string token; in >> token;) {
    const auto brace = token.find('{');
    if (brace != std::string::npos && brace > 0 && token.back() == '}') {
      const int count = std::stoi(token.substr(brace + 1));
      keys.insert(keys.end(), static_cast<std::size_t>(count), token.substr(0, brace));
    } else {
      keys.push_back(token);
    }
  }
  return keys;
}

}  // namespace tobrin::testing
