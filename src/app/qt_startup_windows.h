#pragma once
// The window side of start-up: the master window, the Group Manager of secure
// group mode, the hand-offs of later starts and the message loop.
#include <QObject>

#include "app/startup.h"
#include "contents/contents_doors.h"

class QSocketNotifier;

namespace qx {

class QtDesktop;

class QtStartupWindows : public QObject, public StartupWindows {
  Q_OBJECT

 public:
  // The master window is handed `doors`.
  QtStartupWindows(QtDesktop& desktop, const ContentsDoors& doors)
      : desktop_(desktop), doors_(doors) {}

  WindowId createMasterWindow(const std::vector<std::string>& arguments) override;
  WindowId createGroupManager() override;
  void acceptHandOffs(int listeningSocket, WindowId master) override;
  void runMessageLoop() override;
  void destroyWindow(WindowId window) override;

 private:
  void receiveHandOff(int listeningSocket);

  QtDesktop& desktop_;
  ContentsDoors doors_;
  QObject* master_ = nullptr;
  QSocketNotifier* handOffs_ = nullptr;
};

}  // namespace qx
