#include "calculator2/key_map.h"

namespace tobrin {

namespace {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kDelete = 46;
constexpr int kDigit0 = 48;     // "0" ... "9": 48 ... 57
constexpr int kPad0 = 96;       // numeric pad 0 ... 9: 96 ... 105
constexpr int kPadMultiply = 106;
constexpr int kPadAdd = 107;
constexpr int kPadSubtract = 109;
constexpr int kPadDecimal = 110;
constexpr int kPadDivide = 111;
constexpr int kEqualsPlus = 187;   // the "=" / "+" key
constexpr int kMinus = 189;        // the "-" / "_" key
constexpr int kPeriod = 190;
constexpr int kSlash = 191;

constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}  // namespace

std::string_view ButtonForKey(PhysicalKey key) {
  const int vk = key.virtualKey;
  if (vk >= kDigit0 && vk <= kDigit0 + 9) {
    return vk == kDigit0 + 8 && key.shift ? "*" : kDigits[vk - kDigit0];
  }
  if (vk >= kPad0 && vk <= kPad0 + 9) return kDigits[vk - kPad0];
  switch (vk) {
    case kBackspace:
    case kDelete:
      return "c";
    case kEnter:
      return "=";
    case kPadMultiply:
      return "*";
    case kPadAdd:
      return "+";
    case kPadSubtract:
      return "-";
    case kPadDecimal:
      return ".";
    case kPadDivide:
      return "/";
    case kEqualsPlus:
      return key.shift ? "+" : "=";
    case kMinus:
      return key.shift ? "" : "-";
    default:
      return "";
  }
}

std::optional<PhysicalKey> PhysicalKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  if (modifiers & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return PhysicalKey{kPad0 + key - Qt::Key_0, shift};
    switch (key) {
      case Qt::Key_Asterisk:
        return PhysicalKey{kPadMultiply, shift};
      case Qt::Key_Plus:
        return PhysicalKey{kPadAdd, shift};
      case Qt::Key_Minus:
        return PhysicalKey{kPadSubtract, shift};
      case Qt::Key_Period:
      case Qt::Key_Comma:  // the pad's decimal key under a "," layout
        return PhysicalKey{kPadDecimal, shift};
      case Qt::Key_Slash:
        return PhysicalKey{kPadDivide, shift};
      case Qt::Key_Enter:
      case Qt::Key_Return:
        return PhysicalKey{kEnter, shift};
      case Qt::Key_Delete:  // the decimal key with Num Lock off
        return PhysicalKey{kDelete, shift};
      default:
        return std::nullopt;
    }
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return PhysicalKey{kDigit0 + key - Qt::Key_0, shift};
  switch (key) {
    case Qt::Key_Backspace:
      return PhysicalKey{kBackspace, shift};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return PhysicalKey{kEnter, shift};
    case Qt::Key_Delete:
      return PhysicalKey{kDelete, shift};
    // The shifted digit row of the US layout.
    case Qt::Key_ParenRight:
      return PhysicalKey{kDigit0 + 0, true};
    case Qt::Key_Exclam:
      return PhysicalKey{kDigit0 + 1, true};
    case Qt::Key_At:
      return PhysicalKey{kDigit0 + 2, true};
    case Qt::Key_NumberSign:
      return PhysicalKey{kDigit0 + 3, true};
    case Qt::Key_Dollar:
      return PhysicalKey{kDigit0 + 4, true};
    case Qt::Key_Percent:
      return PhysicalKey{kDigit0 + 5, true};
    case Qt::Key_AsciiCircum:
      return PhysicalKey{kDigit0 + 6, true};
    case Qt::Key_Ampersand:
      return PhysicalKey{kDigit0 + 7, true};
    case Qt::Key_Asterisk:
      return PhysicalKey{kDigit0 + 8, true};
    case Qt::Key_ParenLeft:
      return PhysicalKey{kDigit0 + 9, true};
    case Qt::Key_Equal:
      return PhysicalKey{kEqualsPlus, shift};
    case Qt::Key_Plus:
      return PhysicalKey{kEqualsPlus, true};
    case Qt::Key_Minus:
      return PhysicalKey{kMinus, shift};
    case Qt::Key_Underscore:
      return PhysicalKey{kMinus, true};
    case Qt::Key_Period:
      return PhysicalKey{kPeriod, shift};
    case Qt::Key_Greater:
      return PhysicalKey{kPeriod, true};
    case Qt::Key_Slash:
      return PhysicalKey{kSlash, shift};
    case Qt::Key_Question:
      return PhysicalKey{kSlash, true};
    default:
      return std::nullopt;
  }
}

std::optional<PhysicalKey> PhysicalKeyOf(const QKeyEvent& event) {
#ifdef Q_OS_WIN
  return PhysicalKey{static_cast<int>(event.nativeVirtualKey()),
                     event.modifiers().testFlag(Qt::ShiftModifier)};
#else
  return PhysicalKeyFromQt(event.key(), event.modifiers());
#endif
}

}  // namespace tobrin
