#pragma once
// The group windows and the Group Manager of this process, and the dialogs
// the group commands ask: the real GroupWindowsDoor.
#include <QPointer>

#include "launch/group_commands.h"
#include "launch/qt_lost_window_watch.h"

class QWidget;

namespace qx {

class GroupManagerWindow;
class ScreenCover;

class QtGroupWindows : public GroupWindowsDoor {
 public:
  // Uses the process's settings, profile and secure-mode state; `master` is
  // the master window of this process (NoMasterWindow in secure group mode).
  QtGroupWindows(Desktop& desktop, LaunchWindows& launch, MasterWindowDoor& master);
  ~QtGroupWindows() override;
  QtGroupWindows(const QtGroupWindows&) = delete;
  QtGroupWindows& operator=(const QtGroupWindows&) = delete;

  GroupContext& context() { return context_; }

  bool openGroupWindow(ProgramGroup& group, WindowId owner) override;
  void closeGroupWindow(ProgramGroup& group) override;
  void refillGroupWindow(ProgramGroup& group) override;
  void minimizeWindow(WindowId window) override;
  void openGroupManager() override;
  void editProgram(WindowId owner, ProgramGroup& group, GroupProgram* entry) override;
  void editGroup(WindowId owner, ProgramGroup* group) override;
  ProgramGroup* chooseTargetGroup(WindowId owner) override;
  bool askPassword(WindowId owner, std::string& text) override;
  bool askLockup(WindowId owner, const std::string& prompt, std::string& text) override;
  WindowId holdScreen() override;
  void releaseScreen() override;

  // The Group Manager, made when there is none; minimised in secure group mode.
  WindowId groupManager() const;
  // Every open group window closes.
  void closeAllGroupWindows();
  bool anyGroupWindowOpen() const;

  // What a group window does as it closes: the Group Manager comes up when
  // it was the last one, unless the system is shutting down.
  void groupWindowClosed(ProgramGroup& group);
  // What the Group Manager does as it closes: the master window comes to the
  // front; without master window and group windows the program ends.
  void groupManagerClosed();

 private:
  bool windowsComeBack() const;

  GroupContext context_;
  QPointer<GroupManagerWindow> manager_;
  ScreenCover* cover_ = nullptr;
  bool closingAll_ = false;  // the program ends: no Group Manager comes up
  // While a password is set, every window of QX comes back when another
  // program destroys it: the Group Manager, a group window, the screen
  // cover, and a dialog or box whose invisible modal loop would otherwise
  // hold every window.
  LostWindowWatch lostWindows_;
};

}  // namespace qx
