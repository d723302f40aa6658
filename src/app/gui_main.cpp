// Entry of the window module: QX with its windows, for a display that was
// found reachable.
#include <QApplication>
#include <QIcon>
#include <string>
#include <vector>

#include "app/gui_module.h"
#include "app/qt_startup_windows.h"
#include "app/qt_subsystem_wiring.h"
#include "app/startup.h"
#include "platform/exit_routines.h"
#include "platform/qt_desktop.h"

extern "C" int QxGuiMain(char* program, const std::vector<std::string>& arguments,
                         const qx::Unlock& unlock) {
  // The toolkit sees no arguments: every argument is QX's own, so a file named
  // like a toolkit option is still a file.
  int toolkitArgc = 1;
  char* toolkitArgv[] = {program, nullptr};
  QApplication app(toolkitArgc, toolkitArgv);
  QApplication::setQuitOnLastWindowClosed(false);
  qx::InstallExitHandlers();
  qx::QtDesktop desktop;
  qx::SubsystemWiring wiring(desktop);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/qx.png")));
  qx::QtStartupWindows windows(desktop, wiring.doors());
  wiring.attachGroupWindows(windows.groupWindows());
  return qx::RunQx(desktop, windows, arguments, unlock);
}

static_assert(std::is_same_v<decltype(QxGuiMain), qx::GuiMain>,
              "qx calls the entry by this type");
