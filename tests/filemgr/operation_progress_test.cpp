// When long work shows progress: several files, or one file over 64 MiB.
#include "filemgr/operation_progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "file_op_fixtures.h"
#include "filemgr/file_op_shared.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

TEST(OperationProgressTest, OpensForSeveralFilesOrOneLargeFile) {
  test::TempDir dir;
  const std::string small = dir.write("small", "x").string();
  const std::string large = dir.write("large", "").string();
  // truncate makes the file one byte over the threshold without writing data; "edge" is exactly at
  // the threshold and must not open a window, so the test is strictly greater than.
  ASSERT_EQ(truncate(large.c_str(), kProgressThreshold + 1), 0);  // sparse: no real data
  const std::string edge = dir.write("edge", "").string();
  ASSERT_EQ(truncate(edge.c_str(), kProgressThreshold), 0);
  struct Case {
    std::vector<std::string> paths;
    bool opens;
  } cases[] = {
      {{small}, false}, {{edge}, false}, {{large}, true}, {{small, small}, true}, {{}, false}};
  for (const Case& c : cases) {
    // A new dialogs double per case, so a window opened by one case is not counted in the next.
    test::FileOpDialogsDouble dialogs;
    OperationProgress progress(dialogs, 1, "QX: Copy", c.paths);
    // The progress window counts as opened when its title reached the double, and at most one is
    // expected.
    EXPECT_EQ(dialogs.progressTitles.size(), c.opens ? 1u : 0u);
  }
}

}  // namespace
}  // namespace qx
