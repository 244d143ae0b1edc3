/*
 * Clips the rectangle to the bitmap, then sets each remaining row's span with std::fill; a
 * rectangle that misses the bitmap comes back empty and writes nothing, e.g. {-5, 2, 10, 8} on 8 x
 * 6 fills {0, 2, 8, 6}.
 */
#include "ui/render/pixel_fill.h"

#include <algorithm>
#include <cstddef>

namespace SkinUI {

UiRect ClipToBitmap(const UiRect& rect, int width, int height) {
  const UiRect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width),
                       std::min(rect.bottom, height)};
  if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return {};
  return clipped;
}

void FillPixels(uint32_t* pixels, int width, int height, const UiRect& rect, uint32_t value) {
  const UiRect area = ClipToBitmap(rect, width, height);
  for (int y = area.top; y < area.bottom; ++y) {
    // The offset is formed in ptrdiff_t so that y * width cannot overflow int on a large bitmap.
    uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * width;
    std::fill(row + area.left, row + area.right, value);
  }
}

}  // namespace SkinUI
