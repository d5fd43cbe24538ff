/*
 * Ties each key's caption to a Calculator member function in one constant table, and looks keys up
 * and runs them. FindKey and KeyOf search that table and hand out pointers into it. A caption or
 * typed mark is first turned into an operation, which takes effect when it is given to Press.
 * Press and PressPaste announce the input through BeginKey, then do the work inside CatchFault, so
 * that a fault comes back as a value.
 */
#include "core/keys.h"

#include "core/faults.h"

namespace tobrin {

// The spoken names are the English source texts of the window's translations
// (context "tobrin::Keys"); the marker lets Qt's lupdate find them here,
// while the core itself knows nothing of Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace {
using C = Calculator;
// clang-format off
constexpr Key kKeys[] = {
    {"1", &C::Button1Click, "1", "Button1", "1", false},
    {"2", &C::Button2Click, "2", "Button2", "2", false},
    {"3", &C::Button3Click, "3", "Button3", "3", false},
    {"4", &C::Button4Click, "4", "Button4", "4", false},
    {"5", &C::Button5Click, "5", "Button5", "5", false},
    {"6", &C::Button6Click, "6", "Button6", "6", false},
    {"7", &C::Button7Click, "7", "Button7", "7", false},
    {"8", &C::Button8Click, "8", "Button8", "8", false},
    {"9", &C::Button9Click, "9", "Button9", "9", false},
    {".", &C::ButtonDecimalClick, QT_TRANSLATE_NOOP("tobrin::Keys", "decimal point"), "ButtonDecimal", ".", false},
    {"0", &C::Button0Click, "0", "Button0", "0", false},
    {"+", &C::ButtonAddClick, QT_TRANSLATE_NOOP("tobrin::Keys", "plus"), "ButtonAdd", "+", false},
    {"-", &C::ButtonSubtractClick, QT_TRANSLATE_NOOP("tobrin::Keys", "minus"), "ButtonSubtract", "-", false},
    {"*", &C::ButtonMultiplyClick, QT_TRANSLATE_NOOP("tobrin::Keys", "times"), "ButtonMultiply", "*", false},
    {"/", &C::ButtonDivideClick, QT_TRANSLATE_NOOP("tobrin::Keys", "divided by"), "ButtonDivide", "/", false},
    {"=", &C::ButtonEqualsClick, QT_TRANSLATE_NOOP("tobrin::Keys", "equals"), "ButtonEquals", "Enter"},
    {"c", &C::ButtonCClick, QT_TRANSLATE_NOOP("tobrin::Keys", "clear"), "ButtonC", "Esc", false},
    {"ce", &C::ButtonCEClick, QT_TRANSLATE_NOOP("tobrin::Keys", "clear entry"), "ButtonCE", "Del"},
    {"+/-", &C::ButtonPlusMinusClick, QT_TRANSLATE_NOOP("tobrin::Keys", "change sign"), "ButtonPlusMinus", "F9"},
    {"sqt", &C::ButtonSQRTClick, QT_TRANSLATE_NOOP("tobrin::Keys", "square root"), "ButtonSQRT", "@"},
    {"%", &C::ButtonPercentClick, QT_TRANSLATE_NOOP("tobrin::Keys", "percent"), "ButtonPercent", "%"},
    {"inv", &C::ButtonINVClick, QT_TRANSLATE_NOOP("tobrin::Keys", "reciprocal"), "ButtonINV", "r"},
    {"pi", &C::ButtonPIClick, QT_TRANSLATE_NOOP("tobrin::Keys", "pi"), "ButtonPI", "p"},
    {"e", &C::ButtonEClick, QT_TRANSLATE_NOOP("tobrin::Keys", "e"), "ButtonE", ""},
    {"back", &C::Backspace, QT_TRANSLATE_NOOP("tobrin::Keys", "backspace"), "", "Backspace"},
    {"undo", &C::UndoClear, QT_TRANSLATE_NOOP("tobrin::Keys", "undo clear"), "", "Ctrl+Z"},
    // The other decimal mark typed: "." under ",", "," under "." (a key of
    // the keyboard, not a button; tobrin-keys names it by the mark typed).
    {"mark", &C::ButtonOtherMarkClick, QT_TRANSLATE_NOOP("tobrin::Keys", "grouping or decimal mark"), "", "", false},
};
// clang-format on
}  // namespace

std::span<const Key> AllKeys() { return kKeys; }

// Compares whole captions, case included: "ce" finds its row, "CE" gives nullptr. The first match
// wins, so captions must stay unique.
const Key* FindKey(std::string_view caption) {
  for (const Key& key : kKeys) {
    if (key.caption == caption) return &key;
  }
  return nullptr;
}

// Rows are told apart by their member pointers, so two keys sharing an operation would both yield
// the earlier row. A null operation matches no row.
const Key* KeyOf(Operation operation) {
  for (const Key& key : kKeys) {
    if (key.operation == operation) return &key;
  }
  return nullptr;
}

std::optional<Fault> Press(Calculator& calculator, Operation operation) {
  calculator.BeginKey(operation);
  // The operation must not be null, so check what FindKey returned before taking its operation.
  return CatchFault([&] { (calculator.*operation)(); });
}

// With ',' as separator, ',' gives the point key and '.' the other mark's. Any other character
// also gives the latter, so callers pass only marks.
Operation MarkKey(char typed, char separator) {
  return typed == separator ? &Calculator::ButtonDecimalClick : &Calculator::ButtonOtherMarkClick;
}

PasteResult PressPaste(Calculator& calculator, std::string_view text) {
  PasteResult result;
  // A paste belongs to no row of the table, hence the null operation.
  calculator.BeginKey(nullptr);
  // If Paste throws, the assignment is skipped and refused stays false, so success means checking
  // fault as well.
  result.fault = CatchFault([&] { result.refused = !calculator.Paste(text); });
  return result;
}

}  // namespace tobrin
