/*
 * Picks a font size by measuring the text from the largest size downward, one pixel at a time.
 */
#include "calculator2/display_fit.h"

#include <QtGlobal>

namespace tobrin {

int DisplayFontPixels(std::size_t length, int room, int largest, int smallest,
                      const std::function<int(int pixels)>& widthAt) {
  Q_ASSERT(smallest > 0 && smallest <= largest);
  if (length >= kNeverFits) return smallest;
  // Stops above smallest, which is returned unmeasured.
  for (int pixels = largest; pixels > smallest; --pixels) {
    if (widthAt(pixels) <= room) return pixels;
  }
  return smallest;
}

}  // namespace tobrin
