// Entry of the qx program. Batch runs end here; everything with windows runs in
// the window module.
#include <cstdio>
#include <string>
#include <vector>

#include "archiver/archiver_batch.h"
#include "app/gui_module.h"
#include "platform/display_check.h"

int main(int argc, char* argv[]) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::puts(QX_VERSION_TEXT);
    return 0;
  }
  // Batch entry points for scripts: no window, no display needed.
  if (arguments.size() == 2 && arguments[0] == "--list") return qx::RunListBatch(arguments[1]);
  if (arguments.size() == 2 && arguments[0] == "--detect")
    return qx::RunDetectBatch(arguments[1]);
  if (auto problem = qx::DisplayProblem()) {
    std::fprintf(stderr, "qx: %s\n", problem->c_str());
    return 1;
  }
  return qx::RunGuiModule(argc, argv);
}
