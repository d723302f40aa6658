// The grep matcher: absolute and wildcard search over single lines.
#include <gtest/gtest.h>

#include "grep/grep_matcher.h"

namespace qx {
namespace {

struct MatchCase {
  const char* pattern;
  bool absolute;
  bool caseSensitive;
  const char* line;
  bool matches;
};

class GrepMatcherTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(GrepMatcherTable, Decides) {
  const MatchCase& c = GetParam();
  GrepMatcher matcher(c.pattern, c.absolute, c.caseSensitive);
  EXPECT_EQ(matcher.matches(c.line), c.matches)
      << "pattern \"" << c.pattern << "\" line \"" << c.line << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Absolute, GrepMatcherTable,
    ::testing::Values(
        MatchCase{"abc", true, true, "xxabcxx\n", true},
        MatchCase{"ABC", true, true, "xxabcxx\n", false},
        MatchCase{"ABC", true, false, "xxabcxx\n", true},
        MatchCase{"abc", true, false, "XXABC\n", true},
        // Letters beyond ASCII fold too, whatever their byte length.
        MatchCase{"ÄRGER", true, false, "viel ärger hier\n", true},
        MatchCase{"ελλάδα", true, false, "ΕΛΛΆΔΑ\n", true},
        MatchCase{"ärger", true, true, "ÄRGER\n", false},
        // Plain ASCII text: found at either end, beside wider characters, and
        // through the letters that are the upper case of wider ones.
        MatchCase{"ab", true, false, "xaB", true},
        MatchCase{"x_y", true, false, "X_Y..", true},
        MatchCase{"x_y", true, false, "_Y", false},
        MatchCase{"ab", true, false, "é aB", true},
        MatchCase{"file", true, false, "a fıle\n", true},
        MatchCase{"file", true, true, "a fıle\n", false},
        // Wildcard characters are plain text in an absolute search.
        MatchCase{"a*c", true, true, "abc\n", false},
        MatchCase{"a*c", true, true, "a*c\n", true},
        // Bytes that start no character stand for themselves.
        MatchCase{"x\xff", true, false, "X\xff\n", true},
        MatchCase{"x\xff", true, false, "X\xfe\n", false}));

INSTANTIATE_TEST_SUITE_P(
    Wildcard, GrepMatcherTable,
    ::testing::Values(
        // The line feed is part of the line.
        MatchCase{"abc", false, false, "abc\n", false},
        MatchCase{"abc", false, false, "abc", true},  // a last line without line feed
        MatchCase{"abc*", false, false, "abcdef\n", true},
        MatchCase{"abc*", false, false, "xabc\n", false},
        MatchCase{"*abc*", false, false, "xxabcxx\n", true},
        MatchCase{"*abc*", false, false, "xxabxcx\n", false},
        MatchCase{"*c?", false, false, "abc\n", true},
        MatchCase{"*c", false, false, "abc\n", false},
        MatchCase{"a?c*", false, false, "abc\n", true},
        MatchCase{"a?c*", false, false, "ac\n", false},
        // "?" takes one character, not one byte.
        MatchCase{"a?b*", false, false, "aéb\n", true},
        MatchCase{"a??b*", false, false, "aéb\n", false},
        // Ranges.
        MatchCase{"[a-z]*", false, false, "hello\n", true},
        MatchCase{"[a-z]*", false, false, "Hello\n", false},
        MatchCase{"[a-z]*", false, false, "{x\n", false},
        MatchCase{"x[0-9][0-9]*", false, false, "x42 left\n", true},
        MatchCase{"[à-ü]*", false, false, "éa\n", true},
        // Anything else after "[" fails every line.
        MatchCase{"[az]*", false, false, "a\n", false},
        MatchCase{"[az]*", false, false, "[az]\n", false},
        MatchCase{"*[a-z", false, false, "[a-z\n", false},
        MatchCase{"x*[a-z)", false, false, "xa)\n", false},
        MatchCase{"*[", false, false, "[\n", false},
        // Exact comparison whatever the case setting.
        MatchCase{"ABC*", false, false, "abc\n", false},
        MatchCase{"ABC*", false, true, "ABC\n", true},
        // Stars: several, none left over, and backtracking past a false start.
        MatchCase{"*a*b*c*", false, false, "xaxbxcx\n", true},
        MatchCase{"*a*b*c*", false, false, "xcxbxax\n", false},
        MatchCase{"*ab?d*", false, false, "abxab d\n", true},
        MatchCase{"**", false, false, "\n", true},
        MatchCase{"*?", false, false, "", false},
        MatchCase{"*", false, false, "", true}));

TEST(GrepMatcher, ManyStarsOnALongLineFinishQuickly) {
  GrepMatcher matcher("*a*a*a*a*a*a*a*a*b*", false, false);
  EXPECT_FALSE(matcher.matches(std::string(1023, 'a')));
}

}  // namespace
}  // namespace qx
