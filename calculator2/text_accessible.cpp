#include "calculator2/text_accessible.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace tobrin {

TextAccessible::TextAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

void* TextAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast must come before the pointer loses its type: the text interface is a second base, at
  // another address than the widget interface.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QRect TextAccessible::RangeRect(int start, int end) const {
  const Shown shown = ShownRange();
  QRect rect;
  for (int i = std::max(start, shown.first); i <= std::min(end, shown.last); ++i) {
    rect |= characterRect(i);
  }
  return rect;
}

QAccessible::State TextAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.selectableText = true;
  return state;
}

QString TextAccessible::attributes(int offset, int* start, int* end) const {
  // No character differs from another: one run, over the whole text.
  const int count = characterCount();
  if (offset < 0 || offset > count) {
    *start = *end = -1;
  } else {
    *start = 0;
    *end = count;
  }
  return {};
}

QString TextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                     int* end) const {
  return Around(offset, boundary, start, end);
}

// The unit at the offset is found first, then the one holding the position before its start. By
// words in "1+2\n3", offset 4 lies in "3", which starts at 4; Around(3) is the first line's end
// and gives "2", (2, 3).
QString TextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start, int* end) const {
  Around(offset, boundary, start, end);
  // A start of -1 means Around refused the offset, 0 that its unit is the first; neither has a
  // unit before it.
  if (boundary == QAccessible::NoBoundary || *start <= 0) {
    *start = *end = -1;
    return {};
  }
  // One before the unit's start: the unit before it, across a line end too.
  return Around(*start - 1, boundary, start, end);
}

QString TextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* start, int* end) const {
  Around(offset, boundary, start, end);
  const int count = characterCount();
  if (boundary == QAccessible::NoBoundary || *end < 0 || *end >= count) {
    *start = *end = -1;
    return {};
  }
  int next = *end;
  // A word ends at its line's end: the next one starts past the line end.
  if (boundary == QAccessible::WordBoundary) {
    // In "1+2\n3" the word "2" ends at 3, where the line end stands. Asking there would give "2"
    // again, so the step goes on to 4 and finds "3".
    const Line line = LineAt(next);
    if (next == line.start + line.text.size()) ++next;
  }
  return Around(next, boundary, start, end);
}

QString TextAccessible::Around(int offset, QAccessible::TextBoundaryType boundary, int* start,
                               int* end) const {
  const int count = characterCount();
  *start = *end = -1;
  if (boundary == QAccessible::NoBoundary) {
    *start = 0;
    *end = count;
    return text(0, count);
  }
  // Both bounds are still -1 here, which the before and after queries take as no unit.
  if (offset < 0 || offset > count) return {};
  if (boundary == QAccessible::CharBoundary) {
    *start = offset;
    *end = std::min(offset + 1, count);
    return text(*start, *end);
  }
  const Line line = LineAt(offset);
  const int lineEnd = line.start + static_cast<int>(line.text.size());
  if (boundary == QAccessible::WordBoundary) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line.text);
    const int at = offset - line.start;
    int from = 0;
    int to = static_cast<int>(line.text.size());
    if (at < to) {
      finder.setPosition(at);
      // An offset inside a word goes back to its start, one on a boundary stays. In "12+3" offset
      // 1 moves to 0, and the next boundary, 2, ends the word "12".
      if (!finder.isAtBoundary()) finder.toPreviousBoundary();
      from = static_cast<int>(std::max<qsizetype>(finder.position(), 0));
      const qsizetype next = finder.toNextBoundary();
      if (next >= 0) to = static_cast<int>(next);
    } else if (to > 0) {
      // At the line's end: its last word, as the word before the caret.
      finder.toEnd();
      from = static_cast<int>(std::max<qsizetype>(finder.toPreviousBoundary(), 0));
    }
    *start = line.start + from;
    *end = line.start + to;
    return line.text.mid(from, to - from);
  }
  // A line, and the sentence or paragraph it is: with its line end.
  *start = line.start;
  *end = std::min(lineEnd + 1, count);
  // The line end counts as part of the line, but the last line has none, so count caps the end:
  // "1+2\n3" gives (0, 4) and (4, 5).
  return text(*start, *end);
}

namespace {

// A read-only line edit's text: one line, its caret and its selection.
class ReadOnlyLineEditAccessible : public TextAccessible {
 public:
  explicit ReadOnlyLineEditAccessible(QLineEdit* edit)
      : TextAccessible(edit, QAccessible::EditableText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(kind);
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index == 0 && Edit()->hasSelectedText()) {
      *start = Edit()->selectionStart();
      *end = Edit()->selectionEnd();
    }
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  void setSelection(int, int start, int end) override {
    const int count = characterCount();
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    // QLineEdit takes a length, negative when end lies before start: 5 to 2 passes -3 and leaves
    // the caret at 2.
    Edit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const QString all = Edit()->text();
    if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
    start = std::clamp(start, 0, end);
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  // Measured from the caret, which Qt places, so a text scrolled to show its
  // end is measured as shown.
  QRect characterRect(int offset) const override {
    const QString all = Edit()->text();
    if (offset < 0 || offset >= all.size()) return {};
    const QFontMetricsF metrics(Edit()->font());
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretAt = Edit()->cursorPosition();
    // With digits 8 wide and the caret centred at 50 after four of them, offset 1 lies at 50 + 8 -
    // 32 = 26.
    const qreal x = caret.center().x() + metrics.horizontalAdvance(all.left(offset)) -
                    metrics.horizontalAdvance(all.left(caretAt));
    const QRectF box(x, caret.top(), metrics.horizontalAdvance(all.at(offset)), caret.height());
    return QRect(Edit()->mapToGlobal(box.topLeft().toPoint()), box.size().toSize());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint at = Edit()->mapFromGlobal(point);
    if (!Edit()->rect().contains(at)) return -1;
    return Edit()->cursorPositionAt(at);
  }
  void scrollToSubstring(int, int end) override { Edit()->setCursorPosition(end); }

 protected:
  Line LineAt(int) const override { return {0, Edit()->text()}; }
  Shown ShownRange() const override {
    const QRect inside = Edit()->rect();
    return {Edit()->cursorPositionAt(inside.topLeft()),
            Edit()->cursorPositionAt(QPoint(inside.right(), inside.top()))};
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* ReadOnlyLineEditFactory(const QString& className, QObject* object) {
  // Qt asks for an object's class and then its base classes; null leaves other names to other
  // factories.
  if (className != QLatin1String(ReadOnlyLineEdit::staticMetaObject.className())) return nullptr;
  return new ReadOnlyLineEditAccessible(static_cast<QLineEdit*>(object));
}

}  // namespace

// u² times the fifth root of u², found by Newton's method from above, so
// that each step comes down until the last one no longer does; in long
// double, so that the double it gives is u^2.4 rounded. libm's pow cost
// its code and tables, 180 KiB of pages faulted in at the first paint, for
// a dozen calls a palette.
double PowTwoPointFour(double u) {
  const long double square = static_cast<long double>(u) * u;
  long double root = 1;
  for (;;) {
    const long double next = (4 * root + square / (root * root * root * root)) / 5;
    if (!(next < root)) return static_cast<double>(square * root);
    root = next;
  }
}

void InstallFactoryOnce(QAccessible::InterfaceFactory factory) {
  static std::vector<QAccessible::InterfaceFactory> installed;
  if (std::find(installed.begin(), installed.end(), factory) != installed.end()) return;
  installed.push_back(factory);
  QAccessible::installFactory(factory);
}

ReadOnlyLineEdit::ReadOnlyLineEdit(QWidget* parent) : QLineEdit(parent) {
  InstallFactoryOnce(ReadOnlyLineEditFactory);
  setReadOnly(true);
}

namespace {

double Luminance(const QColor& colour) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : PowTwoPointFour((v + 0.055) / 1.055);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The window's colour moved toward its text until an edge drawn in it
// stands out 3:1 (WCAG's ratio for what shows where a control is).
QColor EdgeColour(const QPalette& palette) {
  const QColor back = palette.color(QPalette::Window);
  const QColor fore = palette.color(QPalette::WindowText);
  for (int step = 1; step <= 10; ++step) {
    const float t = static_cast<float>(step) / 10;
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    const QColor mixed =
        QColor::fromRgbF(mix(back.redF(), fore.redF()), mix(back.greenF(), fore.greenF()),
                         mix(back.blueF(), fore.blueF()));
    if (Contrast(mixed, back) >= 3) return mixed;
  }
  return fore;
}

}  // namespace

void ReadOnlyLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (hasFocus()) return;  // the style's focus frame says more
  if (palette().cacheKey() != edgePalette_) {
    edge_ = EdgeColour(palette());
    edgePalette_ = palette().cacheKey();
  }
  QPainter painter(this);
  painter.setPen(edge_);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ReadOnlyLineEdit::focusInEvent(QFocusEvent* event) {
  // QLineEdit selects all on a Tab or Backtab focus, and only then.
  const bool byTab =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  QFocusEvent plain(event->type(), byTab ? Qt::OtherFocusReason : event->reason());
  QLineEdit::focusInEvent(&plain);
}

}  // namespace tobrin

// moc output compiled here rather than in a translation unit of its own,
// which would parse the Qt headers once more.
#include "moc_text_accessible.cpp"
