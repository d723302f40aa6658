/*
 * Tests wildcard masks. MatchMask compares a name to one mask case-insensitively, with no
 * backtracking, treating "/" and "\" alike and "?" as one whole character. SplitMaskList cuts a
 * semicolon list into at most 25 masks. MatchMaskList applies inclusions and "/"-prefixed
 * exclusions in list order. ListMatching lists a directory through such a list.
 */
#include "frame/mask_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

struct MaskCase {
  std::string mask;
  std::string name;
  bool matches;
};

// A "*" runs only up to the next character of the mask. In "*.txt" against "read.me.txt" it stops
// at the first ".", and "me.txt" is then left unmatched.
TEST(MatchMask, Table) {
  const MaskCase cases[] = {
      {"*.*", "makefile", true},
      {"*.*", "a.b", true},
      {"*", "anything.at.all", true},
      {"*.txt", "read.me.txt", false},  // the star stops at the first "."
      {"abc.*", "abc", false},
      {"abc.*", "abc.d", true},
      {"ab?", "ab", false},
      {"ab?", "abc", true},
      {"a?c", "a.c", false},
      {"a?c", "abc", true},
      {"*a", "bab", false},  // no backtracking
      {"*a*", "bab", true},
      {"*a", "ba", true},
      {"ABC", "abc", true},
      {"abc", "abd", false},
      {"abc", "abcd", false},
      {"abcd", "abc", false},
      {"a/b", "a\\b", true},
      {"a\\b", "a/b", true},
      {"a?b", "a/b", false},
      {"*B", "abB", true},  // the star's stop compares exactly: it passes "b"
      {"*B", "ab", false},
      {"ÄBC", "äbc", true},
      {"a\xC4*", "A\xC4x", true},   // invalid bytes compare as themselves
      {"a\xC4", "aÄ", false},
      {"??", "äö", true},            // "?" takes a whole character
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(MatchMask(c.name, c.mask), c.matches) << c.mask << " vs " << c.name;
}

TEST(MaskList, Splitting) {
  using V = std::vector<std::string>;
  // An empty list means everything ("*"), while a list of only separators holds no masks at all.
  EXPECT_EQ(SplitMaskList(""), V{"*"});
  EXPECT_EQ(SplitMaskList(";;;"), V{});
  EXPECT_EQ(SplitMaskList(";*.c;;*.h;"), (V{"*.c", "*.h"}));
  std::string many;
  // Twenty-six masks "a*" to "z*"; only the first 25 are kept, so "z*" is lost and "zebra" fails.
  for (char c = 'a'; c <= 'z'; ++c) many += std::string(1, c) + "*;";
  const V masks = SplitMaskList(many);
  ASSERT_EQ(masks.size(), 25u);
  EXPECT_EQ(masks.back(), "y*");
  EXPECT_FALSE(MatchMaskList(masks, "zebra"));  // the 26th mask is ignored
  EXPECT_TRUE(MatchMaskList(masks, "yak"));
}

struct ListCase {
  std::string list;
  std::string name;
  bool shown;
};

TEST(MaskList, ExclusionsAndOrder) {
  const ListCase cases[] = {
      {"/*.obj;*", "main.obj", false},
      {"/*.obj;*", "main.c", true},
      {"*.txt;/*.txt", "a.txt", true},  // the inclusion comes first
      {"*.txt;/*.txt", "a.c", false},
      {"*.c;*.h", "x.h", true},
      {"*.c;*.h", "x.o", false},
      {"/*.bak", "x.bak", false},  // a single mask is matched as written
      {"/*.bak", "x.c", false},
      {";", "x.c", false},
      {"", "x.c", true},
      {"/*.o;/*.a", "x.c", false},  // only exclusions admit nothing
  };
  for (const ListCase& c : cases)
    EXPECT_EQ(MatchMaskList(SplitMaskList(c.list), c.name), c.shown) << c.list << " vs " << c.name;
}

TEST(MaskList, ListsDirectoryWithoutFollowingLinks) {
  test::TempDir dir;
  dir.write("a.txt", "");
  dir.write("b.obj", "");
  dir.write("sub/inner.txt", "");
  fs::create_symlink("sub", dir.path() / "link.txt");
  // "b.obj" is excluded, and "*" admits the rest. "link.txt" is reported as a symlink, not as the
  // directory it points to.
  const auto entries = ListMatching(dir.str(), "/*.obj;*");
  ASSERT_TRUE(entries);
  std::vector<std::pair<std::string, fs::file_type>> got;
  for (const MaskedEntry& e : *entries) got.emplace_back(e.name, e.type);
  std::sort(got.begin(), got.end());
  const std::vector<std::pair<std::string, fs::file_type>> want = {
      {"a.txt", fs::file_type::regular},
      {"link.txt", fs::file_type::symlink},
      {"sub", fs::file_type::directory},
  };
  EXPECT_EQ(got, want);
  // A list of only separators holds no masks, so an existing directory yields an empty listing.
  EXPECT_TRUE(ListMatching(dir.str(), ";")->empty());
  // A missing directory gives no listing at all, unlike an empty one.
  EXPECT_FALSE(ListMatching((dir.path() / "missing").string(), "*"));
}

}  // namespace
}  // namespace qx
