#include "ui/render/dib_fill.h"

#include <vector>

#include "base/handles.h"
#include "ui/render/pixel_fill.h"

namespace SkinUI {

namespace {

bool MapsOneToOne(HDC dc) {
  POINT windowOrigin{}, viewportOrigin{};
  if (GetMapMode(dc) != MM_TEXT || !GetWindowOrgEx(dc, &windowOrigin) || !GetViewportOrgEx(dc, &viewportOrigin)) {
    return false;
  }
  if (windowOrigin.x != 0 || windowOrigin.y != 0 || viewportOrigin.x != 0 || viewportOrigin.y != 0) return false;
  if (GetGraphicsMode(dc) != GM_ADVANCED) return true;
  XFORM transform{};
  return GetWorldTransform(dc, &transform) && transform.eM11 == 1 && transform.eM12 == 0 && transform.eM21 == 0 &&
         transform.eM22 == 1 && transform.eDx == 0 && transform.eDy == 0;
}

// The rectangles of `rect` that the DC's clipping region lets through.
bool VisibleRectangles(HDC dc, const RECT& rect, std::vector<RECT>& visible) {
  UniqueRegion area(CreateRectRgnIndirect(&rect));
  UniqueRegion clip(CreateRectRgn(0, 0, 0, 0));
  if (!area || !clip) return false;
  const int clipped = GetClipRgn(dc, clip.Get());
  if (clipped < 0) return false;
  if (clipped == 1 && CombineRgn(area.Get(), area.Get(), clip.Get(), RGN_AND) == ERROR) return false;
  const DWORD bytes = GetRegionData(area.Get(), 0, nullptr);
  if (bytes < sizeof(RGNDATAHEADER)) return false;
  std::vector<uint8_t> data(bytes);
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  if (GetRegionData(area.Get(), bytes, region) != bytes) return false;
  const auto* first = reinterpret_cast<const RECT*>(region->Buffer);
  visible.assign(first, first + region->rdh.nCount);
  return true;
}

enum class RowOrder { kTopDown, kBottomUp, kUnknown };

// Which way the bitmap's rows run in memory. The system does not say (it
// reports every DIB section's height as positive), so one pixel is asked of
// GDI: the memory word of the first row's first pixel is set to a colour
// unlike the last row's, read back as the pixel at (0, 0), and restored.
RowOrder MemoryRowOrder(HDC dc, uint32_t* bits, int width, int height) {
  if (height <= 1) return RowOrder::kTopDown;
  const uint32_t saved = bits[0];
  const uint32_t lastRowFirst = bits[static_cast<size_t>(height - 1) * width] & 0x00FFFFFFu;
  const uint32_t probe = lastRowFirst ^ 0x00FFFFFFu;
  // The clip is lifted only while it can be put back.
  const int state = SaveDC(dc);
  if (state == 0) return RowOrder::kUnknown;
  bits[0] = probe;
  SelectClipRgn(dc, nullptr);
  const COLORREF read = GetPixel(dc, 0, 0);
  RestoreDC(dc, state);
  bits[0] = saved;
  const uint32_t readRgb = (GetRValue(read) << 16) | (GetGValue(read) << 8) | GetBValue(read);
  if (read == CLR_INVALID) return RowOrder::kUnknown;
  if (readRgb == probe) return RowOrder::kTopDown;
  return readRgb == lastRowFirst ? RowOrder::kBottomUp : RowOrder::kUnknown;
}

}  // namespace

bool FillOpaqueOnDib(HDC dc, const RECT& rect, uint32_t colour) {
  if ((colour >> 24) != 0xFF) return false;
  DIBSECTION section{};
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return false;
  const BITMAP& pixels = section.dsBm;
  if (pixels.bmBits == nullptr || pixels.bmBitsPixel != 32 || section.dsBmih.biCompression != BI_RGB ||
      pixels.bmWidthBytes != pixels.bmWidth * 4) {
    return false;
  }
  std::vector<RECT> visible;
  if (!MapsOneToOne(dc) || !VisibleRectangles(dc, rect, visible)) return false;
  GdiFlush();  // what GDI has yet to draw lands first
  auto* bits = static_cast<uint32_t*>(pixels.bmBits);
  const int height = pixels.bmHeight;
  const RowOrder order = MemoryRowOrder(dc, bits, pixels.bmWidth, height);
  if (order == RowOrder::kUnknown) return false;
  const bool topDown = order == RowOrder::kTopDown;
  for (const RECT& each : visible) {
    const UiRect area = topDown ? UiRect{each.left, each.top, each.right, each.bottom}
                                : UiRect{each.left, height - each.bottom, each.right, height - each.top};
    FillPixels(bits, pixels.bmWidth, height, area, colour);
  }
  return true;
}

}  // namespace SkinUI
