#pragma once
// What the group commands need of the window side: the group windows, the
// Group Manager, the dialogs that edit groups and the password prompts, and
// the master window, which lives above the launcher and is handed in by the
// program's start-up.
#include <string>

#include "frame/profile.h"
#include "frame/settings.h"
#include "launch/launch_windows.h"
#include "launch/program_groups.h"
#include "launch/secure_mode_state.h"
#include "platform/desktop.h"

namespace qx {

class GroupWindowsDoor {
 public:
  virtual ~GroupWindowsDoor() = default;

  // Opens the window of `group`, or brings it up when open; false when it
  // cannot be made.
  virtual bool openGroupWindow(ProgramGroup& group, WindowId owner) = 0;
  virtual void closeGroupWindow(ProgramGroup& group) = 0;
  // The open window of `group`, if any, lists its entries again.
  virtual void refillGroupWindow(ProgramGroup& group) = 0;
  virtual void minimizeWindow(WindowId window) = 0;
  // Opens the Group Manager, or brings it up.
  virtual void openGroupManager() = 0;

  // Add Program on `entry` of `group`, or on a new one when none.
  virtual void editProgram(WindowId owner, ProgramGroup& group, GroupProgram* entry) = 0;
  // Group Editor on `group`, or on a new one when none.
  virtual void editGroup(WindowId owner, ProgramGroup* group) = 0;
  // Copy/Move Program: the group chosen; none on Cancel.
  virtual ProgramGroup* chooseTargetGroup(WindowId owner) = 0;
  // Password Entry: what was typed (at most 11 characters); false on Cancel.
  virtual bool askPassword(WindowId owner, std::string& text) = 0;
  // Temporary Lockup: the lock prompt (with Cancel) when `prompt` is empty,
  // else `prompt` without Cancel. False on Cancel or Esc.
  virtual bool askLockup(WindowId owner, const std::string& prompt, std::string& text) = 0;
  // Covers the whole screen and takes the keyboard and the mouse until
  // releaseScreen; the window that owns what is shown meanwhile.
  virtual WindowId holdScreen() = 0;
  virtual void releaseScreen() = 0;
};

// The master window of this process, when there is one.
class MasterWindowDoor {
 public:
  virtual ~MasterWindowDoor() = default;
  virtual bool exists() const = 0;
  // Gives it the focus, activates, restores and shows it.
  virtual void bringToFront() = 0;
};

// A master door for a process without master window.
class NoMasterWindow : public MasterWindowDoor {
 public:
  bool exists() const override { return false; }
  void bringToFront() override {}
};

// Everything a group command reaches.
struct GroupContext {
  Desktop& desktop;
  GroupWindowsDoor& windows;
  LaunchWindows& launch;
  MasterWindowDoor& master;
  Settings& settings;
  Profile& profile;
  SecureModeState& secure;
};

}  // namespace qx
