// View of members with awkward names: each is extracted into the window
// directory under its own name and its copy holds that member's text.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "contents/command_lines.h"
#include "contents/contents_commands.h"
#include "support/listed_record.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNames = {"back\\slash.txt", "a\tb.txt",       "  lead.txt",
                                         "café ü.txt",      "bad\xe9.txt",    "-dash.txt",
                                         "$(touch pwned)",  "a -> b.txt"};

// The archive, and how its tool makes it from the tree.
using Kind = std::pair<const char*, const char*>;

class ViewMember : public ::testing::TestWithParam<Kind>, protected test::ListedRecord {};

TEST_P(ViewMember, EachAwkwardNameIsViewedFromItsOwnCopy) {
  for (const std::string& name : kNames) box.dir.write("tree/" + name, name);
  const std::string make = "cd tree && " + std::string(GetParam().second);
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  ASSERT_TRUE(list(GetParam().first));
  ASSERT_EQ(record.entries.size(), kNames.size());
  for (std::size_t i = 0; i < record.entries.size(); ++i) {
    record.current = i;
    const std::string name(record.entries[i].name);
    const std::optional<std::string> copy = FetchCurrent(record, desktop, 1);
    ASSERT_TRUE(copy) << name;
    EXPECT_EQ(*copy, record.windowDir + "/" + MemberFileName(name));
    EXPECT_EQ(test::ReadFile(*copy), name);
    DropCurrentCopy(record);
  }
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
  EXPECT_FALSE(fs::exists(box.dir.path() / "tree/pwned"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewMember,
                         ::testing::Values(Kind{"t.tar", "tar -cf ../t.tar -- *"},
                                           Kind{"t.zip", "zip -q ../t.zip -- *"},
                                           Kind{"t.7z", "7z a -bd ../t.7z -- * >/dev/null"}));

}  // namespace
}  // namespace qx
