// The render kit drawing into a 32-bit DIB, checked pixel by pixel:
// colours with alpha, image strings (nine-grid, source strips, negative
// destinations, masks, fades, tiles) and text on the GDI and GDI+ paths.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/unit/ui/ui_test_support.h"
#include "ui/render/render_kit.h"
#include "ui/render/round_clip.h"

namespace SkinUI {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Channels within 2 of each other: blending rounds differently on the way.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > 2) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

class RenderKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGdiplusOnce();
    ASSERT_TRUE(UseFixtureSkin());
  }

  bool DrawImage(const RECT& item, const std::wstring& image) {
    const RECT paint = {0, 0, 400, 100};
    return CRenderKit::DrawImageString({canvas_.Dc(), &manager_}, item, paint, image);
  }

  DibCanvas canvas_{400, 100};
  CPaintManagerUI manager_;
};

TEST_F(RenderKitTest, ColoursBlendByTheirAlpha) {
  // At alpha 0x80 over white, red stays 255 while green and blue fall to about 255 × (1 − 128/255)
  // ≈ 127. That gives roughly 0xFF7F7F, so the check uses Near rather than an exact match.
  CRenderKit::DrawColor(canvas_.Dc(), {0, 0, 10, 10}, 0x80FF0000);
  CRenderKit::DrawColor(canvas_.Dc(), {10, 0, 20, 10}, 0xFFFF0000);
  CRenderKit::DrawColor(canvas_.Dc(), {20, 0, 30, 10}, 0x00FF0000);
  EXPECT_TRUE(Near(canvas_.Rgb(5, 5), 0xFF7F7F));
  EXPECT_EQ(canvas_.Rgb(15, 5), kRed);
  EXPECT_EQ(canvas_.Rgb(25, 5), kWhite);  // alpha 0 draws nothing
  // RECT right and bottom are exclusive: {0,0,10,10} covers pixels 0..9. So (10,10) stays white
  // while (9,9) is still blended.
  EXPECT_EQ(canvas_.Rgb(10, 10), kWhite);  // the fill ends at its rectangle
  EXPECT_TRUE(Near(canvas_.Rgb(9, 9), 0xFF7F7F));
}

// A white DIB section of either row order, selected into a memory DC.
class OrderedDib {
 public:
  // Every pixel, alpha byte included, starts as 0xFFFFFFFF. Both DIBs of a case then begin from
  // identical memory, and any difference comes from the drawing alone.
  OrderedDib(int width, int height, bool topDown) : dc_(CreateCompatibleDC(nullptr)), count_(width * height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative biHeight gives top-down rows and a positive one gives bottom-up rows, which is
    // the row order each case picks.
    info.bmiHeader.biHeight = topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // bits_ points into the section's memory owned by bitmap_. It stays valid only until the
    // destructor deletes the bitmap.
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    std::fill(bits_, bits_ + count_, 0xFFFFFFFFu);
  }
  // The original bitmap is selected back first, because GDI does not delete a bitmap that is still
  // selected into a DC.
  ~OrderedDib() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  std::vector<uint32_t> Pixels() const {
    // GdiFlush makes GDI's batched drawing reach the bits before they are copied; without it the
    // copy could miss the last fills.
    GdiFlush();
    return std::vector<uint32_t>(bits_, bits_ + count_);
  }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  int count_;
};

// Opaque rectangles on a DIB skip GDI+ (they are written into the bitmap):
// the pixels, alpha included, must be the ones GDI+ draws, inside the DC's
// clipping region, where the DC's origin puts them, whichever way the
// bitmap's rows run.
TEST_F(RenderKitTest, OpaqueFillsMatchGdiplusUnderClipsOriginsAndRowOrders) {
  struct Case {
    const char* what;
    bool roundClip;
    POINT origin;
    bool topDown;
    uint32_t colour;
  };
  const Case cases[] = {
      {"plain", false, {0, 0}, true, 0xFF336699},
      {"round clip", true, {0, 0}, true, 0xFF336699},
      {"bottom-up rows", true, {0, 0}, false, 0xFF336699},
      {"moved origin", false, {7, 3}, true, 0xFF336699},
      {"black, clip and origin", true, {-4, 6}, false, 0xFF000000},
      {"half alpha", true, {0, 0}, true, 0x80336699},
  };
  for (const Case& c : cases) {
    const auto draw = [&c](HDC dc, bool throughGdiplus) {
      // The viewport origin moves both paths' output by the same offset. It is reset only after
      // the inner block, so the clip and the Graphics object are destroyed under the origin they
      // were made with.
      SetViewportOrgEx(dc, c.origin.x, c.origin.y, nullptr);
      {
        std::unique_ptr<CRoundClip> clip;
        // The clip exists only for the round-clip cases, and the block's end bounds its lifetime.
        if (c.roundClip) clip = std::make_unique<CRoundClip>(dc, RECT{10, 10, 90, 60}, RECT{0, 0, 120, 90}, 16, 16);
        if (throughGdiplus) {
          Gdiplus::Graphics graphics(dc);
          Gdiplus::SolidBrush brush(Gdiplus::Color(c.colour));
          // x, y, width and height 5, 5, 115, 75 cover the same pixels as the RECT {5,5,120,80}
          // given to DrawColor, since 120 − 5 = 115 and 80 − 5 = 75.
          graphics.FillRectangle(&brush, 5, 5, 115, 75);
        } else {
          CRenderKit::DrawColor(dc, {5, 5, 120, 80}, c.colour);
        }
      }
      SetViewportOrgEx(dc, 0, 0, nullptr);
    };
    OrderedDib reference(120, 90, c.topDown), drawn(120, 90, c.topDown);
    draw(reference.Dc(), true);
    draw(drawn.Dc(), false);
    // Whole pixel vectors are compared exactly, alpha included, and c.what names the case that
    // differs.
    EXPECT_EQ(drawn.Pixels(), reference.Pixels()) << c.what;
  }
}

TEST_F(RenderKitTest, RoundedColoursLeaveTheCornersOut) {
  // (0,0) lies outside the rounded corner and stays white. (20,1) sits mid-way along the top edge,
  // past the rounding, so it is filled.
  CRenderKit::DrawColor(canvas_.Dc(), {0, 0, 40, 40}, 0xFFFF0000, 10, 10);
  EXPECT_EQ(canvas_.Rgb(0, 0), kWhite);
  EXPECT_EQ(canvas_.Rgb(20, 20), kRed);
  EXPECT_EQ(canvas_.Rgb(20, 1), kRed);
}

TEST_F(RenderKitTest, GradientsRunFromTheFirstColourToTheSecond) {
  // With true the colour changes down the rows (y 0 red, y 31 blue). With false it changes across
  // the columns, from x 100 to x 131.
  CRenderKit::DrawGradient(canvas_.Dc(), {0, 0, 16, 32}, 0xFFFF0000, 0xFF0000FF, true, 16);
  EXPECT_EQ(canvas_.Rgb(5, 0), kRed);
  EXPECT_EQ(canvas_.Rgb(5, 31), kBlue);
  CRenderKit::DrawGradient(canvas_.Dc(), {100, 0, 132, 10}, 0xFFFF0000, 0xFF0000FF, false, 16);
  EXPECT_EQ(canvas_.Rgb(100, 5), kRed);
  EXPECT_EQ(canvas_.Rgb(131, 5), kBlue);
}

TEST_F(RenderKitTest, NineGridKeepsCornersAndStretchesTheMiddle) {
  // Grid.png: 12 x 12, 4-pixel corners red, edges green, middle blue.
  ASSERT_TRUE(DrawImage({10, 10, 50, 50}, L"file='Image/Grid.png' corner='4,4,4,4'"));
  struct Point {
    int x, y;
    uint32_t rgb;
  };
  const Point points[] = {
      {10, 10, kRed}, {13, 13, kRed}, {14, 14, kBlue}, {30, 11, kGreen}, {11, 30, kGreen},
      {30, 30, kBlue}, {47, 30, kGreen}, {49, 49, kRed}, {46, 46, kRed}, {50, 50, kWhite}, {9, 9, kWhite},
  };
  for (const Point& p : points) EXPECT_EQ(canvas_.Rgb(p.x, p.y), p.rgb) << p.x << "," << p.y;

  canvas_.Fill(0xFFFFFFFF);
  // With hole='true' the middle cell is left out, while the corners are still drawn.
  ASSERT_TRUE(DrawImage({10, 10, 50, 50}, L"file='Image/Grid.png' corner='4,4,4,4' hole='true'"));
  EXPECT_EQ(canvas_.Rgb(30, 30), kWhite);
  EXPECT_EQ(canvas_.Rgb(11, 11), kRed);
}

TEST_F(RenderKitTest, SourceRectanglesPickOneStateOfAStrip) {
  // Strip.png: 200 x 30, states red, green, blue, yellow of 50 pixels each.
  const wchar_t* const strings[] = {L"file='Image/Strip.png' source='0,0,50,30'",
                                    L"file='Image/Strip.png' source='50,0,100,30'",
                                    L"file='Image/Strip.png' source='100,0,150,30'",
                                    L"file='Image/Strip.png' source='150,0,200,30'"};
  const uint32_t colours[] = {kRed, kGreen, kBlue, 0xFFFF00};
  for (int i = 0; i < 4; ++i) {
    canvas_.Fill(0xFFFFFFFF);
    // Each state is 50 × 30, the same as the destination, so it is drawn 1:1 and both corners show
    // its colour.
    ASSERT_TRUE(DrawImage({0, 0, 50, 30}, strings[i]));
    EXPECT_EQ(canvas_.Rgb(0, 0), colours[i]) << i;
    EXPECT_EQ(canvas_.Rgb(49, 29), colours[i]) << i;
  }
  // A source wider than the picture is clipped to it: the whole strip.
  canvas_.Fill(0xFFFFFFFF);
  // The 300-wide source is cut to the picture's 200 columns, which map 1:1 onto 200 pixels. Column
  // 199 therefore shows the last, yellow state.
  ASSERT_TRUE(DrawImage({0, 0, 200, 30}, L"file='Image/Strip.png' source='0,0,300,30'"));
  EXPECT_EQ(canvas_.Rgb(199, 10), 0xFFFF00u);
}

TEST_F(RenderKitTest, NegativeDestinationsAnchorToTheRightEdge) {
  // Negative x values count from the item's right edge at 300: −20 gives 280 and −4 gives 296. The
  // picture covers x 280..295 and y 0..15, and the checks probe one pixel past each side.
  ASSERT_TRUE(DrawImage({100, 0, 300, 20}, L"file='Image/QuickMark.png' dest='-20,0,-4,16'"));
  EXPECT_EQ(canvas_.Rgb(280, 0), kBlue);
  EXPECT_EQ(canvas_.Rgb(295, 15), kBlue);
  EXPECT_EQ(canvas_.Rgb(296, 5), kWhite);
  EXPECT_EQ(canvas_.Rgb(279, 5), kWhite);
  EXPECT_EQ(canvas_.Rgb(290, 16), kWhite);
}

TEST_F(RenderKitTest, MaskedAndTranslucentPixelsBlend) {
  // A grey background makes masked pixels visible as untouched 0x808080, rather than white that
  // the picture could have drawn.
  canvas_.Fill(0xFF808080);
  // Masked.png: a magenta pixel (the mask) and a white one, stretched to 20 x 10.
  ASSERT_TRUE(DrawImage({0, 0, 20, 10}, L"file='Image/Masked.png' mask='#FFFF00FF'"));
  // Stretching the 2 × 1 picture to 20 × 10 gives columns 0..9 from the magenta pixel, which is
  // masked so the background shows, and columns 10..19 from the white one.
  EXPECT_EQ(canvas_.Rgb(2, 5), 0x808080u);
  EXPECT_EQ(canvas_.Rgb(17, 5), kWhite);
  // Pic.png's second pixel is red at alpha 128; its first row is 4 pixels.
  canvas_.Fill(0xFFFFFFFF);
  // The 4 × 2 destination equals the picture's size, so pixels map 1:1. Half-alpha red over white
  // comes out near 0xFF7F7F.
  ASSERT_TRUE(DrawImage({0, 0, 4, 2}, L"Image/Pic.png"));
  EXPECT_EQ(canvas_.Rgb(0, 0), kRed);
  EXPECT_TRUE(Near(canvas_.Rgb(1, 0), 0xFF7F7F));
  // A fade halves an opaque picture.
  ASSERT_TRUE(DrawImage({100, 0, 110, 10}, L"file='Image/QuickMark.png' fade='128'"));
  EXPECT_TRUE(Near(canvas_.Rgb(105, 5), 0x7F7FFF));
}

TEST_F(RenderKitTest, TiledMiddlesRepeatTheSource) {
  // The strip's first 100 columns tiled across 250 pixels: red, green, red, green, red.
  ASSERT_TRUE(DrawImage({0, 0, 250, 30}, L"file='Image/Strip.png' source='0,0,100,30' xtiled='true'"));
  EXPECT_EQ(canvas_.Rgb(10, 5), kRed);
  EXPECT_EQ(canvas_.Rgb(60, 5), kGreen);
  EXPECT_EQ(canvas_.Rgb(110, 5), kRed);
  EXPECT_EQ(canvas_.Rgb(160, 5), kGreen);
  EXPECT_EQ(canvas_.Rgb(240, 5), kRed);
}

TEST_F(RenderKitTest, MissingPicturesAndMissedRectanglesDrawNothing) {
  EXPECT_FALSE(DrawImage({0, 0, 50, 50}, L"Image/Missing.png"));
  EXPECT_FALSE(DrawImage({0, 0, 50, 50}, L"Image/Broken.png"));
  EXPECT_FALSE(DrawImage({0, 0, 50, 50}, L"Image/Bad.svg"));
  EXPECT_FALSE(DrawImage({0, 0, 50, 50}, L""));
  // The paint rectangle {100,0,200,50} does not meet the item {0,0,50,50}, so the call returns
  // false.
  const RECT item = {0, 0, 50, 50}, paint = {100, 0, 200, 50};
  EXPECT_FALSE(CRenderKit::DrawImageString({canvas_.Dc(), &manager_}, item, paint, L"Image/QuickMark.png"));
  // An empty ink box shows that none of the five refused calls left a pixel on the canvas.
  const RECT empty = canvas_.InkBounds();
  EXPECT_TRUE(IsRectEmpty(&empty));
}

TEST_F(RenderKitTest, SvgPicturesDrawAtTheirScale) {
  // 120 DPI is 125 %, so the 24-pixel destination grows to 30 and the ink's exclusive right edge
  // lands at 30.
  manager_.Dpi().SetDpi(120);
  ASSERT_TRUE(DrawImage({0, 0, 100, 100}, L"file='Image/BtnMin.svg' dest='0,0,24,24'"));
  const RECT ink = canvas_.InkBounds();
  EXPECT_EQ(ink.right, 30);  // 24 at 125 %
  EXPECT_EQ(canvas_.Rgb(10, 10), 0x2F6BFFu);
}

class TextPathTest : public RenderKitTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Each parameterised test runs twice: a false parameter keeps the GDI text path and a true one
  // switches the window to GDI+ text.
  void SetUp() override {
    RenderKitTest::SetUp();
    manager_.ApplyWindowAttribute(L"gdiplustext", GetParam() ? L"true" : L"false");
  }
  RECT Measure(const std::wstring& text, UINT format) {
    RECT rect = {0, 0, 400, 100};
    // DT_CALCRECT makes the call measure only. The result comes back through rect, and no ink is
    // expected.
    CRenderKit::DrawTextUI({canvas_.Dc(), &manager_}, rect, text, 0xFF000000, -1, format | DT_CALCRECT);
    return rect;
  }
};

TEST_P(TextPathTest, TextLandsInItsRectangle) {
  RECT rect = {20, 30, 220, 60};
  CRenderKit::DrawTextUI({canvas_.Dc(), &manager_}, rect, L"Hello, world", 0xFF000000, -1,
                         DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  const RECT ink = canvas_.InkBounds();
  ASSERT_FALSE(IsRectEmpty(&ink));
  EXPECT_GE(ink.left, 20);
  EXPECT_GE(ink.top, 30);
  EXPECT_LE(ink.right, 220);
  EXPECT_LE(ink.bottom, 60);
  // Centred: about as much room on the left as on the right.
  EXPECT_LE(std::abs((ink.left - 20) - (220 - ink.right)), 6);
}

TEST_P(TextPathTest, MeasuringGivesTheSizeAndALineBreakAddsALine) {
  const RECT one = Measure(L"a", 0);
  const RECT two = Measure(L"a\nb", 0);
  EXPECT_GT(one.right - one.left, 0);
  EXPECT_GT(one.bottom - one.top, 0);
  // Two lines must measure at least twice one line's height, with 3 pixels of slack; e.g. a
  // 16-pixel line needs 29 for two.
  EXPECT_GE(two.bottom - two.top, 2 * (one.bottom - one.top) - 3);
  // A right edge of 0 means InkBounds found no ink after both measurements.
  EXPECT_EQ(canvas_.InkBounds().right, 0);  // measuring draws nothing
}

INSTANTIATE_TEST_SUITE_P(GdiAndGdiplus, TextPathTest, ::testing::Bool());

TEST_F(RenderKitTest, IconCharactersDrawAsTheirCodePoint) {
  RECT rect = {0, 0, 100, 40};
  // The entity is followed by a space. The test expects the same ink box as a plain "A", so the
  // entity draws as that character and the space adds no ink.
  CRenderKit::DrawTextUI({canvas_.Dc(), &manager_}, rect, L"&#x41; ", 0xFF000000, -1, DT_SINGLELINE);
  const RECT icon = canvas_.InkBounds();
  canvas_.Fill(0xFFFFFFFF);
  rect = {0, 0, 100, 40};
  CRenderKit::DrawTextUI({canvas_.Dc(), &manager_}, rect, L"A", 0xFF000000, -1, DT_SINGLELINE);
  const RECT plain = canvas_.InkBounds();
  EXPECT_FALSE(IsRectEmpty(&plain));
  // The bounds must be identical, not merely close, and the non-empty check keeps two blank
  // results from passing.
  EXPECT_TRUE(EqualRect(&icon, &plain));
}

}  // namespace
}  // namespace SkinUI
