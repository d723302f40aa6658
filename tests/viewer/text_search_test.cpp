#include "viewer/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

constexpr auto kUtf8 = TextEncoding::Utf8;
constexpr auto kLatin1 = TextEncoding::Latin1;

// One matcher for both modes: the same case rules whether the text is UTF-8
// or Latin-1, with the search string always typed as UTF-8.
TEST(TextSearchTest, CaseRulesAreTheSameInEveryEncoding) {
  struct Case {
    std::string text;
    TextEncoding encoding;
    std::string needle;
    std::size_t from;
    bool insensitive;
    std::optional<std::size_t> at;
    std::size_t length;
  };
  const std::string utf8 = "Alpha beta ALPHA \xC3\x84rger \xC3\xA4rger";
  const std::string latin1 = "Alpha beta ALPHA \xC4rger \xE4rger \xFF\xDF";
  const Case cases[] = {
      {utf8, kUtf8, "alpha", 0, false, std::nullopt, 0},
      {utf8, kUtf8, "alpha", 0, true, 0, 5},
      {utf8, kUtf8, "alpha", 1, true, 11, 5},
      {utf8, kUtf8, "ALPHA", 1, false, 11, 5},
      {utf8, kUtf8, "\xC3\xA4rger", 0, true, 17, 6},  // "ärger" finds "Ärger"
      {utf8, kUtf8, "\xC3\xA4rger", 0, false, 24, 6},
      {latin1, kLatin1, "\xC3\xA4rger", 0, true, 17, 5},
      {latin1, kLatin1, "\xC3\x84RGER", 0, true, 17, 5},
      {latin1, kLatin1, "\xC3\xA4rger", 0, false, 23, 5},
      {latin1, kLatin1, "\xC3\xA4rger", 18, true, 23, 5},
      {latin1, kLatin1, "\xC5\xB8", 0, true, 29, 1},  // Ÿ, beyond Latin-1, finds ÿ
      {latin1, kLatin1, "\xC5\xB8", 0, false, std::nullopt, 0},
      {utf8, kUtf8, "\xC3\xA4RGER", 0, true, 17, 6},
      {latin1, kLatin1, "\xC3\xBF\xC3\x9F", 0, true, 29, 2},
      {latin1, kLatin1, "ALPHA", 1, true, 11, 5},
      // Dotless i and long s are upper-case I and S: a match longer than the
      // string, looked for by its rare last letter.
      {"a \xC4\xB1\xC5\xBFz", kUtf8, "ISZ", 0, true, 2, 5},
      {"a \xC4\xB1\xC5\xBFz", kUtf8, "ISZ", 0, false, std::nullopt, 0},
      {utf8, kUtf8, "", 0, true, std::nullopt, 0},
      {utf8, kUtf8, "x", 100, true, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const auto match = FindText(c.text, c.needle, c.from, c.insensitive, c.encoding);
    ASSERT_EQ(match.has_value(), c.at.has_value()) << c.needle << " in " << c.text;
    if (!match) continue;
    EXPECT_EQ(match->position, *c.at) << c.needle << " in " << c.text;
    EXPECT_EQ(match->length, c.length) << c.needle;
  }
}

}  // namespace
}  // namespace qx
