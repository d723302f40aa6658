#include "launch/secure_policy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "frame/password_hash.h"
#include "launch/door_programs.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The administrator's file is believed only when no one but root can have
// written it; then its hash locks QX whatever the user's profile says.
TEST(SecurePolicy, OnlyARootOwnedFileNoOneElseWritesLocks) {
  if (geteuid() != 0) GTEST_SKIP() << "a file owned by root needs root to make";
  test::TempDir dir;
  const std::string hash = MakePasswordHash("admin").value();
  const std::string text = "# the site's lock\n[QX]\nPassword = " + hash +
                           "\r\nShutdownCommand=/sbin/halt\n";
  struct Case {
    std::string name;
    std::string text;
    uid_t owner;
    mode_t mode;
    bool locks;
  };
  const std::vector<Case> cases = {
      {"good", text, 0, 0644, true},
      {"user's", text, 65534, 0644, false},
      {"group-writable", text, 0, 0664, false},
      {"world-writable", text, 0, 0646, false},
      {"no hash", "[QX]\nShutdownCommand=/sbin/halt\n", 0, 0644, false},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.write(c.name, c.text);
    ASSERT_EQ(chown(file.c_str(), c.owner, 0), 0);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    std::string refusal;
    const std::optional<SecurePolicy> policy = ReadSecurePolicy(file.string(), refusal);
    ASSERT_EQ(policy.has_value(), c.locks) << c.name;
    // A file QX may not trust is refused with a reason; one without a hash is no lock.
    EXPECT_EQ(refusal.empty(), c.locks || c.text != text) << c.name;
    if (!policy) continue;
    EXPECT_EQ(policy->passwordHash, hash);
    EXPECT_EQ(policy->shutdownCommand, "/sbin/halt");
  }
  fs::create_symlink(dir.path() / "good", dir.path() / "link");
  std::string refusal;
  EXPECT_FALSE(ReadSecurePolicy((dir.path() / "link").string(), refusal))
      << "a link is not followed";
  EXPECT_EQ(refusal, "it is a link");
  EXPECT_FALSE(ReadSecurePolicy((dir.path() / "missing").string(), refusal));
  EXPECT_EQ(refusal, "") << "no file, no lock";
  // Root's file that the user may not read: refused with the system's reason.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((dir.path() / "good").c_str(), 0600), 0);
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
    EXPECT_FALSE(ReadSecurePolicy((dir.path() / "good").string(), refusal));
  }));
  if (geteuid() == 0) EXPECT_EQ(refusal, "Permission denied");
  ASSERT_EQ(chmod((dir.path() / "good").c_str(), 0644), 0);

  // A profile without a password, or with another one, does not undo the lock.
  for (const std::string& own : {std::string(), MakePasswordHash("mine").value()}) {
    Settings settings;
    settings.passwordHash = own;
    SecureModeState secure;
    ApplySecurePolicy(*ReadSecurePolicy((dir.path() / "good").string(), refusal), settings,
                      secure);
    EXPECT_TRUE(IsLocked(settings, secure));
    EXPECT_FALSE(PasswordMatches("mine", settings.passwordHash));
    EXPECT_TRUE(PasswordMatches("admin", settings.passwordHash));
    EXPECT_TRUE(secure.policy);
  }
}

TEST(DoorPrograms, ShellsTerminalsPagersEditorsAndFileManagersAreKnown) {
  for (const char* door : {"bash", "/bin/sh -c 'xclock'", "  xterm -e top", "man bash", "less",
                           "vi /etc/motd", "editor", "$SHELL", "nautilus ~", "xdg-open .", " "})
    EXPECT_TRUE(IsDoorCommand(door)) << door;
  for (const char* fine : {"xclock", "xcalc", "zip -e a.zip *", "top", "shred x", "bashful"})
    EXPECT_FALSE(IsDoorCommand(fine)) << fine;
  EXPECT_EQ(DoorPrograms(DefaultGroups()), std::vector<std::string>{})
      << "the shipped example groups offer no way out";
}

}  // namespace
}  // namespace qx
