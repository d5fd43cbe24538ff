#include "core/keys.h"

#include <array>

#include "core/faults.h"

namespace tobrin {

namespace {
using C = Calculator;
constexpr std::array<Key, 25> kKeys{{
    {"1", &C::Button1Click},
    {"2", &C::Button2Click},
    {"3", &C::Button3Click},
    {"4", &C::Button4Click},
    {"5", &C::Button5Click},
    {"6", &C::Button6Click},
    {"7", &C::Button7Click},
    {"8", &C::Button8Click},
    {"9", &C::Button9Click},
    {".", &C::ButtonDecimalClick},
    {"0", &C::Button0Click},
    {"+", &C::ButtonAddClick},
    {"-", &C::ButtonSubtractClick},
    {"*", &C::ButtonMultiplyClick},
    {"/", &C::ButtonDivideClick},
    {"=", &C::ButtonEqualsClick},
    {"c", &C::ButtonCClick},
    {"ce", &C::ButtonCEClick},
    {"+/-", &C::ButtonPlusMinusClick},
    {"sqt", &C::ButtonSQRTClick},
    {"%", &C::ButtonPercentClick},
    {"inv", &C::ButtonINVClick},
    {"pi", &C::ButtonPIClick},
    {"e", &C::ButtonEClick},
    {"back", &C::Backspace, false},
}};
}  // namespace

std::span<const Key> AllKeys() { return kKeys; }

const Key* FindKey(std::string_view caption) {
  for (const Key& key : kKeys) {
    if (key.caption == caption) return &key;
  }
  return nullptr;
}

const Key* KeyOf(Operation operation) {
  for (const Key& key : kKeys) {
    if (key.operation == operation) return &key;
  }
  return nullptr;
}

std::optional<Fault> Press(Calculator& calculator, Operation operation) {
  return CatchFault([&] { (calculator.*operation)(); });
}

PasteResult PressPaste(Calculator& calculator, std::string_view text) {
  PasteResult result;
  result.fault = CatchFault([&] { result.refused = !calculator.Paste(text); });
  return result;
}

}  // namespace tobrin
