#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/tape.h"

class QMenu;
class QTextLayout;

namespace tobrin {

// The tape: a read-only view of every evaluation, at the cost of its text
// however long it grows. Lines live in a Tape; only the lines on screen are
// laid out, each when it is painted. A line wraps where it meets the edge,
// its further rows indented by two digits so that none reads as a line of
// its own. The view scrolls by rows (the wheel, the Page keys, Home and End
// with Ctrl) and has no scroll bar, as the small window has no room for one.
//
// Text is selected as in a read-only editor: dragging, Shift+click, a
// double-click on a number, and the keyboard (Shift with the arrows, Home,
// End and the Page keys; Ctrl+A). Positions are offsets into Tape's text.
class TapeView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TapeView(QWidget* parent = nullptr);

  // A new line gives back the lines the last Clear kept.
  void AppendLine(std::string_view line);
  // Empties the view, keeping the lines until the next AppendLine or Clear
  // so that Restore can bring them back ("c" undone).
  void Clear();
  void Restore();
  // Brings the last row into view at the bottom.
  void ScrollToEnd();
  // The same once control returns to the event loop; requests made before
  // then are one scroll.
  void ScrollToEndLater();

  const Tape& tape() const { return tape_; }
  const Tape& cleared() const { return cleared_; }
  // The whole text as Qt's, for the tests; a screen reader reads Tape's text
  // by ranges (tape_accessible), which cost what they return.
  QString toPlainText() const;

  std::uint64_t SelectionStart() const { return std::min(anchor_, position_); }
  std::uint64_t SelectionEnd() const { return std::max(anchor_, position_); }
  std::uint64_t CursorPosition() const { return position_; }
  void SetSelection(std::uint64_t anchor, std::uint64_t position);
  void SelectAll() { SetSelection(0, tape_.Size()); }
  QString SelectedText() const;
  // What Ctrl+C copies: the selection, and the line end of its last line
  // when that line is selected whole, so that pasted lines stay lines.
  QString CopiedText() const;

 signals:
  // The context menu is about to open; the window adds its own entries.
  void contextMenuOpening(QMenu* menu);

 public:
  // Lays line `index` out as it is painted: rows positioned in the layout's
  // own coordinates, the first at x 0, the others at the indent. A number
  // wider than a row is cut, but never so that its exponent starts a row.
  void LayoutLine(std::size_t index, QTextLayout& layout) const;
  // Whether a row of `layout` (laid out from `text`) goes on with a number
  // cut at the row before: such a row begins with a continuation mark in
  // its indent, so that it reads as no term of its own.
  static bool ContinuesANumber(const QString& text, const QTextLayout& layout, int row);
  // The viewport point over the character at `position`, if it is on
  // screen; a null point if not. Lays out the rows on screen at most.
  QPoint PointAt(std::uint64_t position) const;
  // The position under a viewport point; a point above or below the view
  // is taken to its first or last row. Lays out the rows on screen at most.
  std::uint64_t PositionAt(const QPoint& point) const;
  // Scrolls as little as brings `position` into view.
  void EnsureVisible(std::uint64_t position);
  // The first line and row on screen.
  std::size_t TopLine() const { return topLine_; }
  int TopRow() const { return topRow_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A row of the tape: line and row within it, ordered as on screen.
  struct Row {
    std::size_t line;
    int row;
    bool operator<(const Row& other) const {
      return line != other.line ? line < other.line : row < other.row;
    }
  };

  int RowCount(std::size_t line) const;
  qreal RowHeight() const;
  int VisibleRows() const;
  Row LastRow() const;
  Row RowOf(std::uint64_t position) const;
  // The top row that puts `row` at the bottom of the view (or the first row
  // when everything above it fits).
  Row TopFor(Row bottom) const;
  void ScrollRows(int rows);
  // The view and the caret at the start, for a tape just replaced.
  void ShowFromStart();
  void MoveCursor(std::uint64_t position, bool extend);
  // Where Ctrl+Right and Ctrl+Left go from `position`: the start of the
  // next or the previous term of its line ("12", "+", "-0.5", "="), across
  // line ends, as the text interface counts words.
  std::uint64_t NextTerm(std::uint64_t position) const;
  std::uint64_t PreviousTerm(std::uint64_t position) const;
  qreal Indent() const;
  qreal TextWidth() const;

  Tape tape_;
  Tape cleared_;  // what the last Clear took, until the next line or Clear
  std::size_t topLine_ = 0;
  int topRow_ = 0;
  std::uint64_t anchor_ = 0;
  std::uint64_t position_ = 0;
  // The column Up and Down keep, as editors do.
  std::uint64_t column_ = 0;
  // The user has put the caret somewhere since the tape was last replaced;
  // until then, Tab onto the tape lands on its newest line.
  bool caretPlaced_ = false;
  bool scrollPending_ = false;
};

}  // namespace tobrin
