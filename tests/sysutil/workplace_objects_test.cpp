/*
 * Tests the workplace object helpers, which write .desktop files under the sandbox's home/Desktop.
 * An object id such as "<QX_n.txt>" corresponds to a file named "QX_n.txt.desktop", and a folder
 * object becomes a "QX_" directory holding its members. Deleting asks through ScriptedDesktop,
 * whose scripted answers and recorded boxes and tones the tests check.
 */
#include "sysutil/workplace_objects.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class WorkplaceObjects : public ::testing::Test {
 protected:
  test::Sandbox sandbox;
  test::ScriptedDesktop desktop;
  // Where the created objects are expected to land.
  std::string desktopDir = sandbox.dir.str() + "/home/Desktop";
  std::string why;
};

TEST_F(WorkplaceObjects, FileObjectClassFollowsTheExtension) {
  // The extension is matched without regard to case; a name with no dot, even "ico", is a data
  // file.
  const std::pair<const char*, const char*> cases[] = {
      {"a.ico", "WPIcon"},  {"A.ICO", "WPIcon"},    {"b.Bmp", "WPBitmap"},
      {"c.txt", "WPDataFile"}, {"noext", "WPDataFile"}, {"ico", "WPDataFile"},
  };
  for (const auto& [file, className] : cases) EXPECT_EQ(FileObjectClass(file), className) << file;
}

TEST_F(WorkplaceObjects, FolderThenProgramAndFileObjectsInIt) {
  ASSERT_TRUE(CreateFolderObject("Tools", why)) << why;
  const auto program = CreateProgramObject("run.sh", ObjectId("Tools"), "/opt/t", why);
  ASSERT_TRUE(program) << why;
  EXPECT_EQ(*program, desktopDir + "/QX_Tools/QX_run.sh.desktop");
  EXPECT_EQ(test::ReadFile(*program),
            "[Desktop Entry]\nType=Application\nName=run.sh\nExec=/opt/t/run.sh %F\n"
            "Path=/opt/t\n");

  // An empty location puts the object directly on the desktop rather than in a folder.
  const auto icon = CreateFileObject("x.ico", "", "/opt/t", why);
  ASSERT_TRUE(icon) << why;
  EXPECT_EQ(*icon, desktopDir + "/QX_x.ico.desktop");
  EXPECT_EQ(test::ReadFile(*icon), "[Desktop Entry]\nType=Link\nName=/opt/t/x.ico\n"
                                   "URL=file:///opt/t/x.ico\nIcon=/opt/t/x.ico\n");
  // A second folder of the same name fails.
  EXPECT_FALSE(CreateFolderObject("Tools", why));
}

TEST_F(WorkplaceObjects, DelObjAsksAndDeletesByIdOnYesOnly) {
  const auto made = CreateFileObject("n.txt", "", "/d", why);
  ASSERT_TRUE(made) << why;

  // No answers are scripted yet; an unknown id gets a Cancel-only box and deletes nothing.
  DeleteObjectById(desktop, 7, "<QX_missing>");
  // Answers are used in order: No keeps the file, then Yes removes it, giving three boxes in all.
  desktop.answers = {Answer::No, Answer::Yes};
  DeleteObjectById(desktop, 7, "<QX_n.txt>");
  EXPECT_TRUE(fs::exists(*made));
  DeleteObjectById(desktop, 7, "<QX_n.txt>");
  EXPECT_FALSE(fs::exists(*made));

  ASSERT_EQ(desktop.boxes.size(), 3u);
  EXPECT_EQ(desktop.boxes[0].text, "Can't find object \"<QX_missing>\"");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
  EXPECT_EQ(desktop.boxes[1].text,
            "WARNING:  This will remove the object \"<QX_n.txt>\".  Proceed?");
  EXPECT_EQ(desktop.boxes[1].buttons, Buttons::YesNo);
}

TEST_F(WorkplaceObjects, DelLastDeletesTheLastObjectOnceThenBeeps) {
  const auto made = CreateObject("WPDataFile", "/d/last", "", {{"OBJECTID", "<QX_last>"}}, why);
  ASSERT_TRUE(made) << why;
  TheLastObject().remember(*made);
  DeleteLastObject(desktop, 7);
  EXPECT_FALSE(fs::exists(*made));
  EXPECT_TRUE(desktop.tones.empty());
  // The last object is already gone, so this call only sounds a 100 Hz tone for 100 ms.
  DeleteLastObject(desktop, 7);
  ASSERT_EQ(desktop.tones.size(), 1u);
  EXPECT_EQ(desktop.tones[0].hz, 100);
  EXPECT_EQ(desktop.tones[0].ms, 100);
}

TEST_F(WorkplaceObjects, ClassesSortBothWays) {
  const std::vector<std::string> classes{"WPProgram", "WPBitmap", "WPFolder"};
  // false sorts ascending, true descending.
  EXPECT_EQ(SortedClasses(classes, false),
            (std::vector<std::string>{"WPBitmap", "WPFolder", "WPProgram"}));
  EXPECT_EQ(SortedClasses(classes, true),
            (std::vector<std::string>{"WPProgram", "WPFolder", "WPBitmap"}));
}

}  // namespace
}  // namespace qx
