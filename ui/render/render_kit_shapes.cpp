// Colours, gradients, lines and frames. GDI+ draws them so that colours
// with partial alpha blend with what is below.
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>

#include "ui/render/dib_fill.h"
#include "ui/render/render_kit.h"

namespace SkinUI {

namespace {

// GDI+ keeps ARGB in the same 0xAARRGGBB layout, so the word passes through unchanged.
Gdiplus::Color ToColor(uint32_t argb) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb)); }

Gdiplus::DashStyle ToDashStyle(int penStyle) {
  switch (penStyle) {
    case PS_DASH: return Gdiplus::DashStyleDash;
    case PS_DOT: return Gdiplus::DashStyleDot;
    case PS_DASHDOT: return Gdiplus::DashStyleDashDot;
    case PS_DASHDOTDOT: return Gdiplus::DashStyleDashDotDot;
    // PS_SOLID and any style not listed draw solid.
    default: return Gdiplus::DashStyleSolid;
  }
}

// A rectangle with quarter arcs of the corner ellipse at its corners; a
// whole ellipse when the corners meet.
void AddRoundedRect(Gdiplus::GraphicsPath& path, const RECT& rect, int cornerWidth, int cornerHeight) {
  const INT left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  const INT width = right - left, height = bottom - top;
  // When both diameters reach the full sides the arcs would meet, e.g. a 40 x 20 rectangle with
  // corners 20 x 10, so a plain ellipse is drawn.
  if (cornerWidth * 2 >= width && cornerHeight * 2 >= height) {
    path.AddEllipse(left, top, width, height);
    return;
  }
  // Each diameter is clamped to its side; with only one too large, e.g. width 40 and cornerWidth
  // 30, w is 40 and the top and bottom lines shrink to a point.
  const INT w = std::min(cornerWidth * 2, width), h = std::min(cornerHeight * 2, height);
  // The figure runs clockwise from the top-left arc; each straight edge joins the arc ends half a
  // diameter in from the corners.
  path.AddArc(left, top, w, h, 180, 90);
  path.AddLine(left + w / 2, top, right - w / 2, top);
  path.AddArc(right - w, top, w, h, 270, 90);
  path.AddLine(right, top + h / 2, right, bottom - h / 2);
  path.AddArc(right - w, bottom - h, w, h, 0, 90);
  path.AddLine(right - w / 2, bottom, left + w / 2, bottom);
  path.AddArc(left, bottom - h, w, h, 90, 90);
  path.CloseFigure();
}

}  // namespace

void CRenderKit::DrawColor(HDC dc, const RECT& rect, uint32_t colour, int cornerWidth, int cornerHeight) {
  // Fully transparent colours and empty rectangles draw nothing.
  if ((colour >> 24) == 0 || rect.right <= rect.left || rect.bottom <= rect.top) return;
  // Square corners first try the direct DIB write; it refuses a colour that is not opaque or a DC
  // it cannot write, and GDI+ then fills.
  if (cornerWidth <= 0 && cornerHeight <= 0 && FillOpaqueOnDib(dc, rect, colour)) return;
  Gdiplus::Graphics graphics(dc);
  Gdiplus::SolidBrush brush(ToColor(colour));
  if (cornerWidth <= 0 && cornerHeight <= 0) {
    graphics.FillRectangle(&brush, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.right - rect.left), static_cast<INT>(rect.bottom - rect.top));
    return;
  }
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  Gdiplus::GraphicsPath path;
  AddRoundedRect(path, rect, cornerWidth, cornerHeight);
  // The path is outlined with a one-pixel pen as well as filled, so the shape reaches half a pixel
  // beyond the path.
  Gdiplus::Pen pen(ToColor(colour), 1.0f);
  graphics.DrawPath(&pen, &path);
  graphics.FillPath(&brush, &path);
}

void CRenderKit::DrawGradient(HDC dc, const RECT& rect, uint32_t from, uint32_t to, bool vertical, int steps) {
  const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  if (steps <= 0 || length <= 0) return;
  // Clamped so that every band is at least one pixel, e.g. length 3 with 10 steps gives 3 bands.
  steps = std::min(steps, length);
  for (int i = 0; i < steps; ++i) {
    uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
      // Every channel, alpha included, moves linearly from `from` in the first band to `to` in the
      // last, e.g. 0 to 255 over 3 steps gives 0, 127, 255.
      const int channel = steps == 1 ? a : a + (b - a) * i / (steps - 1);
      colour |= static_cast<uint32_t>(channel) << shift;
    }
    RECT band = rect;
    // Integer proportions make the bands tile with no gap, e.g. length 10 in 3 steps: 0-3, 3-6,
    // 6-10.
    const int start = length * i / steps, end = length * (i + 1) / steps;
    if (vertical) {
      band.top = rect.top + start;
      band.bottom = rect.top + end;
    } else {
      band.left = rect.left + start;
      band.right = rect.left + end;
    }
    // Each band goes through DrawColor, so transparent bands are skipped and opaque ones on a DIB
    // are written directly.
    DrawColor(dc, band, colour);
  }
}

void CRenderKit::DrawLine(HDC dc, POINT from, POINT to, int width, uint32_t colour, int penStyle) {
  if ((colour >> 24) == 0 || width <= 0) return;
  Gdiplus::Graphics graphics(dc);
  Gdiplus::Pen pen(ToColor(colour), static_cast<Gdiplus::REAL>(width));
  pen.SetDashStyle(ToDashStyle(penStyle));
  graphics.DrawLine(&pen, static_cast<INT>(from.x), static_cast<INT>(from.y), static_cast<INT>(to.x),
                    static_cast<INT>(to.y));
}

void CRenderKit::DrawRect(HDC dc, const RECT& rect, int width, uint32_t colour, int penStyle) {
  if ((colour >> 24) == 0 || width <= 0) return;
  if (penStyle == PS_SOLID) {
    // Four strips inside the rectangle: exact pixels at any width.
    DrawColor(dc, {rect.left, rect.top, rect.right, rect.top + width}, colour);
    // The top and bottom strips span the full width and the side strips only the height between
    // them, so no pixel is covered twice; when twice the width exceeds the height the side strips
    // are empty and DrawColor skips them.
    DrawColor(dc, {rect.left, rect.bottom - width, rect.right, rect.bottom}, colour);
    DrawColor(dc, {rect.left, rect.top + width, rect.left + width, rect.bottom - width}, colour);
    DrawColor(dc, {rect.right - width, rect.top + width, rect.right, rect.bottom - width}, colour);
    return;
  }
  Gdiplus::Graphics graphics(dc);
  Gdiplus::Pen pen(ToColor(colour), static_cast<Gdiplus::REAL>(width));
  pen.SetDashStyle(ToDashStyle(penStyle));
  // A GDI+ pen is centred on its line, so insetting by half the width keeps the stroke inside,
  // e.g. width 4 on {0, 0, 20, 10} strokes a 16 x 6 rectangle at (2, 2) covering 0 to 20.
  const Gdiplus::REAL inset = static_cast<Gdiplus::REAL>(width) / 2;
  graphics.DrawRectangle(&pen, static_cast<Gdiplus::REAL>(rect.left) + inset, static_cast<Gdiplus::REAL>(rect.top) + inset,
                         static_cast<Gdiplus::REAL>(rect.right - rect.left) - 2 * inset,
                         static_cast<Gdiplus::REAL>(rect.bottom - rect.top) - 2 * inset);
}

void CRenderKit::DrawRoundRect(HDC dc, const RECT& rect, int width, int cornerWidth, int cornerHeight,
                               uint32_t colour, int penStyle) {
  if ((colour >> 24) == 0 || width <= 0) return;
  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  Gdiplus::Pen pen(ToColor(colour), static_cast<Gdiplus::REAL>(width));
  pen.SetDashStyle(ToDashStyle(penStyle));
  Gdiplus::GraphicsPath path;
  RECT inner = rect;
  // RECT's right and bottom are exclusive, so the outline is laid on the last column and row
  // inside it.
  inner.right -= 1;
  inner.bottom -= 1;
  AddRoundedRect(path, inner, cornerWidth, cornerHeight);
  graphics.DrawPath(&pen, &path);
}

}  // namespace SkinUI
