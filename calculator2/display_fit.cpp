#include "calculator2/display_fit.h"

namespace tobrin {

int DisplayFontPixels(std::size_t length, int room, int largest, int smallest,
                      const std::function<int(int pixels)>& widthAt) {
  if (length >= kNeverFits) return smallest;
  for (int pixels = largest; pixels > smallest; --pixels) {
    if (widthAt(pixels) <= room) return pixels;
  }
  return smallest;
}

}  // namespace tobrin
