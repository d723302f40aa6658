// Entry of the qx program.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archiver/archiver_batch.h"
#include "frame/qt_startup_windows.h"
#include "frame/qt_subsystem_wiring.h"
#include "platform/display_check.h"
#include "platform/exit_routines.h"
#include "platform/qt_desktop.h"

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
  // The toolkit sees no arguments: every argument is QX's own, so a file named
  // like a toolkit option is still a file.
  int toolkitArgc = 1;
  char* toolkitArgv[] = {argv[0], nullptr};
  QApplication app(toolkitArgc, toolkitArgv);
  QApplication::setQuitOnLastWindowClosed(false);
  qx::InstallExitHandlers();
  qx::QtDesktop desktop;
  qx::WireSubsystems(desktop);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/qx.png")));
  qx::QtStartupWindows windows(desktop);
  return qx::RunQx(desktop, windows, arguments);
}
