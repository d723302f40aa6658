// The kept output of a list run: in memory up to a limit, in a file past it.
#include "archiver/list_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The bytes this process holds in list output memory files.
std::size_t MemoryHeld() {
  std::size_t total = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    struct stat st {};
    if (target.starts_with("/memfd:qx-list-output") && stat(entry.path().c_str(), &st) == 0)
      total += static_cast<std::size_t>(st.st_size);
  }
  return total;
}

std::string ReadAll(const ListOutput& output) {
  std::string text;
  output.read([&](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
}

// A lister that floods its output fills no more memory than the limit: the
// output moves whole to an unnamed file, or, with no place for one, is given
// up (and its memory with it).
TEST(ListOutputTest, PastItsMemoryLimitTheOutputMovesToAFileOrIsGivenUp) {
  constexpr std::size_t kLimit = 4096;
  test::TempDir dir;
  ListOutput output(dir.str(), kLimit);
  ListOutput nowhere(dir.str() + "/missing", kLimit);
  std::string expected;
  bool keptNowhere = true;
  for (int i = 0; i < 1000; ++i) {
    const std::string line = "-rw-r--r-- 1024 member" + std::to_string(i) + ".txt\n";
    EXPECT_TRUE(output.write(line));
    keptNowhere = nowhere.write(line) && keptNowhere;
    expected += line;
    EXPECT_LE(MemoryHeld(), 2 * kLimit);
  }
  EXPECT_EQ(MemoryHeld(), 0u);
  EXPECT_EQ(output.size(), expected.size());
  EXPECT_EQ(ReadAll(output), expected);
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the file has no name";
  EXPECT_FALSE(keptNowhere);
  EXPECT_FALSE(nowhere.read([](std::string_view) { return true; }));
}

}  // namespace
}  // namespace qx
