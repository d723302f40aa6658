#pragma once
// Where a new viewer goes, from the position saved under ViewPos.
#include "platform/desktop.h"

namespace qx {

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;  // top-left origin, y grows downwards
};

// A viewer that takes the saved place gets the saved frame whole. Any other
// keeps its own place and takes the saved size, moved left and down as far as
// needed to end inside the right and top edges of the screen.
FramePosition PlaceViewer(const FramePosition& saved, const FramePosition& current,
                          const ScreenArea& screen, bool takeSavedPlace);

}  // namespace qx
