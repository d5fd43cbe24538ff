#pragma once

#include <QString>

#include <string_view>

namespace tobrin {

// The engine's text as Qt's: numbers, operators and line ends, all ASCII.
inline QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tobrin
