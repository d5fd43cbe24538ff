#pragma once

#include <span>
#include <string_view>

namespace tobrin {

// Every call that the window takes on its accessibility connection, with
// the arguments each takes. Qt 6.4's AT-SPI adaptor reads a call's
// arguments by position without looking at how many came or of what type
// (a call with one missing reads past the end of the list and faults), and
// acts on a member's name whatever its interface: so nothing reaches it
// that is not in this table with exactly its signature. The names and
// signatures are those Qt's adaptor introspects, plus Accessible's
// GetInterfaces and Text's GetStringAtOffset, which libatspi calls and
// the introspection leaves out; tests/atspi_fuzz.py checks the table
// against the running adaptor's introspection.
//
// The roles of the int arguments say which values Qt can take: beyond
// them its code dereferences a cell that is not there or sizes a string by
// the number it was given, so such a call is refused as invalid.
enum class AtSpiNeeds {
  kNothing,  // any object
  kRoot,  // the application object only
  kText,  // an object with a text interface
  kEditable,  // an object with an editable text interface
  kValue,  // an object with a value interface
  kTable,  // an object with a table interface
};

enum class AtSpiAnswer {
  kQt,  // Qt's adaptor answers, once the arguments are checked
  kOwn,  // the guard answers: Qt's answer walks a range, or never comes
};

// One character for each argument of `signature`:
//   '.' any value of its type;
//   'o' a text offset, 0 to the character count;
//   'n' a length, 0 to the length of the string before it;
//   'r' a table row, 'c' a table column, 'x' a table cell's index.
struct AtSpiCall {
  std::string_view interface;
  std::string_view member;
  std::string_view signature;
  std::string_view roles;
  AtSpiNeeds needs;
  AtSpiAnswer answer;
};

struct AtSpiProperty {
  std::string_view interface;
  std::string_view name;
  std::string_view type;
  AtSpiNeeds needs;
  bool writable;
};

std::span<const AtSpiCall> AtSpiCalls();
std::span<const AtSpiProperty> AtSpiProperties();

// nullptr when the interface has no such member.
const AtSpiCall* FindAtSpiCall(std::string_view interface, std::string_view member);
const AtSpiProperty* FindAtSpiProperty(std::string_view interface, std::string_view name);

}  // namespace tobrin
