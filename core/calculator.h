#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/extended.h"

namespace tobrin {

// What the engine needs from whoever shows it: the display text, the tape and
// a way to bring the end of the tape into view.
class Host {
 public:
  virtual ~Host() = default;
  virtual std::string DisplayText() const = 0;
  virtual void SetDisplayText(std::string_view text) = 0;
  // The entry keys extend the display and compare it with "0"; a host can do
  // both without copying the display, so typing n digits costs O(n).
  virtual void AppendDisplayText(std::string_view text) = 0;
  virtual bool DisplayTextIs(std::string_view text) const = 0;
  // `line` comes without its line end; the host adds it.
  // A new line also gives back the lines ClearTape kept.
  virtual void AppendTapeLine(std::string_view line) = 0;
  // Empties the tape, keeping its lines aside until the next AppendTapeLine
  // or ClearTape, so that RestoreTape can bring them back when "c" is
  // undone. Setting them aside must cost no more than a key: a tape can
  // hold millions of lines.
  virtual void ClearTape() = 0;
  virtual void RestoreTape() = 0;
  // Queued, not performed: the scroll happens after the key has returned.
  virtual void RequestTapeScroll() = 0;
};

// Operation codes, as PendingOp holds them.
enum : std::int32_t { kNoOp = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4 };

// The calculator's state and one operation per key. The display text is the
// entry buffer: keys append to it, and every key that needs a number reads it
// back with ParseNumber, so values that pass through the display are rounded
// to 15 digits while Accumulator and Operand keep full precision.
//
// A key that faults (EOverflow, EInvalidOp, EZeroDivide) throws at the
// faulting step: what it did before stays done, nothing after happens. A
// division by zero and the root of a negative number are faults, never a
// number shown as if it were the answer.
class Calculator {
 public:
  // `separator` is the decimal separator the display writes, and reads as a
  // point besides "."; the window gives it, and a new one when the user's
  // locale changes. The tape keeps the separator its lines were written
  // with; the display is the entry the next key reads, so its mark becomes
  // the new one ("1,5" -> "1.5"), which it would otherwise not read as a
  // point ("1,5" under "." reads as 1).
  explicit Calculator(Host& host, char separator = '.') : host_(host), separator_(separator) {}
  char Separator() const { return separator_; }
  void SetSeparator(char separator);

  // Entry keys.
  void Button0Click();
  void Button1Click() { Digit('1'); }
  void Button2Click() { Digit('2'); }
  void Button3Click() { Digit('3'); }
  void Button4Click() { Digit('4'); }
  void Button5Click() { Digit('5'); }
  void Button6Click() { Digit('6'); }
  void Button7Click() { Digit('7'); }
  void Button8Click() { Digit('8'); }
  void Button9Click() { Digit('9'); }
  // Writes the separator, once an entry: "1" -> "1,". After a result of
  // "=" it starts a new entry, "0,", as a digit would; and it makes the next
  // "=" read the display again. Whether the entry has its point is read from
  // the display, whichever key wrote it, so "9 . sqt ." shows "3,". Where
  // no point would be read as shown ("1E-50", "INF") it writes nothing.
  void ButtonDecimalClick();
  // The decimal mark the locale does not use, typed ("." under ",", ","
  // under "."), as people write grouped amounts: "1.234,56" is 1234,56.
  // It is the point, as the point key is ("12.5" under "," shows "12,5"),
  // until a mark comes after exactly three digits of it: then it grouped
  // thousands and goes ("1.234," shows "1234,"; "1.234.567,89" is
  // 1234567,89), and the display shows at every key the number it holds.
  // The locale's own mark ends a group so too. A mark that can be neither
  // (the entry has its point, and no group of three digits follows a typed
  // ".") changes nothing, and MarkRefused() says so until the next key:
  // the window tells the user, who must not lose a mark unseen.
  void ButtonOtherMarkClick();
  bool MarkRefused() const { return markRefused_; }

  // Operation keys: take the display as the first operand; never evaluate.
  void ButtonAddClick() { Operation(kAdd); }
  void ButtonSubtractClick() { Operation(kSubtract); }
  void ButtonMultiplyClick() { Operation(kMultiply); }
  void ButtonDivideClick() { Operation(kDivide); }

  void ButtonEqualsClick();
  // Clears the display, the tape and both operands. It can be undone by the
  // very next key (UndoClear): a stray Escape must not cost a day's tape.
  void ButtonCClick();
  // Brings back the display, the state and the tape as they were before
  // "c", once, if "c" was the last key; otherwise does nothing. Keyboard
  // and menus only; it has no button.
  void UndoClear();
  bool CanUndoClear() const { return beforeClear_.has_value(); }
  // Called before every key (Press and PressPaste do it; nullptr: a paste):
  // "c" can be undone only by the key right after it, a mark groups
  // thousands only while digits follow it, and a refusal is the last key's.
  void BeginKey(void (Calculator::*key)());
  // Clears the entry, and with it the point: "1 . 5 ce 2 . 5" shows "2.5".
  void ButtonCEClick();
  // Removes the entry's last character, as far as what remains reads as the
  // number it shows: "104.98" -> "104.9", "1E-5" -> "1", "-5" -> "",
  // "-INF" -> "". A result of "=" is not an entry (the next digit replaces
  // it): it stays as it is.
  // Keyboard only; it has no button.
  void Backspace();

  // Single-value keys: they rewrite the display and touch nothing else.
  void ButtonPlusMinusClick();
  void ButtonSQRTClick();
  void ButtonPercentClick();
  void ButtonINVClick();
  void ButtonPIClick();
  void ButtonEClick();
  // What "pi" and "e" show, with this separator: "3,14159265358979".
  static std::string PiText(char separator);
  static std::string EText(char separator);

  // Enters a number taken from the clipboard as "pi" enters its constant: the
  // display shows it as the calculator writes numbers, an open entry for the
  // next key. The text is read as people write numbers in the locale of the
  // display's separator (ReadPastedNumber: grouping, currency signs, blanks
  // around it), which every finite number the display shows is. Like the
  // point, it makes the next "=" read the display. A text that is not one
  // number changes nothing and gives false; a number beyond the range
  // faults with EOverflow, also where reading it would saturate to infinity.
  bool Paste(std::string_view text);

  Extended Accumulator = 0;
  Extended Operand = 0;
  std::int32_t PendingOp = kNoOp;
  bool ResultShown = false;  // the next digit starts a new entry
  bool OperandCaptured = false;  // a further "=" reuses Operand
  // The last "=" faulted at its arithmetic: a repeated "=" faults again, but
  // an entry typed after it (a digit, Backspace, a paste) is the number the
  // user means the next "=" to read, not the operand that faulted.
  bool EqualsFaulted = false;
  // Nothing else of the entry is kept here: whether it has a point, an
  // exponent or is an infinity is read from the display, which every key
  // that rewrites it leaves as the one account of the entry.
  // The last key that did not fault was an operation key: a second one only
  // replaces PendingOp, so "= + +" keeps the total instead of reading the
  // emptied display as 0. Every other key clears it.
  bool OperationKeyLast = false;

  // The engine's whole state but the display and the tape, which its host
  // holds: what a test compares to tell two engines apart, so that a key
  // that changes nothing shown is checked too. A member added to the
  // engine is added here.
  auto State() const {
    return std::make_tuple(Accumulator, Operand, PendingOp, ResultShown, OperandCaptured,
                           EqualsFaulted, OperationKeyLast, groupedPoint_, groupable_, markRefused_,
                           beforeClear_);
  }

 private:
  void Digit(char digit);
  // Before a digit: a result of "=" or a shown infinity gives way to a new
  // entry, and after a faulted "=" the entry is the next "=" 's to read.
  void StartEntryIfDone();
  void EntryChanged();
  void Operation(std::int32_t code);

  // What "c" cleared, but for the tape, which the host keeps.
  struct Cleared {
    std::string display;
    Extended accumulator;
    Extended operand;
    bool operandCaptured;
    bool operationKeyLast;
    bool operator==(const Cleared&) const = default;
  };

  // If the point was typed as the other mark after digits and exactly
  // three digits have followed it, it grouped thousands: it goes.
  bool UngroupIfThreeDigitsFollow();

  Host& host_;
  char separator_;
  // The display up to and with a point typed as the other mark, while only
  // digits have followed it; empty: none.
  std::string groupedPoint_;
  bool groupable_ = false;  // digits the user typed come before that point
  bool markRefused_ = false;
  std::optional<Cleared> beforeClear_;
};

}  // namespace tobrin
