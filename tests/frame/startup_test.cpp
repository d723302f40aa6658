/*
 * Tests the startup command-line rules. ApplyCommandLineRules runs first and may set the shell
 * flag, the NoWarn and Launcher settings, and rewrite the arguments. ApplyPasswordRule then runs
 * on that result. It reports secure mode, removes a matching password argument and clears the
 * stored password for this run.
 */
#include "frame/startup.h"

#include <gtest/gtest.h>

#include "frame/password_hash.h"

namespace qx {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineRules, WindowAloneMakesQxTheShell) {
  struct Case {
    Args arguments;
    bool shell;
    Args after;
  };
  // Only a single argument WINDOW or window turns shell mode on, and the argument list then
  // becomes one empty string. An extra argument, a longer word or no arguments leave everything
  // unchanged.
  for (const Case& c : {Case{{"WINDOW"}, true, {""}}, Case{{"window"}, true, {""}},
                        Case{{"WINDOW", "x"}, false, {"WINDOW", "x"}},
                        Case{{"WINDOWS"}, false, {"WINDOWS"}}, Case{{}, false, {}}}) {
    Settings settings;
    bool shell = false;
    Args arguments = c.arguments;
    ApplyCommandLineRules(arguments, settings, shell);
    EXPECT_EQ(shell, c.shell);
    EXPECT_EQ(settings.NoWarn, c.shell);
    EXPECT_EQ(settings.Launcher, c.shell);
    EXPECT_EQ(arguments, c.after);
  }
}

TEST(CommandLineRules, PasswordOpensTheMasterWindowAnythingElseSecureMode) {
  // The setting holds the hash made here, not the plain text. Calling value() assumes
  // MakePasswordHash succeeded.
  const std::string hash = MakePasswordHash("Secret").value();
  struct Case {
    Args arguments;
    bool secure;
    bool noWarn;
    Args after;
  };
  // The password match is case-sensitive. Secret is removed from the list and ends secure mode,
  // while secret stays and gives secure mode. In the WINDOW case the window rule has already left
  // {""}, which then fails the password.
  for (const Case& c : {Case{{"Secret", "a.zip"}, false, true, {"a.zip"}},
                        Case{{"secret"}, true, false, {"secret"}},
                        Case{{"other"}, true, false, {"other"}}, Case{{}, true, false, {}},
                        Case{{"WINDOW"}, true, true, {""}}}) {
    Settings settings;
    settings.Password = hash;
    bool shell = false;
    Args arguments = c.arguments;
    ApplyCommandLineRules(arguments, settings, shell);
    EXPECT_EQ(settings.NoWarn, c.noWarn) << c.arguments.size();
    EXPECT_EQ(ApplyPasswordRule(arguments, settings), c.secure);
    EXPECT_EQ(arguments, c.after);
    // Dropped for this run only: a later save writes the password empty.
    EXPECT_EQ(settings.Password.empty(), !c.secure);
  }

  // With no stored password, ApplyPasswordRule reports no secure mode and leaves the arguments
  // untouched.
  Settings none;
  Args arguments = {"x"};
  EXPECT_FALSE(ApplyPasswordRule(arguments, none));
  EXPECT_EQ(arguments, Args{"x"});
}

}  // namespace
}  // namespace qx
