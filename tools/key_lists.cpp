// Writes the key table (core/keys.cpp) in the forms the documents and test
// scripts quote it in, so that none of them keeps its own copy:
// scripts/key_lists.py puts these blocks into the README and the manual
// pages (or fails a test when they differ), and the fuzz dictionary and the
// accessibility walk read theirs from here.
//
//   tobrin-key-lists FORM    FORM: dict, json, md-captions, md-shortcuts,
//                            man-captions, man-spoken, man-shortcuts
#include <cstdio>
#include <string>
#include <string_view>

#include "core/keys.h"

namespace {

using tobrin::AllKeys;
using tobrin::Key;

// The ten digit keys are written once, as a range, where the first of them
// stands; any other key as itself.
template <typename Write>
void ForEachWord(Write write) {
  bool digitsDone = false;
  for (const Key& key : AllKeys()) {
    if (key.IsDigit()) {
      if (!digitsDone) write(nullptr);
      digitsDone = true;
    } else {
      write(&key);
    }
  }
}

// The keys a key other than their caption presses ("=" by Enter, "sqt" by
// "@"), and those that no key presses: the rest are typed as they read.
bool HasOwnShortcutLine(const Key& key) { return key.shortcut != key.caption; }

std::string ManEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '*' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Joined(std::string_view form) {
  std::string out;
  ForEachWord([&](const Key* key) {
    if (!out.empty()) out += ", ";
    if (form == "md") {
      out += key ? "`" + std::string(key->caption) + "`" : "`0`-`9`";
    } else if (form == "man") {
      out += key ? "*" + ManEscaped(key->caption) + "*" : "*0*-*9*";
    } else {  // man, with what each key does
      if (!key) {
        out += "the ten digits";
      } else {
        out += "*" + ManEscaped(key->caption) + "*";
        if (key->spoken != key->caption) out += " (" + std::string(key->spoken) + ")";
      }
    }
  });
  return out + "\n";
}

std::string Shortcut(const Key& key, std::string_view none) {
  return key.shortcut.empty() ? std::string(none) : std::string(key.shortcut);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view form = argc == 2 ? argv[1] : "";
  std::string out;
  if (form == "dict") {
    out = "# The key captions, for libFuzzer's -dict (written by tobrin-key-lists dict).\n";
    for (const Key& key : AllKeys()) out += "\"" + std::string(key.caption) + " \"\n";
  } else if (form == "json") {
    out = "[\n";
    for (const Key& key : AllKeys()) {
      out += "  {\"caption\": " + JsonString(key.caption) +
             ", \"spoken\": " + JsonString(key.spoken) +
             ", \"object\": " + JsonString(key.objectName) +
             ", \"shortcut\": " + JsonString(key.shortcut);
      // What a constant key enters (under "."), which its spoken name adds.
      if (key.operation == &tobrin::Calculator::ButtonPIClick) {
        out += ", \"enters\": " + JsonString(tobrin::Calculator::PiText('.'));
      } else if (key.operation == &tobrin::Calculator::ButtonEClick) {
        out += ", \"enters\": " + JsonString(tobrin::Calculator::EText('.'));
      }
      out += "}";
      out += &key == &AllKeys().back() ? "\n" : ",\n";
    }
    out += "]\n";
  } else if (form == "md-captions") {
    out = Joined("md");
  } else if (form == "man-captions") {
    out = Joined("man");
  } else if (form == "man-spoken") {
    out = Joined("man-spoken");
  } else if (form == "md-shortcuts") {
    out = "| key | presses | which is |\n| --- | --- | --- |\n";
    for (const Key& key : AllKeys()) {
      if (!HasOwnShortcutLine(key)) continue;
      const std::string shortcut = Shortcut(key, "(none)");
      // A typed character in code type, as the README writes keys that type.
      out += "| " + (key.shortcut.size() == 1 ? "`" + shortcut + "`" : shortcut) + " | `" +
             std::string(key.caption) + "` | " + std::string(key.spoken) + " |\n";
    }
  } else if (form == "man-shortcuts") {
    out = "[[ *Key*\n:[ *Presses*\n:[ *Which is*\n";
    for (const Key& key : AllKeys()) {
      if (!HasOwnShortcutLine(key)) continue;
      out += "|  " + ManEscaped(Shortcut(key, "(none)")) + "\n:  *" + ManEscaped(key.caption) +
             "*\n:  " + std::string(key.spoken) + "\n";
    }
    out += "\n";  // scdoc ends a table at a blank line only
  } else {
    std::fputs(
        "usage: tobrin-key-lists "
        "dict|json|md-captions|md-shortcuts|man-captions|man-spoken|man-shortcuts\n",
        stderr);
    return 2;
  }
  return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
