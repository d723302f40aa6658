/*
 * Tests for ListingParser, which picks the rows between a type's start and end lines out of
 * archiver list output. CutInPieces feeds the output in slices, takes the entries after each feed
 * and once more after finish, and records whether the end line was seen. Comparing every slice
 * size with one whole feed shows the result does not depend on where the input was split.
 */
#include "archiver/listing_parser.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qx {
namespace {

// A type whose rows lie between the lines `start` and `end`, with namePos 0 and oldSizePos 1.
ArcType Between(const char* start, const char* end) {
  ArcType t;
  t.startList = start;
  t.endList = end;
  t.oldSizePos = 1;
  t.namePos = 0;
  return t;
}

struct Cut {
  std::vector<std::string> lines;
  bool endSeen;
  bool operator==(const Cut&) const = default;
};

// `output` fed in pieces of `piece` bytes.
Cut CutInPieces(const ArcType& type, const std::string& output, std::size_t piece) {
  ListingParser parser(type);
  Cut cut{{}, false};
  for (std::size_t at = 0; at < output.size(); at += piece) {
    parser.feed(std::string_view(output).substr(at, piece));
    for (const ArcEntry e : parser.takeEntries()) cut.lines.emplace_back(e.line);
  }
  // Needed for a last line with no line feed, which counts only here.
  parser.finish();
  for (const ArcEntry e : parser.takeEntries()) cut.lines.emplace_back(e.line);
  cut.endSeen = parser.endSeen();
  return cut;
}

TEST(ListingParser, PiecesOfAnySizeCutAsTheWholeOutput) {
  const ArcType type = Between("--", "--");
  const std::string longName(300, 'x');
  // "head" and "after 1" lie outside the markers, and the blank and tab-only lines add no rows,
  // which leaves three: a.txt, the long name and b.txt.
  const std::string output =
      "head\r\n--\r\n a.txt 10 \n\n\t\n" + longName + " 3\r\nb.txt 20\n--\nafter 1\n";
  const Cut whole = CutInPieces(type, output, output.size());
  ASSERT_EQ(whole.lines.size(), 3u);
  // The name is padded to 32 columns (5 + 27) and the size to 10 ("10" + 8).
  EXPECT_EQ(whole.lines[0], "a.txt" + std::string(27, ' ') + "10        ");
  EXPECT_EQ(whole.lines[1].substr(0, 256), std::string(256, 'x'));
  EXPECT_TRUE(whole.endSeen);
  // The slices split the CR LF pairs and the 300-byte name at many points.
  for (std::size_t piece : {1, 2, 3, 7, 64, 255, 256})
    EXPECT_EQ(CutInPieces(type, output, piece), whole) << piece;
}

TEST(ListingParser, LastLineWithoutLineFeedCountsAtTheEnd) {
  ListingParser parser(Between("--", "=="));
  parser.feed("--\na 1\nb 2");
  // "b 2" has no line feed yet, so only "a 1" counts.
  EXPECT_EQ(parser.count(), 1u);
  parser.finish();
  EXPECT_EQ(parser.count(), 2u);
  EXPECT_FALSE(parser.endSeen());
  EXPECT_TRUE(parser.started());
}

TEST(ListingParser, NothingIsCutAfterTheEndLine) {
  ListingParser parser(Between("--", "=="));
  parser.feed("--\na 1\n==\nb 2\n");
  parser.feed("c 3\n");
  parser.finish();
  EXPECT_TRUE(parser.done());
  EXPECT_EQ(parser.takeEntries().size(), 1u);
}

}  // namespace
}  // namespace qx
