/*
 * Works out a new viewer's frame from the saved frame, the window's current one and the screen.
 */
#include "viewer/viewer_position.h"

#include <algorithm>

namespace qx {

FramePosition PlaceViewer(const FramePosition& saved, const FramePosition& current,
                          const ScreenArea& screen, bool takeSavedPlace) {
  FramePosition placed = takeSavedPlace ? saved : current;
  placed.fl = current.fl;
  placed.cx = saved.cx;
  placed.cy = saved.cy;
  if (takeSavedPlace) return placed;
  // The right edge is kept inside the screen: with a screen 1024 wide at x 0, cx 600 and x 500, x
  // becomes 424.
  placed.x = std::min(placed.x, screen.x + screen.width - placed.cx);
  placed.y = std::max(placed.y, screen.y);
  return placed;
}

}  // namespace qx
