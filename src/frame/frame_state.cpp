#include "frame/frame_state.h"

namespace qx {

// Never destroyed: the exit routines use it at process end.
FrameState& TheFrame() {
  static auto* frame = new FrameState;
  return *frame;
}

}  // namespace qx
