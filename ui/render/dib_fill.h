// Opaque fills written straight into the 32-bit DIB section a DC holds.
// GDI+ fills a rectangle on a DC by filling a buffer of its own and blending
// that in: for a window-sized background, two passes over fresh memory that
// made the fill the slowest step of a window's first paint. An opaque
// colour needs neither; the pixels are set where they lie, inside the DC's
// clipping region, with their alpha, as GDI+ would leave them.
#pragma once

#include <windows.h>

#include <cstdint>

namespace SkinUI {

// Fills `rect` (device units) with `colour` (0xAARRGGBB, alpha 255). False,
// with nothing drawn, unless the DC holds a 32-bit DIB section and maps
// logical to device units one to one.
bool FillOpaqueOnDib(HDC dc, const RECT& rect, uint32_t colour);

}  // namespace SkinUI
