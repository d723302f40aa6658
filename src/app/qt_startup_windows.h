#pragma once
// The window side of start-up: the master window, the Group Manager of secure
// group mode, the hand-offs of later starts and the message loop.
#include <QObject>

#include "app/startup.h"

class QSocketNotifier;

namespace qx {

class QtDesktop;

class QtStartupWindows : public QObject, public StartupWindows {
  Q_OBJECT

 public:
  explicit QtStartupWindows(QtDesktop& desktop) : desktop_(desktop) {}

  WindowId createMasterWindow(const std::vector<std::string>& arguments) override;
  WindowId createGroupManager() override;
  void acceptHandOffs(int listeningSocket, WindowId master) override;
  void runMessageLoop() override;
  void destroyWindow(WindowId window) override;

 private:
  void receiveHandOff(int listeningSocket);

  QtDesktop& desktop_;
  QObject* master_ = nullptr;
  QSocketNotifier* handOffs_ = nullptr;
};

}  // namespace qx
