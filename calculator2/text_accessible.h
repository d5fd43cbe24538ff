#pragma once

#include <QAccessibleWidget>
#include <QColor>
#include <QLineEdit>

namespace tobrin {

// What a screen reader reads of a text control, the display's or the
// tape's: its text by characters, words and lines, with one attribute run
// over the whole text. An answer about one place (a character, word or
// line there, its attributes, its rectangle) reads only the line it lies
// in, so reading line by line costs the same on a tape of any length; the
// text of a range costs its length. AT-SPI counts in int, so a tape past
// 2^31 characters is read up to there.
//
// Qt's own line-edit interface gets two things wrong that a listener hears:
// it reports each character as an attribute run that starts and ends there,
// so Orca never reads the last character ("25" is read "2"), and it never
// returns from the word at the end of the text, which freezes the window.
//
// Offsets count from 0 to characterCount(); a line's end is where its line
// end ("\n") stands, and it belongs to the line. Units:
//   a character: (o, o + 1); at the end of the text, an empty one;
//   a word: as Unicode finds them within a line ("12", "+", "0.5"); at a
//     line's end, the line's last word;
//   a line, sentence or paragraph: a whole line with its line end.
// Before and after step over line ends, so reading word by word goes from
// one line to the next.
// Installs a factory of the window's accessible interfaces the first time it
// is asked for, and never again: Qt keeps every factory it is given and
// asks each in turn, for every object.
void InstallFactoryOnce(QAccessible::InterfaceFactory factory);

class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  TextAccessible(QWidget* widget, QAccessible::Role role);

  using QAccessibleTextInterface::text;
  using QAccessibleWidget::text;

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;

  QString attributes(int offset, int* start, int* end) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override;

  // The screen rectangle of the characters from `start` to `end` (both
  // included, as AT-SPI's range extents count them), from those on screen
  // only: its cost is the characters shown, whatever range is asked, out to
  // INT_MIN and INT_MAX. Characters off screen have no rectangle.
  QRect RangeRect(int start, int end) const;

 protected:
  // The first and the last offset shown on screen.
  struct Shown {
    int first = 0;
    int last = -1;
  };
  virtual Shown ShownRange() const = 0;

  // The line that holds `offset` (0 <= offset <= characterCount()): where it
  // starts and its text without a line end.
  struct Line {
    int start = 0;
    QString text;
  };
  virtual Line LineAt(int offset) const = 0;

 private:
  QString Around(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const;
};

// A line edit that screen readers read through TextAccessible rather than
// Qt's own interface: a class of its own, since Qt's factory answers for
// every QLineEdit before any factory installed later. Tab does not select
// its text, as it does in a line edit one types over: a screen reader then
// said the number twice, "2270.5 selected" and again with the role, and
// "Text unselected" at the next key. Its edge is drawn at 3:1 against the
// window in every palette: the style's frame was 2:1 in light palettes and
// vanished under white on black.
class ReadOnlyLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ReadOnlyLineEdit(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The edge's colour for the palette it was worked out for: worked out
  // again only when the palette changes, not at every key's repaint.
  QColor edge_;
  qint64 edgePalette_ = -1;  // QPalette::cacheKey() of that palette
};

// u^2.4 for u in (0, 1], sRGB's curve, which the edge's contrast is worked
// out with, without libm's pow: the true value within an ulp. (std::pow(u,
// 2.4) is up to two ulps from it, as the double 2.4 is not 2.4.)
double PowTwoPointFour(double u);

}  // namespace tobrin
