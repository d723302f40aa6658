/*
 * GroupCommandTest builds a GroupContext from a scripted desktop, these window and master doubles,
 * fresh settings, a profile file and secure-mode state, so the group commands run without Qt. The
 * group list is global, so it is discarded before and after each test, and addGroup appends to it
 * directly. addGroup and openGroupWindow draw window ids from the same counter, so ids never
 * repeat within a test.
 */
#pragma once
// The group commands' doors for tests: window calls recorded, dialogs
// answered from queues, a sandbox with the group list emptied at the end.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "frame/profile.h"
#include "frame/settings.h"
#include "launch/group_doors.h"
#include "support/launch_windows_double.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx::test {

class GroupWindowsDouble : public GroupWindowsDoor {
 public:
  bool openGroupWindow(ProgramGroup& group, WindowId) override {
    opened.push_back(group.title);
    // A group that has a window keeps it; only a closed one, window 0, gets a new id.
    if (!group.window) group.window = nextWindow++;
    return true;
  }
  void closeGroupWindow(ProgramGroup& group) override {
    closed.push_back(group.title);
    // Window 0 marks the group closed, which openGroupWindow checks.
    group.window = 0;
  }
  void refillGroupWindow(ProgramGroup& group) override { refilled.push_back(group.title); }
  void minimizeWindow(WindowId) override {}
  void openGroupManager() override {}
  void editProgram(WindowId, ProgramGroup& group, GroupProgram*) override {
    dialogs.push_back("Add Program " + group.title);
  }
  void editGroup(WindowId, ProgramGroup*) override { dialogs.push_back("Group Editor"); }
  ProgramGroup* chooseTargetGroup(WindowId) override {
    dialogs.push_back("Copy/Move");
    return target;
  }
  bool askPassword(WindowId, std::string& text) override { return answer(text); }
  bool askLockup(WindowId, const std::string& prompt, std::string& text) override {
    prompts.push_back(prompt);
    return answer(text);
  }
  // Counts each hold and returns the fixed id 99; releaseScreen counts down, so balanced calls
  // leave screenHolds at 0.
  WindowId holdScreen() override {
    ++screenHolds;
    return 99;
  }
  void releaseScreen() override { --screenHolds; }

  // Script: typed texts, nothing for Cancel.
  std::deque<std::optional<std::string>> typed;
  // What chooseTargetGroup returns; tests set it before a copy or move.
  ProgramGroup* target = nullptr;

  std::vector<std::string> opened, closed, refilled, dialogs, prompts;
  int screenHolds = 0;
  WindowId nextWindow = 100;

 private:
  // An empty queue or a nullopt entry counts as Cancel and leaves text empty; otherwise text takes
  // the queued string and true is returned.
  bool answer(std::string& text) {
    if (typed.empty()) return false;
    std::optional<std::string> next = typed.front();
    typed.pop_front();
    text = next.value_or("");
    return next.has_value();
  }
};

class MasterDouble : public MasterWindowDoor {
 public:
  bool exists() const override { return present; }
  void bringToFront() override { ++broughtToFront; }
  bool present = false;
  int broughtToFront = 0;
};

// A sandbox with a profile, the doors above and an empty group list.
class GroupCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // DPATH points at the sandbox, where the groups file QXGROUP.QX2 is written.
    box.env.set("DPATH", box.dir.str());
    profile.open((box.dir.path() / "QX.INI").string());
    DiscardAllGroups();
  }
  void TearDown() override { DiscardAllGroups(); }

  // Each program gets an empty directory and the command true; the reference stays valid because
  // the list holds unique_ptrs.
  ProgramGroup& addGroup(const std::string& title, std::vector<std::string> programs = {}) {
    auto group = std::make_unique<ProgramGroup>();
    group->title = title;
    group->window = windows.nextWindow++;
    for (const std::string& p : programs)
      group->programs.push_back(std::make_unique<GroupProgram>(GroupProgram{p, "", "true"}));
    ProgramGroup& added = *group;
    TheGroups().groups.push_back(std::move(group));
    return added;
  }

  Sandbox box;
  ScriptedDesktop desktop;
  GroupWindowsDouble windows;
  LaunchWindowsDouble launch;
  MasterDouble master;
  Settings settings;
  Profile profile;
  SecureModeState secure;
  // Declared last, so every member it refers to is built first.
  GroupContext context{desktop, windows, launch, master, settings, profile, secure};
};

}  // namespace qx::test
