/*
 * Builds a logical font from the default GUI font with the entry's face, scaled size and style,
 * creates the handle and reads text metrics through a DC when given; RecreateFont also clears the
 * fallback fonts and asks for ClearType quality.
 */
#include "ui/resources/font_entry.h"

#include <cwchar>

namespace SkinUI {

namespace {

LOGFONTW LogicalFont(const FontEntry& entry, const CDpiScaler& scaler) {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  std::wcsncpy(font.lfFaceName, entry.face.c_str(), LF_FACESIZE - 1);
  // wcsncpy leaves no terminator when the face fills the buffer, so the last character is set to
  // null.
  font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  font.lfCharSet = DEFAULT_CHARSET;
  // A negative height selects by character height rather than cell height.
  font.lfHeight = -scaler.ScaleValue(entry.size);
  font.lfWidth = 0;
  font.lfWeight = entry.bold ? FW_BOLD : FW_NORMAL;
  font.lfUnderline = entry.underline ? TRUE : FALSE;
  font.lfItalic = entry.italic ? TRUE : FALSE;
  return font;
}

void ReadMetrics(FontEntry& entry, HDC dc) {
  // Cleared first so that a missing DC or font leaves zeros, not the previous font's metrics.
  entry.metrics = TEXTMETRICW{};
  if (dc == nullptr || !entry.font) return;
  // The font is selected only to measure it and the old object is put back, leaving the DC as it
  // was.
  const HGDIOBJ old = SelectObject(dc, entry.font.Get());
  GetTextMetricsW(dc, &entry.metrics);
  SelectObject(dc, old);
}

}  // namespace

std::unique_ptr<FontEntry> MakeFontEntry(const std::wstring& face, int size, bool bold, bool underline, bool italic,
                                         const CDpiScaler& scaler, HDC dc) {
  auto entry = std::make_unique<FontEntry>();
  entry->face = face.substr(0, LF_FACESIZE - 1);
  entry->size = size;
  entry->bold = bold;
  entry->underline = underline;
  entry->italic = italic;
  const LOGFONTW logical = LogicalFont(*entry, scaler);
  entry->font.Reset(CreateFontIndirectW(&logical));
  if (!entry->font) return nullptr;
  ReadMetrics(*entry, dc);
  return entry;
}

void RecreateFont(FontEntry& entry, const CDpiScaler& scaler, HDC dc) {
  // Fallback fonts were made at the old size, so they are dropped.
  entry.fallbacks.clear();
  LOGFONTW logical = LogicalFont(entry, scaler);
  logical.lfQuality = CLEARTYPE_QUALITY;
  // If creation fails the entry holds no font and ReadMetrics leaves the metrics zeroed.
  entry.font.Reset(CreateFontIndirectW(&logical));
  ReadMetrics(entry, dc);
}

}  // namespace SkinUI
