/*
 * Pixel passes over a layered window's 32-bit bitmap: clearing a rectangle, restoring alpha lost
 * to GDI, scaling by a mask's alpha, and making printed pixels opaque.
 */
#include "ui/host/layered_alpha.h"

#include "ui/render/pixel_fill.h"

namespace SkinUI {

void ClearPixels(uint32_t* pixels, int width, int height, const UiRect& rect) {
  FillPixels(pixels, width, height, rect, 0);
}

void FixGdiAlpha(uint32_t* pixels, int width, int height, const UiRect& rect) {
  const UiRect area = ClipToBitmap(rect, width, height);
  for (int y = area.top; y < area.bottom; ++y) {
    for (uint32_t* pixel = pixels + y * width + area.left; pixel != pixels + y * width + area.right; ++pixel) {
      // A pixel with colour but zero alpha is taken as GDI-drawn and made opaque; a pixel of all
      // zeros stays transparent.
      if ((*pixel & 0xFF000000u) == 0 && (*pixel & 0x00FFFFFFu) != 0) *pixel |= 0xFF000000u;
    }
  }
}

void MultiplyByMaskAlpha(uint32_t* pixels, const uint32_t* mask, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t alpha = mask[i] >> 24;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t channel = (pixels[i] >> shift) & 0xFF;
      // Rounded scaling: a channel of 200 under alpha 128 gives (25600 + 127) / 255 = 100.
      result |= ((channel * alpha + 127) / 255) << shift;
    }
    pixels[i] = result;
  }
}

void MakePrintedOpaque(uint32_t* pixels, int count) {
  for (int i = 0; i < count; ++i) {
    if (pixels[i] != 0) pixels[i] |= 0xFF000000u;
  }
}

}  // namespace SkinUI
