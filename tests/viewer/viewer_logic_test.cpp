// Titles.
#include <gtest/gtest.h>

#include "viewer/viewer_record.h"

namespace qx {
namespace {

TEST(ViewerLogicTest, TitleShowsTheLast44Characters) {
  EXPECT_EQ(ViewerTitle(""), "QX:  <Untitled>");
  EXPECT_EQ(ViewerTitle("/tmp/a.txt"), "QX:  /tmp/a.txt");
  const std::string longName = "/very/long/" + std::string(40, 'd') + "/name.txt";
  // The name is longer than 44 characters, so only its last 44 follow the "QX:  " prefix.
  EXPECT_EQ(ViewerTitle(longName), "QX:  " + longName.substr(longName.size() - 44));
  // Characters, not bytes: 44 two-byte letters are shown whole.
  std::string umlauts;
  for (int i = 0; i < 50; ++i) umlauts += "\xC3\xA4";
  // 50 two-byte letters make 100 bytes; the last 44 letters are the last 88 bytes.
  EXPECT_EQ(ViewerTitle("/" + umlauts), "QX:  " + umlauts.substr(umlauts.size() - 88));
}

}  // namespace
}  // namespace qx
