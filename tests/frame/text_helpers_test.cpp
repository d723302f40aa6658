/*
 * Tests the small string helpers: trimming a character set from either end, scanning for or past
 * characters, replacing one character, taking the first word and searching without regard to case.
 * When a scan reaches the end it returns the string length, and FindNoCase returns no value when
 * nothing is found.
 */
#include "frame/text_helpers.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

struct TrimCase {
  std::string text;
  std::string set;
  std::string left;
  std::string right;
};

TEST(TextHelpers, TrimBothEnds) {
  // Each case gives the text, the set to trim and the expected results of TrimLeft and TrimRight.
  // An empty set trims nothing, and only TrimRight removes the trailing \r\n.
  const TrimCase cases[] = {
      {"   ", " \t", "", ""},
      {" \t a b \t", " \t", "a b \t", " \t a b"},
      {"abc", " \t", "abc", "abc"},
      {"", " \t", "", ""},
      {"  x  ", "", "  x  ", "  x  "},
      {"line\r\n", "\r\n", "line\r\n", "line"},
  };
  for (const TrimCase& c : cases) {
    std::string left = c.text;
    std::string right = c.text;
    EXPECT_EQ(TrimLeft(c.set, left), c.left) << '"' << c.text << '"';
    EXPECT_EQ(TrimRight(c.set, right), c.right) << '"' << c.text << '"';
  }
}

TEST(TextHelpers, ScanningGivesEndWhenNothingFound) {
  // SkipChars gives the index of the first character outside the set. Here that is 2, after a
  // space and a tab, and an all-blank string gives its own length.
  EXPECT_EQ(SkipChars(kBlanks, " \tword"), 2u);
  EXPECT_EQ(SkipChars(kBlanks, "  "), 2u);
  EXPECT_EQ(FindAnyChar(kLineEnds, "ab\r\n"), 2u);
  EXPECT_EQ(FindAnyChar(kLineEnds, "abc"), 3u);
  // An empty set never matches, so the whole length 3 comes back.
  EXPECT_EQ(FindAnyChar("", "abc"), 3u);
}

TEST(TextHelpers, ReplaceCharAndWords) {
  std::string path = "a/b/c";
  EXPECT_EQ(ReplaceChar('/', '\\', path), "a\\b\\c");
  EXPECT_EQ(FirstWord("name.zip > 123"), "name.zip");
  EXPECT_EQ(FirstWord("word"), "word");
  // A leading space gives an empty first word, and a tab does not end a word.
  EXPECT_EQ(FirstWord(" lead"), "");
  EXPECT_EQ(FirstWord("tab\tnot a blank"), "tab\tnot");
  // A null pointer counts as an empty string.
  EXPECT_EQ(SafeLength(nullptr), 0u);
  EXPECT_EQ(SafeLength("four"), 4u);
}

struct FindCase {
  std::string text;
  std::string part;
  std::optional<size_t> at;
};

TEST(TextHelpers, FindNoCase) {
  // Positions are byte offsets. In "Größe ÄRGER", ö and ß take two bytes each, so ÄRGER starts at
  // 8. An empty part is found at 0, but not in an empty text. A lone \xC4 matches only that same
  // byte, so it is not found in xÄy.
  const FindCase cases[] = {
      {"Hello World", "WORLD", 6},
      {"Hello", "", 0},
      {"", "", std::nullopt},
      {"", "x", std::nullopt},
      {"abc", "abcd", std::nullopt},
      {"abab", "BAB", 1},
      {"Größe ÄRGER", "ärger", 8},   // a byte position, past two-byte letters
      {"x\xC4y", "\xC4Y", 1},        // an invalid byte matches only itself
      {"xÄy", "\xC4Y", std::nullopt},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(FindNoCase(c.text, c.part), c.at) << '"' << c.text << "\" / \"" << c.part << '"';
}

}  // namespace
}  // namespace qx
