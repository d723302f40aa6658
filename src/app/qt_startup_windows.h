#pragma once
// The window side of start-up: the master window, the Group Manager of secure
// group mode, the hand-offs of later starts and the message loop.
#include <QObject>
#include <QPointer>

#include "app/startup.h"
#include "launch/qt_group_windows.h"
#include "master/master_doors.h"

class QSocketNotifier;

namespace qx {

class QtDesktop;

// It is also the door through which the group windows reach the master window.
class QtStartupWindows : public QObject, public StartupWindows, public MasterWindowDoor {
  Q_OBJECT

 public:
  // The master window is handed `doors`.
  QtStartupWindows(QtDesktop& desktop, const MasterDoors& doors);

  WindowId createMasterWindow(const std::vector<std::string>& arguments) override;
  void openProgramSetup() override;
  WindowId createGroupManager() override;
  void runAutostart(WindowId owner) override;
  bool exists() const override { return !master_.isNull(); }
  void bringToFront() override;
  void acceptHandOffs(int listeningSocket, WindowId master) override;
  void runMessageLoop() override;
  void destroyWindow(WindowId window) override;
  std::optional<std::string> askPassword() override;
  GroupWindowsDoor& groupWindows() { return groups_; }

 private:
  void receiveHandOff(int listeningSocket);

  QtDesktop& desktop_;
  MasterDoors doors_;
  QPointer<QWidget> master_;
  QtGroupWindows groups_;
  QSocketNotifier* handOffs_ = nullptr;
};

}  // namespace qx
