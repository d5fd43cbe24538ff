#pragma once

#include <QPushButton>

namespace tobrin {

// A key that shows the keyboard focus plainly. The style's own focus frame
// is a one-pixel line, and on these small overlapping keys the neighbours
// drawn later cover most of it; this key tints the part of itself that is
// seen and rings it in the highlight colour.
class KeyButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The part of the key that its later siblings, which overlap it by a few
  // pixels, leave uncovered.
  QRect SeenPart() const;
};

}  // namespace tobrin
