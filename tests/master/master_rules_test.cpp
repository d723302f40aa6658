// The master window's rules that need no window: the drive list, selection
// tracking, type-ahead, masks typed with a path, the saved
// masks and the default action's choice.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "filemgr/drive_list.h"
#include "filemgr/mask_slots.h"
#include "launch/association.h"
#include "master/default_action.h"
#include "master/file_selection.h"
#include "master/type_ahead.h"
#include "master/typed_path.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// StorageMountPoints keeps only the storage mounts in the text. proc, tmpfs, squashfs and the
// overlay on / drop out, the repeated /boot line is listed once, and the escape \040 in the mount
// point reads back as a space.
TEST(DriveListTest, DrivesAreStorageMountsWithRootAndHomeFirst) {
  std::istringstream mounts(
      "overlay / overlay rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sda1 /boot ext4 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
      "server:/export /net nfs4 rw 0 0\n"
      "sshfs#me@h: /mnt/s fuse.sshfs rw 0 0\n"
      "/dev/loop3 /snap/core squashfs ro 0 0\n"
      "/dev/sda1 /boot ext4 rw 0 0\n");
  EXPECT_EQ(StorageMountPoints(mounts), (Names{"/boot", "/media/usb stick", "/net", "/mnt/s"}));
  // DriveList puts / first and the home directory it is given second; the rest depends on the
  // machine, so only those two are checked.
  const Names drives = DriveList("/home/me");
  ASSERT_GE(drives.size(), 2u);
  EXPECT_EQ(drives[0], "/");
  EXPECT_EQ(drives[1], "/home/me");
}

TEST(FileSelectionTest, TheFilenameFieldNamesTheFileSelectedLast) {
  struct Case {
    std::vector<int> old, now;
    int anchor;
  };
  // Each case is the selection before and after one change, with the row expected as anchor: the
  // row just added, else the highest row still selected, else -1 once nothing is.
  const Case cases[] = {
      {{}, {4}, 4},           // the first click
      {{4}, {1, 4}, 1},       // a second file, before the first in the list
      {{1, 4}, {1, 4, 9}, 9},
      {{1, 4, 9}, {1, 4}, 4},  // the last one deselected: the highest left
      {{1, 4}, {}, -1},
      {{}, {2, 3, 7}, 7},      // several at once from nothing: the highest
  };
  for (const Case& c : cases) {
    const SelectionUpdate update = TrackSelection(c.old, c.now);
    EXPECT_EQ(update.anchor, c.anchor);
    // The new selection comes back unchanged in every case.
    EXPECT_EQ(update.selection, c.now);
  }
}

TEST(TypedTextTest, TypeAheadAndMasksWithPaths) {
  // Typed text splits at each '/' into the pieces to match, with empty pieces dropped, so a
  // leading slash adds nothing and empty text gives no prefix.
  EXPECT_EQ(TypeAheadPrefixes(""), Names{});
  EXPECT_EQ(TypeAheadPrefixes("rea"), Names{"rea"});
  EXPECT_EQ(TypeAheadPrefixes("src/ma"), (Names{"src", "ma"}));
  EXPECT_EQ(TypeAheadPrefixes("/us"), Names{"us"});

  struct Case {
    const char* text;
    std::optional<std::string> mask;
    const char* path;
  };
  const Case cases[] = {
      {"*.txt;*.doc", "*.txt;*.doc", ""},
      {"src/*.c", "*.c", "src/"},
      {"/tmp/a?", "a?", "/tmp/"},
      {"docs", std::nullopt, "docs"},
      {"/a*/b", "b", "/a*/"},
  };
  for (const Case& c : cases) {
    const MaskedPath split = SplitMaskFromPath(c.text);
    EXPECT_EQ(split.mask, c.mask) << c.text;
    EXPECT_EQ(split.path, c.path) << c.text;
  }
}

TEST(MaskSlotsTest, AddDeleteAndTheirRefusals) {
  test::ScriptedDesktop desktop;
  Settings settings;
  settings.masks = {};
  // A blank entry is refused with a message. *.ZIP is refused as already listed because *.zip is,
  // so the comparison ignores case.
  EXPECT_FALSE(AddMask(desktop, 0, settings, ""));
  EXPECT_TRUE(AddMask(desktop, 0, settings, "*.zip"));
  EXPECT_TRUE(AddMask(desktop, 0, settings, "*.C"));
  EXPECT_FALSE(AddMask(desktop, 0, settings, "*.ZIP"));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "The mask entry field is blank; nothing to save.");
  EXPECT_EQ(desktop.boxes[1].text, "The current mask is already in the list box.");
  // The list box shows the saved masks sorted, not in slot order, since *.zip sits in slot 0 and
  // *.C in slot 1.
  EXPECT_EQ(MaskListItems(settings), (Names{"*.C", "*.zip"}));

  EXPECT_FALSE(DeleteMask(desktop, 0, settings, ""));
  EXPECT_EQ(desktop.boxes.back().text, "Highlight a mask in the list box first.");
  // Deleting *.c removes the stored *.C, again without regard to case, and frees slot 1 for the
  // next add.
  EXPECT_TRUE(DeleteMask(desktop, 0, settings, "*.c"));
  EXPECT_EQ(MaskListItems(settings), Names{"*.zip"});
  EXPECT_TRUE(AddMask(desktop, 0, settings, "*.h"));
  EXPECT_EQ(settings.masks[1], "*.h");  // the first empty slot

  // Slots 0 and 1 are taken, so these 24 adds fill slots 2 to 25, 26 slots in all; successful adds
  // show no box.
  for (int i = 2; i < 26; ++i) ASSERT_TRUE(AddMask(desktop, 0, settings, std::to_string(i)));
  const std::size_t said = desktop.boxes.size();
  EXPECT_FALSE(AddMask(desktop, 0, settings, "*.full"));  // every slot taken: silence
  EXPECT_EQ(desktop.boxes.size(), said);
}

// The last argument decides for an executable outside launcher mode: false gives Exec, true gives
// Open. In launcher mode both the executable and run.sh, which was never made executable, give
// Exec, while the archive still gives Open.
TEST(DefaultActionTest, LauncherStartsProgramsAndAssociationsElseOpens) {
  test::Sandbox box;
  test::ScriptedDesktop desktop;
  const std::string tool = box.dir.write("tool", "#!/bin/sh\n").string();
  chmod(tool.c_str(), 0755);
  const std::string script = box.dir.write("run.sh", "echo hi\n").string();
  const std::string text = box.dir.write("notes.txt", "text\n").string();
  const std::string archive = box.dir.write("a.zip", "PK").string();
  Settings settings;

  EXPECT_EQ(ChooseFileAction(desktop, 0, tool, settings, false), FileAction::Exec);
  EXPECT_EQ(ChooseFileAction(desktop, 0, tool, settings, true), FileAction::Open);
  settings.launcherMode = true;
  EXPECT_EQ(ChooseFileAction(desktop, 0, tool, settings, true), FileAction::Exec);
  EXPECT_EQ(ChooseFileAction(desktop, 0, script, settings, true), FileAction::Exec);
  EXPECT_EQ(ChooseFileAction(desktop, 0, archive, settings, true), FileAction::Open);

  box.env.set("TERMINAL", "true");  // the association's session starts nothing visible
  TheAssociations().list = {Association{"*.txt", "true %*", LaunchFlags{}}};
  // A matching association is run inside ChooseFileAction, which then reports Done; once the list
  // is empty the same file falls back to Open.
  EXPECT_EQ(ChooseFileAction(desktop, 0, text, settings, true), FileAction::Done);
  TheAssociations().list.clear();
  EXPECT_EQ(ChooseFileAction(desktop, 0, text, settings, true), FileAction::Open);
}

}  // namespace
}  // namespace qx
