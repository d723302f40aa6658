// The Copy/Move dialog's decisions on real files: where it opens, what its
// list holds, "Okay" in copy/move mode and in select-path mode.
#include "filemgr/copy_move_request.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file_op_fixtures.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

struct DialogFixture : ::testing::Test {
  test::Sandbox box;
  test::TestDoors t;
  std::string root = fs::canonical(box.dir.path()).string() + "/w";

  DialogFixture() { fs::create_directories(root); }
  CopyMoveRequest request;

  void open(const std::string& source, bool move) {
    request.source = request.startDirectory = source;
    request.move = move;
    request.openingDirectory = root;
    OpenCopyMove(request);
  }
};

TEST_F(DialogFixture, OpensWhereTheStartNamesADirectoryAndListsSubdirectories) {
  box.dir.write("w/file.txt", "x");
  fs::create_directories(root + "/sub/inner");
  fs::create_directories(root + "/.hidden");
  open("file.txt", true);
  EXPECT_EQ(request.dialogDirectory, root);
  EXPECT_EQ(CopyMoveTitle(request), "QX: Move File");
  EXPECT_EQ(DialogSubdirectories(request), (std::vector<std::string>{"..", "sub"}));
  request.showHidden = true;
  EXPECT_EQ(DialogSubdirectories(request), (std::vector<std::string>{"..", ".hidden", "sub"}));
  open("sub", false);
  EXPECT_EQ(request.dialogDirectory, root + "/sub");
  EXPECT_TRUE(EnterDialogDirectory(request, "inner"));
  EXPECT_TRUE(EnterDialogDirectory(request, ".."));
  EXPECT_EQ(request.dialogDirectory, root + "/sub");
  EXPECT_FALSE(EnterDialogDirectory(request, "missing"));
  EXPECT_EQ(request.dialogDirectory, root + "/sub");
}

TEST_F(DialogFixture, OkayInCopyOrMoveMode) {
  box.dir.write("w/a.txt", "a");
  box.dir.write("w/sub/taken.txt", "old");
  fs::create_directories(root + "/sub/dir.txt");
  open("a.txt", false);
  // Unchanged name in the unchanged directory: nothing, the dialog stays.
  EXPECT_EQ(CopyMoveOkay(t.desktop, t.dialogs, 1, request, ""), DialogStep::StayOpen);
  EXPECT_TRUE(t.desktop.boxes.empty());

  ASSERT_TRUE(EnterDialogDirectory(request, "sub"));
  // A directory in the way: a beep and a warning.
  EXPECT_EQ(CopyMoveOkay(t.desktop, t.dialogs, 1, request, "dir.txt"), DialogStep::StayOpen);
  EXPECT_EQ(t.boxTexts().back(), "Selection exists and is not a normal file");
  EXPECT_EQ(t.desktop.tones.back().hz, 50);
  // A file in the way: No keeps it and the dialog.
  t.desktop.answers = {Answer::No};
  EXPECT_EQ(CopyMoveOkay(t.desktop, t.dialogs, 1, request, "taken.txt"), DialogStep::StayOpen);
  EXPECT_EQ(t.boxTexts().back(),
            "File \"" + root + "/sub/taken.txt\"already exists.  Overwrite?");
  EXPECT_EQ(test::ReadFile(root + "/sub/taken.txt"), "old");
  // A typed path: only its last part names the file, in the dialog's directory.
  EXPECT_EQ(CopyMoveOkay(t.desktop, t.dialogs, 1, request, "x/y/copy.txt"), DialogStep::Close);
  EXPECT_EQ(test::ReadFile(root + "/sub/copy.txt"), "a");
  EXPECT_TRUE(fs::exists(root + "/a.txt"));

  // Move mode over a file after Yes; a failed move is reported and closes.
  open("a.txt", true);
  ASSERT_TRUE(EnterDialogDirectory(request, "sub"));
  t.desktop.answers = {Answer::Yes};
  EXPECT_EQ(CopyMoveOkay(t.desktop, t.dialogs, 1, request, "taken.txt"), DialogStep::Close);
  EXPECT_EQ(test::ReadFile(root + "/sub/taken.txt"), "a");
  EXPECT_FALSE(fs::exists(root + "/a.txt"));
  EXPECT_EQ(CopyMoveOkay(t.desktop, t.dialogs, 1, request, "again.txt"), DialogStep::Close);
  EXPECT_EQ(t.boxTexts().back(), "Move of \"" + root + "/a.txt\" to \"" + root +
                                     "/sub/again.txt\" failed:  No such file or directory");
}

TEST_F(DialogFixture, OkayInSelectPathMode) {
  fs::create_directories(root + "/there");
  request.selectPath = true;
  request.mustNotExist = true;
  request.openingDirectory = root;
  OpenCopyMove(request);
  EXPECT_EQ(CopyMoveTitle(request), "QX: Select Path");
  EXPECT_EQ(SelectPathOkay(t.desktop, 1, request, "there"), DialogStep::StayOpen);
  EXPECT_EQ(t.boxTexts().back(), "Pathname \"there\" exists.");
  EXPECT_EQ(SelectPathOkay(t.desktop, 1, request, "new"), DialogStep::Close);
  EXPECT_EQ(request.result, root + "/new");

  // Without must-not-exist: a missing directory is made after Yes, and the
  // full path comes back; an empty field leaves the result as it was.
  request.mustNotExist = false;
  t.desktop.answers = {Answer::Yes};
  EXPECT_EQ(SelectPathOkay(t.desktop, 1, request, "made/deep"), DialogStep::Close);
  EXPECT_EQ(t.boxTexts().back(), "Directory \"made/deep\" doesn't exist.  Create it?");
  EXPECT_EQ(request.result, root + "/made/deep");
  EXPECT_EQ(SelectPathOkay(t.desktop, 1, request, ""), DialogStep::Close);
  EXPECT_EQ(request.result, root + "/made/deep");
  t.desktop.answers = {Answer::No};
  EXPECT_EQ(SelectPathOkay(t.desktop, 1, request, "declined"), DialogStep::StayOpen);
  EXPECT_FALSE(fs::exists(root + "/declined"));
}

}  // namespace
}  // namespace qx
