/*
 * Tests for the secure-mode commands: Password, Lockup, Relinquish and Shutdown, plus the stored
 * lockout end. They build on the group-command fixture, whose context joins the scripted desktop,
 * the windows double, the settings, the profile and the secure state. Each test queues entries in
 * `windows.typed`, and std::nullopt stands for Cancel. It then calls a command and checks the
 * unlocked flag, the lockout end, the tones and boxes on the desktop, and what reached QX.INI.
 */
#include "launch/secure_mode.h"

#include <gtest/gtest.h>

#include <ctime>

#include "frame/password_hash.h"
#include "launch/group_fixtures.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class SecureModeTest : public test::GroupCommandTest {
 protected:
  void SetUp() override {
    GroupCommandTest::SetUp();
    // Every test starts with a lock password of "Secret"; typing "secret" is therefore a wrong
    // password, since the case differs.
    settings.passwordHash = MakePasswordHash("Secret").value();
  }
  // Reading the file itself shows what was really written, rather than what the settings object
  // holds.
  std::string profileText() const { return test::ReadFile(box.dir.path() / "QX.INI"); }
  std::time_t now() const { return std::time(nullptr); }
};

TEST_F(SecureModeTest, AWrongPasswordSoundsTheSirenAndLocksPasswordAndLockupFor420Seconds) {
  windows.typed = {"secret"};
  PasswordCommand(context, 1);
  EXPECT_FALSE(secure.unlocked);
  // Each sweep is 102 tones: 51 rising by 100 Hz from 10 (10 + 50×100 = 5010), then 51 falling
  // from 5011 down to 11.
  EXPECT_EQ(desktop.tones.size(), 5u * 102) << "five sweeps of 51 tones up and 51 down";
  EXPECT_EQ(desktop.tones[0].hz, 10);
  EXPECT_EQ(desktop.tones[50].hz, 5010);
  EXPECT_EQ(desktop.tones[51].hz, 5011);
  EXPECT_EQ(desktop.tones[101].hz, 11);
  EXPECT_GE(secure.lockoutUntil, now() + 419);
  // A lockout of 420 seconds from the wrong attempt; the lower bound allows the clock to tick
  // between the command and this check.
  EXPECT_LE(secure.lockoutUntil, now() + 420);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Password attempt temporarily disabled.");

  desktop.tones.clear();
  // During the lockout neither command opens a dialog, so both typed entries remain, and each
  // refusal gives a short tone.
  windows.typed = {"Secret", "lock"};
  PasswordCommand(context, 1);
  LockupCommand(context, 1);
  EXPECT_FALSE(secure.unlocked);
  EXPECT_EQ(windows.typed.size(), 2u) << "no dialog while locked out";
  ASSERT_EQ(desktop.tones.size(), 2u);
  EXPECT_EQ(desktop.tones[0].hz, 25);
  EXPECT_EQ(desktop.tones[0].ms, 100);

  // Moving the lockout end into the past lets the next Password take the "Secret" still queued and
  // unlock.
  secure.lockoutUntil = now() - 1;
  PasswordCommand(context, 1);
  EXPECT_TRUE(secure.unlocked);
}

// Under the administrator's lock the command unlocks with the lock's password
// and changes nothing: the user's profile cannot set another.
TEST_F(SecureModeTest, UnderTheAdministratorsLockThePasswordOnlyUnlocks) {
  secure.policy = true;
  const std::string hash = settings.passwordHash;
  windows.typed = {"Secret", "Other"};
  // The first call unlocks with "Secret"; the second, now unlocked, would set "Other" but is
  // refused under the policy.
  PasswordCommand(context, 1);
  EXPECT_TRUE(secure.unlocked);
  PasswordCommand(context, 1);
  EXPECT_EQ(settings.passwordHash, hash);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_NE(desktop.boxes[0].text.find("set by the administrator"), std::string::npos);
  EXPECT_EQ(profileText().find("Password"), std::string::npos);
}

TEST_F(SecureModeTest, UnlockingWritesNothingAndChangesReachTheProfileOnlyAsAHash) {
  const std::string hash = settings.passwordHash;
  windows.typed = {"Secret"};
  PasswordCommand(context, 1);
  EXPECT_TRUE(secure.unlocked);
  EXPECT_EQ(settings.passwordHash, hash);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(profileText().find("Password"), std::string::npos);

  // The dialog takes one character more than a password keeps: refused, not cut.
  windows.typed = {"NewSecret12"};
  PasswordCommand(context, 1);
  EXPECT_EQ(settings.passwordHash, hash);
  EXPECT_EQ(desktop.boxes.back().text,
            "A password has at most 10 characters; nothing was changed.");
  windows.typed = {"NewSecret1"};
  PasswordCommand(context, 1);
  EXPECT_TRUE(PasswordMatches("NewSecret1", settings.passwordHash));
  EXPECT_EQ(desktop.boxes.back().text, "Password set.");
  // The profile gets a Password key, but never the plain text.
  EXPECT_NE(profileText().find("Password="), std::string::npos);
  EXPECT_EQ(profileText().find("NewSecret"), std::string::npos);

  windows.typed = {""};
  // An empty entry clears the hash instead of setting an empty password.
  PasswordCommand(context, 1);
  EXPECT_TRUE(settings.passwordHash.empty());
  EXPECT_EQ(desktop.boxes.back().text,
            "Password cleared.  Next invocation will not be in secure mode.");
}

TEST_F(SecureModeTest, WithAMasterWindowSettingAPasswordTellsOfTheNextStart) {
  settings.passwordHash.clear();
  master.present = true;
  windows.typed = {"pw"};
  PasswordCommand(context, 1);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  // rfind at position 0 checks only that the message begins with this text.
  EXPECT_EQ(desktop.boxes[0].text.rfind("Next invocation will be in Secure Group mode.", 0), 0u);
  EXPECT_TRUE(PasswordMatches("pw", settings.passwordHash));

  windows.typed = {std::nullopt};
  PasswordCommand(context, 1);
  EXPECT_EQ(desktop.tones.back().ms, 25) << "Cancel beeps";
}

// A password that cannot be written to the profile is said to be unsaved,
// instead of being announced for the next start.
TEST_F(SecureModeTest, APasswordThatCannotBeSavedSaysSo) {
  settings.passwordHash.clear();
  master.present = true;
  const std::string gone = box.dir.str() + "/gone/QX.INI";
  // The profile is opened while its directory exists; removing the directory makes the later write
  // fail with the system's reason.
  box.dir.write("gone/QX.INI", "[QX]\n");
  ASSERT_TRUE(profile.open(gone));
  fs::remove_all(box.dir.path() / "gone");
  windows.typed = {"pw"};
  PasswordCommand(context, 1);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Can't write \"" + gone +
                                       "\": No such file or directory; the password was not "
                                       "saved and stays as it was for the next start.");
}

TEST_F(SecureModeTest, LockupHoldsTheScreenUntilTheLockPasswordIsTypedAgain) {
  // The first prompt takes the lock password "lock"; "wrong" and a Cancel each fail the unlock,
  // and the final "lock" releases the screen.
  windows.typed = {"lock", "wrong", std::nullopt, "lock"};
  LockupCommand(context, 1);
  EXPECT_EQ(windows.prompts,
            (std::vector<std::string>{"", "Enter password to unlock:", "Enter password to unlock:",
                                      "Enter password to unlock:"}));
  EXPECT_EQ(desktop.boxes.size(), 2u) << "a wrong password and Esc both count as wrong";
  EXPECT_EQ(desktop.boxes[0].owner, 99u) << "shown on the held screen";
  // Two failed unlocks, each sounding two sweeps of 102 tones.
  EXPECT_EQ(desktop.tones.size(), 2u * 2 * 102);
  EXPECT_GE(secure.lockoutUntil, now() + 299);
  // The held screen is released once the right password is typed.
  EXPECT_EQ(windows.screenHolds, 0);

  windows.typed = {std::nullopt};
  windows.prompts.clear();
  secure.lockoutUntil = 0;
  LockupCommand(context, 1);
  // Cancelling the lock password itself ends the command after that one prompt, holding nothing.
  EXPECT_EQ(windows.prompts, std::vector<std::string>{""}) << "Cancel at the lock prompt";
}

TEST_F(SecureModeTest, RelinquishLocksAgainAndReloadsTheGroupsFromTheFile) {
  RelinquishCommand(context, 1);
  // Relinquish while still locked does nothing but beep.
  ASSERT_EQ(desktop.tones.size(), 1u) << "not unlocked: a beep";

  ProgramGroup& saved = addGroup("Saved");
  saved.autoStart = true;
  // Only "Saved" is written to the groups file before "Unsaved" is added.
  ASSERT_EQ(SaveGroups(), 0);
  addGroup("Unsaved");
  secure.unlocked = true;
  RelinquishCommand(context, 1);
  EXPECT_FALSE(secure.unlocked);
  // Both open group windows close in order; the reload then brings back only what the file held,
  // and "Saved", marked autoStart, is opened again.
  EXPECT_EQ(windows.closed, (std::vector<std::string>{"Saved", "Unsaved"}));
  EXPECT_EQ(GroupTitles(), std::vector<std::string>{"Saved"});
  EXPECT_EQ(windows.opened, std::vector<std::string>{"Saved"});
}

TEST_F(SecureModeTest, ShutdownRunsTheSettableCommandAndCarriesOnWhenItFails) {
  const fs::path record = box.dir.path() / "shut down";
  profile.writeText(kShutdownCommandKey, "touch '" + record.string() + "'");
  desktop.answers = {Answer::No, Answer::Yes};
  // Answering No to the confirmation returns false and runs nothing; the Yes that follows runs the
  // profile's command.
  EXPECT_FALSE(ShutdownCommand(context, 1));
  EXPECT_FALSE(fs::exists(record));
  EXPECT_TRUE(ShutdownCommand(context, 1));
  EXPECT_TRUE(fs::exists(record));
  EXPECT_TRUE(secure.shuttingDown);

  secure.shuttingDown = false;
  // "false" exits with failure, so the command returns false and shuttingDown stays off.
  profile.writeText(kShutdownCommandKey, "false");
  desktop.answers = {Answer::Yes};
  EXPECT_FALSE(ShutdownCommand(context, 1));
  EXPECT_FALSE(secure.shuttingDown);
}

// A restart does not end a lockout: start-up takes the stored end.
TEST_F(SecureModeTest, TheLockoutOutlivesTheProcess) {
  EXPECT_EQ(StoredLockoutEnd(), 0);
  windows.typed = {"wrong"};
  PasswordCommand(context, 1);
  // A wrong password stores the same lockout end the state now holds.
  EXPECT_EQ(StoredLockoutEnd(), secure.lockoutUntil);

  // A fresh state seeded only from the stored end stands for a restart; it still refuses without
  // opening a dialog.
  SecureModeState restarted;
  restarted.lockoutUntil = StoredLockoutEnd();
  GroupContext after{desktop, windows, launch, master, settings, profile, restarted};
  windows.typed = {"Secret"};
  PasswordCommand(after, 1);
  EXPECT_FALSE(restarted.unlocked);
  EXPECT_EQ(windows.typed.size(), 1u) << "no dialog while locked out";
}

// A long lock password is refused, not cut; an unlock must match it whole.
TEST_F(SecureModeTest, LockupRefusesALockPasswordItCannotKeep) {
  // 11 characters, one more than a password keeps.
  windows.typed = {"12345678901"};
  LockupCommand(context, 1);
  EXPECT_EQ(windows.screenHolds, 0);
  EXPECT_EQ(windows.prompts, std::vector<std::string>{""});
  EXPECT_EQ(desktop.boxes.back().text,
            "A password has at most 10 characters; nothing was changed.");
}

TEST_F(SecureModeTest, SettingAPasswordOverDoorProgramsListsThem) {
  ProgramGroup& tools = addGroup("Tools", {"Shell", "Clock", "Manual"});
  // "bash -l" and "/usr/bin/man ls" count as door programs, while "xclock" does not, as the
  // warning shows.
  tools.programs[0]->command = "bash -l";
  tools.programs[1]->command = "xclock";
  tools.programs[2]->command = "/usr/bin/man ls";
  secure.unlocked = true;
  windows.typed = {"Other"};
  PasswordCommand(context, 1);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "Password set.");
  EXPECT_NE(desktop.boxes[1].text.find("Tools: Shell (bash -l)\nTools: Manual (/usr/bin/man ls)"),
            std::string::npos)
      << desktop.boxes[1].text;
  EXPECT_EQ(desktop.boxes[1].text.find("xclock"), std::string::npos);

  desktop.boxes.clear();
  // Clearing the password shows only its own message.
  windows.typed = {""};
  PasswordCommand(context, 1);
  EXPECT_EQ(desktop.boxes.size(), 1u) << "clearing the password warns of nothing";
}

}  // namespace
}  // namespace qx
