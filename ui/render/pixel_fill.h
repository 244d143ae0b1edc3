// Rectangles of a 32-bit pixel buffer (one word per pixel, rows of `width`
// words, top row first) set to one value. No Windows calls here.
#pragma once

#include <cstdint>

#include "ui/geometry/ui_rect.h"

namespace SkinUI {

// `rect` limited to a bitmap of `width` x `height`; zero when it misses.
UiRect ClipToBitmap(const UiRect& rect, int width, int height);

// Sets every pixel of `rect` (clipped to the bitmap) to `value`.
void FillPixels(uint32_t* pixels, int width, int height, const UiRect& rect, uint32_t value);

}  // namespace SkinUI
