/*
 * Answers a screen reader's questions about a TapeView by asking the view and its tape afresh on
 * each call. A factory builds one TapeAccessible per view; that object registers a second
 * interface, a label belonging to no widget, and the two are joined by Label and Labelled
 * relations. The view calls TellTapePlace when its caret, text or focus changes, and a name change
 * goes out only if the label's wording differs from what was last told. Tape offsets are 64-bit
 * and Qt's are int, so offsets handed out are capped.
 */
#include "calculator2/tape_accessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <limits>

#include "calculator2/latin1.h"
#include "calculator2/tape_view.h"
#include "calculator2/text_accessible.h"

namespace tobrin {

// Compared in 64 bits before the cast: 3,000,000,000 gives 2,147,483,647, where a bare cast would
// give a negative offset.
int AccessibleOffset(std::uint64_t offset) {
  return static_cast<int>(std::min<std::uint64_t>(offset, INT_MAX));
}

namespace {

// "Tape, line 80 of 80": the caret's line, from 1, and the count.
QString PlaceText(const TapeView& view) {
  const Tape& tape = view.tape();
  // Must come before the subtraction below: LineCount() is unsigned, and 0 - 1 would wrap.
  if (tape.LineCount() == 0) return view.accessibleName();
  const std::size_t line = std::min(tape.LineAt(view.CursorPosition()), tape.LineCount() - 1);
  return QCoreApplication::translate("tobrin::TapeView", "%1, line %2 of %3")
      .arg(view.accessibleName())
      .arg(line + 1)
      .arg(tape.LineCount());
}

// The tape's label: a name and nothing else. It is no widget's, and has no
// rectangle: nothing on screen is it.
class TapePlaceLabel : public QAccessibleInterface {
 public:
  explicit TapePlaceLabel(TapeView* view) : view_(view) {}

  bool isValid() const override { return !view_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    if (!view_ || !(match & QAccessible::Labelled)) return {};
    return {{QAccessible::queryAccessibleInterface(view_), QAccessible::Labelled}};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    // Hangs from the view's top-level window, not from the view, which names it only through its
    // relation.
    return view_ ? QAccessible::queryAccessibleInterface(view_->window()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    // Built on each call, so a reader that asks gets the caret's present place even if no event
    // was sent.
    return kind == QAccessible::Name && view_ ? PlaceText(*view_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    return state;
  }

 private:
  // Turns null when the view is destroyed; the methods above then give empty answers.
  QPointer<TapeView> view_;
};

// What a screen reader reads of the tape, with the offsets of Tape's text.
// Geometry is asked of the rows on screen only: an offset off screen has no
// rectangle, and a point off the view no offset.
class TapeAccessible : public TextAccessible {
 public:
  // Registering hands the label to Qt's accessibility cache, which is why its Id is kept and not a
  // pointer, and why the destructor deletes it through QAccessible.
  explicit TapeAccessible(TapeView* view)
      : TextAccessible(view, QAccessible::EditableText),
        label_(QAccessible::registerAccessibleInterface(new TapePlaceLabel(view))) {}
  ~TapeAccessible() override { QAccessible::deleteAccessibleInterface(label_); }
  // A copy would hold the same Id and delete the label twice.
  TapeAccessible(const TapeAccessible&) = delete;
  TapeAccessible& operator=(const TapeAccessible&) = delete;

  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto relations = TextAccessible::relations(match);
    // An empty tape has no line to report, so it goes by its own name, without the label.
    if ((match & QAccessible::Label) && Tape().LineCount() > 0) {
      relations.append({QAccessible::accessibleInterface(label_), QAccessible::Label});
    }
    return relations;
  }

  void TellPlace() {
    const QString place = PlaceText(*View());
    if (place == told_) return;
    // Stored before the event is sent, so a call arriving while it is handled finds nothing new to
    // tell.
    told_ = place;
    QAccessibleEvent event(QAccessible::accessibleInterface(label_), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }

  QAccessible::State state() const override {
    QAccessible::State state = TextAccessible::state();
    state.multiLine = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    // The value of a text control is its text; the name is set on the view.
    if (kind == QAccessible::Value) return {};
    // Goes straight to QAccessibleWidget, past TextAccessible's own version.
    return QAccessibleWidget::text(kind);
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // There is at most one selection, index 0; another index, or no selection, leaves 0 and 0.
    if (index == 0 && selectionCount() == 1) {
      *start = Clamp(View()->SelectionStart());
      *end = Clamp(View()->SelectionEnd());
    }
  }
  int selectionCount() const override {
    return View()->SelectionStart() < View()->SelectionEnd() ? 1 : 0;
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Collapses the selection onto the caret, which stays where it is.
  void removeSelection(int) override {
    View()->SetSelection(View()->CursorPosition(), View()->CursorPosition());
  }
  // `start` becomes the anchor and `end` the caret. Negatives are raised to 0 first: cast as they
  // are, they would wrap to huge values, which SetSelection would cap to the tape's end. Offsets
  // too large are left to that cap.
  void setSelection(int, int start, int end) override {
    View()->SetSelection(static_cast<std::uint64_t>(std::max(start, 0)),
                         static_cast<std::uint64_t>(std::max(end, 0)));
  }
  int cursorPosition() const override { return Clamp(View()->CursorPosition()); }
  void setCursorPosition(int position) override {
    const auto at = static_cast<std::uint64_t>(std::max(position, 0));
    View()->SetSelection(at, at);
  }
  QString text(int start, int end) const override {
    // A negative end means up to the end of the text.
    if (end < 0) end = characterCount();
    return Latin1(Tape().Text(static_cast<std::uint64_t>(std::max(start, 0)),
                              static_cast<std::uint64_t>(std::max(end, 0))));
  }
  int characterCount() const override { return Clamp(Tape().Size()); }
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    const QPoint at = View()->PointAt(static_cast<std::uint64_t>(offset));
    // PointAt's answer for an offset off screen. A point it does find lies right of the margin, so
    // it is never null.
    if (at.isNull()) return {};
    const int height = View()->fontMetrics().height();
    // PointAt gives the middle of the row, 2 pixels right of the character's edge; this takes both
    // back. With a row top at 4 and a height of 16, the middle is 12 and the corner 12 - 8 = 4.
    const QPoint corner = View()->viewport()->mapToGlobal(at - QPoint(2, height / 2));
    return {corner, QSize(View()->fontMetrics().averageCharWidth(), height)};
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint at = View()->viewport()->mapFromGlobal(point);
    // Needed because PositionAt moves a point outside the view to the nearest row shown.
    if (!View()->viewport()->rect().contains(at)) return -1;
    return Clamp(View()->PositionAt(at));
  }
  void scrollToSubstring(int start, int) override {
    View()->EnsureVisible(static_cast<std::uint64_t>(std::max(start, 0)));
  }

 protected:
  // A line here is a whole line of the tape, however many rows it wraps to.
  Line LineAt(int offset) const override {
    const std::size_t index = Tape().LineAt(static_cast<std::uint64_t>(offset));
    if (Tape().LineCount() == 0) return {};
    return {Clamp(Tape().LineStart(index)), Latin1(Tape().Line(index))};
  }
  Shown ShownRange() const override {
    if (Tape().LineCount() == 0) return {};
    const QRect rows = View()->viewport()->rect();
    // To the end of the line that holds the last position on screen.
    const Line last = LineAt(Clamp(View()->PositionAt(rows.bottomRight())));
    // Added in 64 bits, then capped: a last line of 20 characters starting at 2,147,483,640 would
    // overflow an int.
    return {Clamp(View()->PositionAt(rows.topLeft())),
            static_cast<int>(std::min<qint64>(qint64{last.start} + last.text.size(),
                                              std::numeric_limits<int>::max()))};
  }

 private:
  // The cast holds because the factory makes this object for a TapeView only.
  TapeView* View() const { return static_cast<TapeView*>(widget()); }
  const tobrin::Tape& Tape() const { return View()->tape(); }
  static int Clamp(std::uint64_t offset) { return AccessibleOffset(offset); }

  const QAccessible::Id label_;
  QString told_;  // the label's text as a screen reader was last told it
};

// Qt tries an object's class name, then those of its base classes, so a subclass of TapeView is
// matched too. nullptr leaves the object to other factories.
QAccessibleInterface* TapeAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TapeView::staticMetaObject.className()) &&
      object->isWidgetType()) {
    return new TapeAccessible(static_cast<TapeView*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallTapeAccessible() { InstallFactoryOnce(TapeAccessibleFactory); }

void TellTapePlace(TapeView& view) {
  if (!QAccessible::isActive() || !view.hasFocus()) return;
  // Null when there is no interface or it is of another class; nothing is told then.
  if (auto* tape = dynamic_cast<TapeAccessible*>(QAccessible::queryAccessibleInterface(&view))) {
    tape->TellPlace();
  }
}

}  // namespace tobrin
