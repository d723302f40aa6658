/*
 * Holds one process-wide macro runner, set through SetViewerMacroRunner, and passes each viewer's
 * macro request to it, or shows a message while none is set.
 */
#include "viewer/viewer_macros.h"

#include "frame/messages.h"

namespace qx {

namespace {

ViewerMacroRunner& Runner() {
  // Built on first use and shared by every viewer; an empty std::function means no runner is set.
  static ViewerMacroRunner runner;
  return runner;
}

}  // namespace

void SetViewerMacroRunner(ViewerMacroRunner runner) { Runner() = std::move(runner); }

void RunViewerMacro(Desktop& desktop, WindowId owner, int number) {
  if (Runner()) {
    Runner()(owner, number);
    return;
  }
  ShowMessage(desktop, {Buttons::Enter, Icon::Information}, owner,
              "\"Macro %d\" is not available in this version of QX yet.", number);
}

}  // namespace qx
