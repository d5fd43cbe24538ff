#include "calculator2/tape_view.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "calculator2/latin1.h"
#include "calculator2/tape_accessible.h"
#include "core/number_text.h"
#include "core/tape_line.h"

namespace tobrin {

namespace {

// Room around the text inside the frame, as an editor's document keeps.
constexpr int kMargin = 4;
// Continuation rows of a wrapped line start this many digits in.
constexpr int kHangingIndentDigits = 2;

// Text events carry the text itself: past this size (about 50,000 lines)
// a clear or its undo is announced without it, as a new caret position.
constexpr std::uint64_t kLongestAnnouncedText = 1 << 20;

}  // namespace

TapeView::TapeView(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallTapeAccessible();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

void TapeView::AppendLine(std::string_view line) {
  if (cleared_.LineCount() > 0) cleared_.Clear();
  const bool first = tape_.LineCount() == 0;
  const std::uint64_t at = tape_.Size();
  tape_.Append(line);
  viewport()->update();
  // A screen reader hears the new line as it comes.
  if (QAccessible::isActive()) {
    QAccessibleTextInsertEvent event(this, AccessibleOffset(at),
                                     (first ? QString() : QStringLiteral("\n")) + Latin1(line));
    QAccessible::updateAccessibility(&event);
  }
  TellTapePlace(*this);
}

void TapeView::Clear() {
  // A move: setting a long tape aside costs no more than a key.
  cleared_ = std::move(tape_);
  tape_.Clear();
  ShowFromStart();
  if (QAccessible::isActive() && cleared_.Size() > 0) {
    if (cleared_.Size() <= kLongestAnnouncedText) {
      QAccessibleTextRemoveEvent event(this, 0, Latin1(cleared_.Text()));
      QAccessible::updateAccessibility(&event);
    } else {
      QAccessibleTextCursorEvent event(this, 0);
      QAccessible::updateAccessibility(&event);
    }
  }
  TellTapePlace(*this);
}

void TapeView::Restore() {
  tape_ = std::move(cleared_);
  cleared_.Clear();
  ShowFromStart();
  if (QAccessible::isActive() && tape_.Size() > 0 && tape_.Size() <= kLongestAnnouncedText) {
    QAccessibleTextInsertEvent event(this, 0, Latin1(tape_.Text()));
    QAccessible::updateAccessibility(&event);
  }
  TellTapePlace(*this);
}

void TapeView::ShowFromStart() {
  topLine_ = 0;
  topRow_ = 0;
  anchor_ = position_ = column_ = 0;
  caretPlaced_ = false;
  viewport()->update();
}

QString TapeView::toPlainText() const { return Latin1(tape_.Text()); }

qreal TapeView::Indent() const {
  return kHangingIndentDigits * QFontMetricsF(font()).horizontalAdvance('0');
}

qreal TapeView::TextWidth() const { return std::max<qreal>(viewport()->width() - 2 * kMargin, 1); }

qreal TapeView::RowHeight() const { return QFontMetricsF(font()).height(); }

int TapeView::VisibleRows() const {
  return std::max(1, static_cast<int>((viewport()->height() - 2 * kMargin) / RowHeight()));
}

namespace {

// Whether a row may end before character i of a line: before its operation
// or its "=", where one term ends and the next begins, never inside a
// number (a sign, an exponent's "E-").
bool BreaksBefore(const TapeLine& terms, qsizetype i) {
  const auto at = static_cast<std::size_t>(i);
  return terms.Valid() && (at == terms.OperationAt() || at == terms.EqualsAt());
}

// Where a cut before text[i] would leave a number's exponent to start the
// next row ("E-4931", or "4931" after "E-"): the position of its "E", else
// -1.
qsizetype ExponentAround(const QString& text, qsizetype i) {
  for (qsizetype k = std::min(i, text.size() - 1); k > 0; --k) {
    const QChar c = text[k];
    if (c == u'E') return k;
    if (c.isDigit() || ((c == u'-' || c == u'+') && text[k - 1] == u'E')) continue;
    break;
  }
  return -1;
}

// The mark a row that goes on with a cut number begins with.
const QString kContinuation = QStringLiteral("\u2026");  // "…"

}  // namespace

bool TapeView::ContinuesANumber(const QString& text, const QTextLayout& layout, int row) {
  if (row <= 0 || row >= layout.lineCount()) return false;
  const int start = layout.lineAt(row).textStart();
  const QByteArray latin = text.toLatin1();
  const TapeLine terms =
      SplitTapeLine(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
  return start > 0 && !BreaksBefore(terms, start);
}

void TapeView::LayoutLine(std::size_t index, QTextLayout& layout) const {
  const std::string_view source = tape_.Line(index);
  const TapeLine terms = SplitTapeLine(source);
  const QString text = Latin1(source);
  layout.setText(text);
  layout.setFont(font());
  QTextOption option;
  // Rows break between terms, before an operator or "=", so that no row
  // reads as an equation of its own ("=212.41" under "249.9*0.85"); inside
  // a number only when it alone is wider than a row. Qt's word wrapping
  // would break after "/" and inside "0.142857142857143" at its point.
  option.setWrapMode(QTextOption::WrapAnywhere);
  layout.setTextOption(option);
  const qreal width = TextWidth();
  const qreal indent = std::min(Indent(), width / 2);
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    const bool first = row.lineNumber() == 0;
    const qreal rowWidth = first ? width : width - indent;
    row.setLineWidth(rowWidth);
    const int start = row.textStart();
    if (start + row.textLength() < text.size()) {
      int end = start + row.textLength();
      while (end > start && !BreaksBefore(terms, end)) --end;
      if (end == start) {
        // The number alone is wider than the row: cut it, but before the
        // digit its exponent follows, so that "E-4931" starts no row.
        end = start + row.textLength();
        const qsizetype exponent = ExponentAround(text, end);
        if (exponent - 1 > start) end = static_cast<int>(exponent - 1);
      }
      row.setNumColumns(end - start, rowWidth);
    }
    row.setPosition(QPointF(first ? 0 : indent, y));
    y += RowHeight();
  }
  layout.endLayout();
}

int TapeView::RowCount(std::size_t line) const {
  QTextLayout layout;
  LayoutLine(line, layout);
  return std::max(1, layout.lineCount());
}

TapeView::Row TapeView::LastRow() const {
  if (tape_.LineCount() == 0) return {0, 0};
  const std::size_t last = tape_.LineCount() - 1;
  return {last, RowCount(last) - 1};
}

TapeView::Row TapeView::RowOf(std::uint64_t position) const {
  if (tape_.LineCount() == 0) return {0, 0};
  const std::size_t line = tape_.LineAt(position);
  QTextLayout layout;
  LayoutLine(line, layout);
  const QTextLine row =
      layout.lineForTextPosition(static_cast<int>(position - tape_.LineStart(line)));
  return {line, row.isValid() ? row.lineNumber() : std::max(0, layout.lineCount() - 1)};
}

TapeView::Row TapeView::TopFor(Row bottom) const {
  Row top = bottom;
  for (int rows = VisibleRows() - 1; rows > 0; --rows) {
    if (top.row > 0) {
      --top.row;
    } else if (top.line > 0) {
      --top.line;
      top.row = RowCount(top.line) - 1;
    } else {
      break;
    }
  }
  return top;
}

void TapeView::ScrollToEnd() {
  const Row top = TopFor(LastRow());
  topLine_ = top.line;
  topRow_ = top.row;
  viewport()->update();
}

void TapeView::ScrollToEndLater() {
  if (scrollPending_) return;
  scrollPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scrollPending_ = false;
        ScrollToEnd();
      },
      Qt::QueuedConnection);
}

void TapeView::ScrollRows(int rows) {
  if (tape_.LineCount() == 0) return;
  const Row highest = TopFor(LastRow());
  Row top{topLine_, topRow_};
  for (; rows > 0 && top < highest; --rows) {
    if (top.row + 1 < RowCount(top.line)) {
      ++top.row;
    } else {
      ++top.line;
      top.row = 0;
    }
  }
  for (; rows < 0 && (top.line > 0 || top.row > 0); ++rows) {
    if (top.row > 0) {
      --top.row;
    } else {
      --top.line;
      top.row = RowCount(top.line) - 1;
    }
  }
  topLine_ = top.line;
  topRow_ = top.row;
  viewport()->update();
}

void TapeView::EnsureVisible(std::uint64_t position) {
  const Row row = RowOf(position);
  const Row top{topLine_, topRow_};
  if (row < top) {
    topLine_ = row.line;
    topRow_ = row.row;
  } else if (const Row lowest = TopFor(row); top < lowest) {
    topLine_ = lowest.line;
    topRow_ = lowest.row;
  }
  viewport()->update();
}

void TapeView::SetSelection(std::uint64_t anchor, std::uint64_t position) {
  const std::uint64_t oldStart = SelectionStart();
  const std::uint64_t oldEnd = SelectionEnd();
  const std::uint64_t oldPosition = position_;
  anchor_ = std::min(anchor, tape_.Size());
  position_ = std::min(position, tape_.Size());
  viewport()->update();
  if (!QAccessible::isActive()) return;
  // A screen reader follows the caret, and reads what becomes selected.
  if (SelectionStart() != oldStart || SelectionEnd() != oldEnd) {
    QAccessibleTextSelectionEvent event(this, AccessibleOffset(SelectionStart()),
                                        AccessibleOffset(SelectionEnd()));
    event.setCursorPosition(AccessibleOffset(position_));
    QAccessible::updateAccessibility(&event);
  }
  if (position_ != oldPosition) {
    QAccessibleTextCursorEvent event(this, AccessibleOffset(position_));
    QAccessible::updateAccessibility(&event);
  }
  TellTapePlace(*this);
}

void TapeView::MoveCursor(std::uint64_t position, bool extend) {
  SetSelection(extend ? anchor_ : position, position);
  EnsureVisible(position_);
  caretPlaced_ = true;
}

namespace {
// The starts of a line's terms: each number whole, with its sign and
// exponent, and the operation and "=" alone.
std::vector<std::size_t> TermStarts(std::string_view line) {
  const TapeLine terms = SplitTapeLine(line);
  if (!terms.Valid()) return {0};
  return {0, terms.OperationAt(), terms.RightAt(), terms.EqualsAt(), terms.ResultAt()};
}
}  // namespace

std::uint64_t TapeView::NextTerm(std::uint64_t position) const {
  if (tape_.LineCount() == 0) return 0;
  const std::size_t line = tape_.LineAt(position);
  const std::uint64_t start = tape_.LineStart(line);
  const std::string_view text = tape_.Line(line);
  for (const std::size_t term : TermStarts(text)) {
    if (start + term > position) return start + term;
  }
  // Past the last term: the line's end, then the next line's first term.
  const std::uint64_t end = start + text.size();
  if (position < end) return end;
  return line + 1 < tape_.LineCount() ? tape_.LineStart(line + 1) : tape_.Size();
}

std::uint64_t TapeView::PreviousTerm(std::uint64_t position) const {
  if (tape_.LineCount() == 0 || position == 0) return 0;
  std::size_t line = tape_.LineAt(position);
  std::uint64_t start = tape_.LineStart(line);
  if (position == start) {
    --line;
    start = tape_.LineStart(line);
  }
  const std::vector<std::size_t> terms = TermStarts(tape_.Line(line));
  for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
    if (start + *term < position) return start + *term;
  }
  return start;
}

QString TapeView::SelectedText() const {
  // Written straight into the string's own buffer: no second copy of what
  // may be millions of lines.
  QString text(static_cast<qsizetype>(SelectionEnd() - SelectionStart()), Qt::Uninitialized);
  QChar* out = text.data();
  tape_.Visit(SelectionStart(), SelectionEnd(), [&](std::string_view piece) {
    for (const char c : piece) *out++ = QLatin1Char(c);
  });
  return text;
}

QString TapeView::CopiedText() const {
  QString text = SelectedText();
  if (text.isEmpty() || text.endsWith('\n')) return text;
  const std::size_t last = tape_.LineAt(SelectionEnd());
  const std::uint64_t start = tape_.LineStart(last);
  if (SelectionEnd() == start + tape_.Line(last).size() && SelectionStart() <= start) {
    text += '\n';
  }
  return text;
}

std::uint64_t TapeView::PositionAt(const QPoint& point) const {
  if (tape_.LineCount() == 0) return 0;
  // Only the rows on screen are laid out: a point above or below the view
  // goes to its first or last row, however long the tape.
  qreal y = kMargin - topRow_ * RowHeight();
  for (std::size_t line = topLine_;; ++line) {
    QTextLayout layout;
    LayoutLine(line, layout);
    const qreal height = layout.lineCount() * RowHeight();
    const bool lastShown = line + 1 == tape_.LineCount() || y + height >= viewport()->height();
    if (point.y() < y + height || lastShown) {
      const int firstRow = line == topLine_ ? topRow_ : 0;
      const int rowIndex = std::clamp(static_cast<int>(std::floor((point.y() - y) / RowHeight())),
                                      firstRow, layout.lineCount() - 1);
      const QTextLine row = layout.lineAt(rowIndex);
      int column = row.xToCursor(point.x() - kMargin);
      // A click past a wrapped row's end stays on that row.
      if (rowIndex + 1 < layout.lineCount()) {
        column = std::min(column, row.textStart() + row.textLength() - 1);
      }
      return tape_.LineStart(line) + static_cast<std::uint64_t>(std::max(column, 0));
    }
    y += height;
  }
}

QPoint TapeView::PointAt(std::uint64_t position) const {
  if (tape_.LineCount() == 0) return {};
  const std::size_t target = tape_.LineAt(position);
  if (target < topLine_) return {};
  // Down from the top of the view, and no further than its bottom.
  qreal y = kMargin - topRow_ * RowHeight();
  for (std::size_t line = topLine_; line <= target && y < viewport()->height(); ++line) {
    QTextLayout layout;
    LayoutLine(line, layout);
    if (line == target) {
      const int column = static_cast<int>(position - tape_.LineStart(line));
      const QTextLine found = layout.lineForTextPosition(column);
      const QTextLine row = found.isValid() ? found : layout.lineAt(layout.lineCount() - 1);
      const qreal middle = y + (row.lineNumber() + 0.5) * RowHeight();
      if (middle < 0 || middle > viewport()->height()) return {};
      const qreal x = row.cursorToX(column) + kMargin;
      return QPointF(x + 2, middle).toPoint();
    }
    y += layout.lineCount() * RowHeight();
  }
  return {};
}

void TapeView::paintEvent(QPaintEvent*) {
  // What every move of the view and the caret keeps: the top row is a row
  // of the tape, and the caret and anchor lie within its text.
  Q_ASSERT(tape_.LineCount() == 0 ? topLine_ == 0 && topRow_ == 0
                                  : topLine_ < tape_.LineCount() && topRow_ < RowCount(topLine_));
  Q_ASSERT(anchor_ <= tape_.Size() && position_ <= tape_.Size());
  QPainter painter(viewport());
  const QPalette& colours = palette();
  const std::uint64_t selectionStart = SelectionStart();
  const std::uint64_t selectionEnd = SelectionEnd();
  const bool showCursor = hasFocus();
  qreal y = kMargin - topRow_ * RowHeight();
  for (std::size_t line = topLine_; line < tape_.LineCount() && y < viewport()->height(); ++line) {
    QTextLayout layout;
    LayoutLine(line, layout);
    const std::uint64_t start = tape_.LineStart(line);
    const std::uint64_t end = start + tape_.Line(line).size();
    QList<QTextLayout::FormatRange> selections;
    if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd > start) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(std::max(selectionStart, start) - start);
      range.length = static_cast<int>(std::min(selectionEnd, end) - start) - range.start;
      range.format.setBackground(colours.brush(QPalette::Highlight));
      range.format.setForeground(colours.brush(QPalette::HighlightedText));
      selections << range;
    }
    painter.setPen(colours.color(QPalette::Text));
    layout.draw(&painter, QPointF(kMargin, y), selections);
    const QString text = layout.text();
    for (int row = 1; row < layout.lineCount(); ++row) {
      if (!ContinuesANumber(text, layout, row)) continue;
      const QTextLine shown = layout.lineAt(row);
      const qreal width = QFontMetricsF(font()).horizontalAdvance(kContinuation);
      painter.drawText(QPointF(kMargin + shown.x() - width, y + shown.y() + shown.ascent()),
                       kContinuation);
    }
    if (showCursor && position_ >= start && position_ <= end) {
      layout.drawCursor(&painter, QPointF(kMargin, y), static_cast<int>(position_ - start));
    }
    y += layout.lineCount() * RowHeight();
  }
  // The focus shows as plainly as on the keys: the caret alone is a pixel
  // wide, lost on a projector.
  if (hasFocus()) {
    painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
  }
}

void TapeView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Another width wraps the lines differently; keep the top line, and its
  // row where there still is one.
  if (tape_.LineCount() > 0) topRow_ = std::min(topRow_, RowCount(topLine_) - 1);
}

void TapeView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange && tape_.LineCount() > 0) {
    topRow_ = std::min(topRow_, RowCount(topLine_) - 1);
  }
}

void TapeView::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return event->ignore();
  ScrollRows(-notches * QApplication::wheelScrollLines());
  event->accept();
}

void TapeView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool whole = event->modifiers() & Qt::ControlModifier;
  const std::size_t line = tape_.LineAt(position_);
  const std::uint64_t lineStart = tape_.LineStart(line);
  const std::uint64_t lineEnd = lineStart + (tape_.LineCount() ? tape_.Line(line).size() : 0);
  // Up and Down (and the Page keys) keep the column where the move began.
  auto toLine = [&](std::size_t target) {
    const std::uint64_t start = tape_.LineStart(target);
    return start + std::min<std::uint64_t>(column_, tape_.Line(target).size());
  };
  const std::size_t page = static_cast<std::size_t>(std::max(1, VisibleRows() - 1));
  const std::size_t lastLine = tape_.LineCount() ? tape_.LineCount() - 1 : 0;
  std::uint64_t target = position_;
  bool vertical = false;
  switch (event->key()) {
    // With Ctrl, by term: a listener hears "12", not "1" and "2".
    case Qt::Key_Left:
      target = whole ? PreviousTerm(position_) : position_ > 0 ? position_ - 1 : 0;
      break;
    case Qt::Key_Right: target = whole ? NextTerm(position_) : position_ + 1; break;
    case Qt::Key_Home: target = whole ? 0 : lineStart; break;
    // Ctrl+End goes to the newest line, which a screen reader then reads;
    // the end of the text after it is an empty place that it reads "blank".
    case Qt::Key_End: target = whole ? tape_.LineStart(lastLine) : lineEnd; break;
    case Qt::Key_Up:
      if (tape_.LineCount() == 0) return;
      target = line > 0 ? toLine(line - 1) : 0;
      vertical = true;
      break;
    case Qt::Key_Down:
      if (tape_.LineCount() == 0) return;
      target = line < lastLine ? toLine(line + 1) : tape_.Size();
      vertical = true;
      break;
    // The Page keys turn the view a page, less a row, and take the cursor
    // as many lines.
    case Qt::Key_PageUp:
      if (tape_.LineCount() == 0) return;
      ScrollRows(-static_cast<int>(page));
      target = line > page ? toLine(line - page) : 0;
      vertical = true;
      break;
    case Qt::Key_PageDown:
      if (tape_.LineCount() == 0) return;
      ScrollRows(static_cast<int>(page));
      target = line + page < lastLine ? toLine(line + page) : tape_.Size();
      vertical = true;
      break;
    default:
      // Everything else goes on: the tape is read-only.
      event->ignore();
      return;
  }
  if (!vertical) column_ = std::min(target, tape_.Size()) - tape_.LineStart(tape_.LineAt(target));
  MoveCursor(target, extend);
}

void TapeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  const std::uint64_t at = PositionAt(event->position().toPoint());
  SetSelection(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
  column_ = at - tape_.LineStart(tape_.LineAt(at));
  caretPlaced_ = true;
}

void TapeView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  // Dragging past the top or the bottom scrolls, a row for each move.
  if (point.y() < 0) ScrollRows(-1);
  if (point.y() > viewport()->height()) ScrollRows(1);
  SetSelection(anchor_, PositionAt(point));
}

void TapeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || tape_.LineCount() == 0) return;
  // The whole number under the pointer, not a word that ends at its point.
  const std::uint64_t at = PositionAt(event->position().toPoint());
  const std::size_t line = tape_.LineAt(at);
  const std::uint64_t start = tape_.LineStart(line);
  const TextSpan span = NumberAt(tape_.Line(line), static_cast<std::size_t>(at - start));
  if (span.length == 0) return;
  SetSelection(start + span.start, start + span.start + span.length);
}

void TapeView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu;
  QAction* copy = menu.addAction(tr("&Copy"), this,
                                 [this] { QGuiApplication::clipboard()->setText(CopiedText()); });
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(SelectionStart() < SelectionEnd());
  QAction* all = menu.addAction(tr("Select All"), this, [this] { SelectAll(); });
  all->setShortcut(QKeySequence::SelectAll);
  emit contextMenuOpening(&menu);
  menu.exec(event->globalPos());
}

void TapeView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Before Qt tells the focus, so that the label read then is today's.
  TellTapePlace(*this);
  // The first visit by the keyboard lands on the newest line, the one a
  // user comes for, not on the oldest.
  const bool byKeyboard =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (byKeyboard && !caretPlaced_ && tape_.LineCount() > 0) {
    MoveCursor(tape_.LineStart(tape_.LineCount() - 1), false);
  }
  viewport()->update();
}

void TapeView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace tobrin

// moc output compiled here rather than in a translation unit of its own,
// which would parse the Qt headers once more.
#include "moc_tape_view.cpp"
