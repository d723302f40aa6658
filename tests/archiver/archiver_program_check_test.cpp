/*
 * Checks that ConfirmArchiverProgram asks a yes/no question before running a command whose program
 * is a DOS executable, and lets other commands through without asking. The fixture puts two
 * executables in a sandbox bin directory that is the whole PATH: one starting with the MZ header
 * bytes, one a copy of /bin/true. Scripted answers are used up in order, one for each box shown.
 */
#include "archiver/archiver_program_check.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;
using test::ScriptedDesktop;

class ArchiverProgramCheck : public ::testing::Test {
 protected:
  ArchiverProgramCheck() {
    box.env.set("PATH", (box.dir.path() / "bin").string());
    // The length is given because the bytes hold a NUL that would otherwise end the string.
    program("dosarc", std::string("MZ\x90\0\3\0", 6));
    program("elfarc", ReadFile("/bin/true"));
  }
  void program(const std::string& name, const std::string& content) {
    // The execute bit is added so that a PATH search treats the file as a program.
    fs::permissions(box.dir.write("bin/" + name, content), fs::perms::owner_exec,
                    fs::perm_options::add);
  }
  Sandbox box;
  ScriptedDesktop desktop;
};

TEST_F(ArchiverProgramCheck, DosArchiverRunsOnlyAfterYes) {
  const std::string command = "dosarc v -y";
  // An Error answer is treated the same as No.
  desktop.answers = {Answer::Yes, Answer::No, Answer::Error};
  const WindowId owner = 7;
  EXPECT_TRUE(ConfirmArchiverProgram(command, desktop, owner));
  EXPECT_FALSE(ConfirmArchiverProgram(command, desktop, owner));
  EXPECT_FALSE(ConfirmArchiverProgram(command, desktop, owner));
  ASSERT_EQ(desktop.boxes.size(), 3u);
  const test::RecordedBox& box = desktop.boxes[0];
  EXPECT_EQ(box.text,
            "Are you sure you want to run that DOS archiver \"dosarc v -y\"?\n\nIt won't work...");
  EXPECT_EQ(box.owner, owner);
  EXPECT_EQ(box.buttons, Buttons::YesNo);
  EXPECT_EQ(box.icon, Icon::None);
}

TEST_F(ArchiverProgramCheck, OtherProgramsRunWithoutQuestion) {
  const std::string commands[] = {"elfarc l", "missingarc l",
                                  (box.dir.path() / "bin/elfarc").string() + " -l", ""};
  for (const std::string& command : commands)
    EXPECT_TRUE(ConfirmArchiverProgram(command, desktop)) << command;
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ArchiverProgramCheck, DosArchiverNamedByFullPathIsAskedToo) {
  desktop.answers = {Answer::No};
  // A full path with no arguments is still read and recognised as DOS.
  EXPECT_FALSE(ConfirmArchiverProgram((box.dir.path() / "bin/dosarc").string(), desktop));
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

}  // namespace
}  // namespace qx
