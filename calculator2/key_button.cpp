/*
 * Paints a push button in three layers, bevel, focus mark, then caption, so the tint lies under
 * the text. The mark's rectangle is computed from the siblings' current geometry at each focused
 * paint, so nothing goes stale when keys move.
 */
#include "calculator2/key_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace tobrin {

void KeyButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  // As the style decides: after a key moved the focus, not after a click.
  if (option.state & QStyle::State_HasFocus && option.state & QStyle::State_KeyboardFocusChange) {
    const QRect seen = SeenPart();
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlpha(64);
    painter.fillRect(seen.adjusted(1, 1, -1, -1), tint);
    painter.setPen(palette().color(QPalette::Highlight));
    // One pixel short, as a one-pixel outline reaches past the rectangle's width and height.
    painter.drawRect(seen.adjusted(0, 0, -1, -1));
  }
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

QRect KeyButton::SeenPart() const {
  const QRect own = geometry();
  QRect seen = rect();
  const QObjectList siblings = parentWidget()->children();
  // Later children are stacked above this one; earlier ones cannot cover it.
  for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size(); ++i) {
    const auto* later = qobject_cast<const QWidget*>(siblings[i]);
    if (!later || !later->isVisible() || !later->geometry().intersects(own)) continue;
    const QRect over = later->geometry().translated(-own.topLeft());
    // A neighbour trims a side only if it spans the centre line: on a 19-pixel key, one starting
    // at x 16 leaves 0 to 15.
    if (over.top() <= seen.center().y() && seen.center().y() <= over.bottom()) {
      if (over.left() > 0) seen.setRight(std::min(seen.right(), over.left() - 1));
      if (over.right() < own.width() - 1) seen.setLeft(std::max(seen.left(), over.right() + 1));
    }
    if (over.left() <= seen.center().x() && seen.center().x() <= over.right()) {
      if (over.top() > 0) seen.setBottom(std::min(seen.bottom(), over.top() - 1));
      if (over.bottom() < own.height() - 1) seen.setTop(std::max(seen.top(), over.bottom() + 1));
    }
  }
  return seen;
}

}  // namespace tobrin
