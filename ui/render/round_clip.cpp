/*
 * The constructor copies any clip region the DC already has, then narrows the clip to the rounded
 * item region cut to the dirty rectangle; if a region cannot be made the clip is left as it was,
 * and the destructor selects the copy back or removes clipping.
 */
#include "ui/render/round_clip.h"

namespace SkinUI {

CRoundClip::CRoundClip(HDC dc, const RECT& item, const RECT& dirty, int cornerWidth, int cornerHeight)
    : dc_(dc), saved_(CreateRectRgn(0, 0, 0, 0)) {
  hadClip_ = saved_ && GetClipRgn(dc, saved_.Get()) == 1;
  const UniqueRegion round(
      CreateRoundRectRgn(item.left, item.top, item.right + 1, item.bottom + 1, cornerWidth, cornerHeight));
  const UniqueRegion bounds(CreateRectRgnIndirect(&dirty));
  if (round && bounds) {
    CombineRgn(round.Get(), round.Get(), bounds.Get(), RGN_AND);
    ExtSelectClipRgn(dc, round.Get(), RGN_AND);
  }
}

CRoundClip::~CRoundClip() { SelectClipRgn(dc_, hadClip_ ? saved_.Get() : nullptr); }

}  // namespace SkinUI
