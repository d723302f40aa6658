// Members dragged out of a contents window are extracted first, into a
// directory of the window directory: the drag gets every member or none,
// and a failure leaves nothing behind.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contents/contents_commands.h"
#include "support/listed_record.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The names starting with "drag." in `dir`.
std::vector<std::string> DragDirectories(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("drag.")) names.push_back(entry.path());
  return names;
}

class DragExtract : public test::ListedRecord, public ::testing::Test {
 protected:
  DragExtract() {
    box.dir.write("a.txt", "one\n");
    box.dir.write("b.txt", "two\n");
    const std::string make = "cd " + box.dir.str() + " && zip -q two.zip a.txt b.txt";
    EXPECT_EQ(std::system(make.c_str()), 0);
    EXPECT_TRUE(list("two.zip"));
    settings.useForeground = false;
  }

  std::optional<std::vector<std::string>> drag(const std::vector<std::size_t>& members) {
    return ExtractForDrag(record, desktop, settings, 1, members);
  }

  Settings settings;
};

TEST_F(DragExtract, HandsOverEveryMemberExtracted) {
  const auto files = drag({0, 1});
  ASSERT_TRUE(files);
  ASSERT_EQ(files->size(), 2u);
  EXPECT_EQ(test::ReadFile((*files)[0]), "one\n");
  EXPECT_EQ(test::ReadFile((*files)[1]), "two\n");
  EXPECT_TRUE(desktop.boxes.empty());
}

// The archive lost a member since it was listed: the archiver extracts the
// other one and fails. Half a drag would pass for all of it.
TEST_F(DragExtract, AFailedMemberLeavesNothingToDrag) {
  const std::string remove = "cd " + box.dir.str() + " && zip -q -d two.zip b.txt";
  ASSERT_EQ(std::system(remove.c_str()), 0);
  EXPECT_FALSE(drag({0, 1}));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text.rfind("A marked member could not be extracted", 0), 0u)
      << desktop.boxes[0].text;
  EXPECT_TRUE(DragDirectories(record.windowDir).empty());
}

// Without a window directory nothing is made anywhere else (root's "/" would
// take a "drag.XXXXXX"), and the message names no stale reason.
TEST_F(DragExtract, NoWindowDirectoryIsSaid) {
  record.windowDir.clear();
  const std::vector<std::string> before = DragDirectories("/");
  EXPECT_FALSE(drag({0}));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Can't switch to directory \"\".");
  EXPECT_EQ(DragDirectories("/"), before);
}

}  // namespace
}  // namespace qx
