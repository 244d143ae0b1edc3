/*
 * Loads a named skin picture, from the skin source when no resource type is given or otherwise
 * from the module's resources, and decodes it straight into a top-down DIB held by a new
 * ImageEntry. The bitmap is created through a destination callback once the decoder knows the
 * size. A null entry is returned whenever reading, decoding or bitmap creation fails.
 */
#include "ui/resources/skin_image_loader.h"

#include <vector>

#include "ui/markup/value_formats.h"
#include "ui/resources/offscreen_bitmap.h"
#include "ui/resources/picture_pixels.h"
#include "ui/resources/skin_image_name.h"
#include "ui/resources/skin_source.h"

namespace SkinUI {

namespace {

bool ReadResourceBytes(const std::wstring& name, const std::wstring& resType, HMODULE module,
                       std::vector<uint8_t>& bytes) {
  // The resource name is read as an integer identifier.
  const int id = ParseInteger(name);
  const HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), resType.c_str());
  const HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = info ? SizeofResource(module, info) : 0;
  // A missing, unloadable or empty resource gives false.
  if (data == nullptr || size == 0) return false;
  const auto* first = static_cast<const uint8_t*>(data);
  // The bytes are copied out of the resource's memory into the caller's vector.
  bytes.assign(first, first + size);
  return true;
}

// The picture's bytes (let go once decoded) made into pixels in the
// destination's block.
bool DecodeNamedPicture(const std::wstring& name, const std::wstring& resType, uint32_t mask, HMODULE module,
                        PicturePixels& picture, const PixelDestination& destination) {
  // The lookup uses the entry name without the render suffix, while the full name still goes to
  // DecodeSkinPicture so the scale it carries applies.
  const std::wstring entryName = IsSvgName(name) ? ParseSvgRenderName(name).entryName : name;
  std::vector<uint8_t> bytes;
  const bool found = resType.empty() ? SkinSource::Get().ReadPictureBytes(entryName, bytes)
                                     : ReadResourceBytes(entryName, resType, module, bytes);
  return found && !bytes.empty() &&
         DecodeSkinPicture(name, bytes.data(), bytes.size(), mask, picture, destination);
}

// A picture's destination: a new bitmap of the entry, its memory.
uint8_t* PlaceInNewBitmap(void* entry, int width, int height) {
  void* bits = nullptr;
  // The entry arrives as the destination's context pointer. If CreateTopDownDib fails, bits stays
  // null, so the decoder sees no block and fails.
  static_cast<ImageEntry*>(entry)->bitmap = CreateTopDownDib(nullptr, width, height, &bits);
  return static_cast<uint8_t*>(bits);
}

}  // namespace

std::unique_ptr<ImageEntry> LoadSkinImage(const std::wstring& name, const std::wstring& resType, uint32_t mask,
                                          HMODULE module) {
  // The pixels are decoded (or rendered) straight into the bitmap's memory.
  auto entry = std::make_unique<ImageEntry>();
  const PixelDestination intoBitmap{PlaceInNewBitmap, entry.get()};
  PicturePixels picture;
  // A failed decode and a missing bitmap are both reported as a null entry.
  if (!DecodeNamedPicture(name, resType, mask, module, picture, intoBitmap) || entry->bitmap == nullptr) {
    return nullptr;
  }
  entry->width = picture.width;
  entry->height = picture.height;
  entry->hasAlpha = picture.hasAlpha;
  return entry;
}

}  // namespace SkinUI
