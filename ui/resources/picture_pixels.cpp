/*
 * Decodes or renders a skin picture's bytes once, then premultiplies the pixels where they already
 * lie: in the destination's block when the SVG renderer drew there, otherwise in the decoder's
 * block. A raster picture with a destination is copied into it only after conversion, and a
 * picture without one keeps the decoder's block.
 */
#include "ui/resources/picture_pixels.h"

#include <cstring>
#include <new>

#include "ui/resources/premultiplied_pixels.h"
#include "ui/resources/skin_image_name.h"

namespace SkinUI {

bool DecodeSkinPicture(const std::wstring& name, const uint8_t* bytes, size_t size, uint32_t mask,
                       PicturePixels& picture, const PixelDestination& destination) {
  DecodedPicture decoded;
  try {
    const bool ok = IsSvgName(name)
                        ? RenderSvgPicture(bytes, size, ParseSvgRenderName(name).scale, decoded, destination)
                        : DecodeRasterPicture(bytes, size, decoded);
    if (!ok) return false;
  } catch (const std::bad_alloc&) {
    return false;  // the picture fails as if it did not decode
  }
  // Widened to size_t before multiplying, so the pixel count and the later count * 4 byte copy do
  // not overflow int.
  const size_t count = static_cast<size_t>(decoded.width) * decoded.height;
  uint8_t* pixels = decoded.placed ? decoded.placed : decoded.rgba.get();
  picture.width = decoded.width;
  picture.height = decoded.height;
  picture.hasAlpha = PremultiplyInPlace(pixels, count, mask);
  // Only a raster picture reaches here with a destination, because a rendered SVG already set
  // placed.
  if (destination && decoded.placed == nullptr) {
    uint8_t* target = destination(decoded.width, decoded.height);
    if (target == nullptr) return false;
    std::memcpy(target, pixels, count * 4);
    return true;
  }
  picture.bgra = std::move(decoded.rgba);
  return true;
}

}  // namespace SkinUI
