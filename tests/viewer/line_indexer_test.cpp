#include "viewer/line_indexer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "viewer/text_buffer.h"

namespace qx {
namespace {

struct Index {
  std::vector<std::size_t> starts;
  std::size_t longest = 0;
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnd lineEnd = LineEnd::Lf;

  bool operator==(const Index&) const = default;
};

// Indexes `text` handed over `step` bytes at a time.
Index IndexInPieces(const std::string& text, std::size_t step) {
  LineIndexer indexer;
  Index index;
  for (std::size_t done = 0;;) {
    done = std::min(done + step, text.size());
    const TextPiece piece = indexer.advance(std::string_view(text).substr(0, done),
                                            done == text.size());
    index.starts.insert(index.starts.end(), piece.starts.begin(), piece.starts.end());
    index.longest = piece.longest;
    index.encoding = piece.encoding;
    index.lineEnd = piece.lineEnd;
    if (piece.last) return index;
  }
}

std::string Repeat(const std::string& unit, std::size_t atLeast) {
  std::string text;
  while (text.size() < atLeast) text += unit;
  return text;
}

// Wherever the pieces are cut (inside a character, between CR and LF, inside
// a long line), the index is the one of the whole text.
TEST(LineIndexerTest, PiecesGiveTheIndexOfTheWholeText) {
  const std::string texts[] = {
      "a\r\nb\nc",
      "a\rb\nc",
      "no line end",
      "gr\xC3\xBC\xC3\x9F\n\xE2\x82\xAC \xF0\x9F\x98\x80\n",
      "valid at first\n" + Repeat("text\n", 100) + "then \xFC\n",
      "cut \xE2\x82",
      Repeat("\xE2\x82\xAC", 3 * kLongestLine) + "\ntail",
      Repeat("\xA0", 3 * kLongestLine) + "\n",  // Latin-1 bytes that look like continuations
      Repeat(std::string(kLongestLine, 'x') + "\n", 3 * kLongestLine),
  };
  for (const std::string& text : texts) {
    const Index whole = IndexInPieces(text, text.size() + 1);
    for (std::size_t step : {1, 2, 3, 5, 7, 4096, 8193})
      EXPECT_EQ(IndexInPieces(text, step), whole) << text.substr(0, 40) << " by " << step;
  }
  EXPECT_EQ(IndexInPieces("cut \xE2\x82", 3).encoding, TextEncoding::Latin1);
  EXPECT_EQ(IndexInPieces("then \xFC", 2).encoding, TextEncoding::Latin1);
  EXPECT_EQ(IndexInPieces("a\rb", 2).lineEnd, LineEnd::Cr);
}

// The encoding holds as UTF-8 only until an ill-formed byte comes.
TEST(LineIndexerTest, EncodingTurnsToLatin1WhenAnIllFormedByteArrives) {
  const std::string text = Repeat("caf\xC3\xA9\n", 6000) + "\xE9t\xE9\n";
  LineIndexer indexer;
  EXPECT_EQ(indexer.advance(std::string_view(text).substr(0, 3000), false).encoding,
            TextEncoding::Utf8);
  EXPECT_EQ(indexer.advance(text, true).encoding, TextEncoding::Latin1);
}

// A loaded file is the file, indexed as the whole text is; the first bytes
// show before the thread's pieces are taken in.
TEST(TextBufferLoadTest, LoadsTheFileInTheBackground) {
  test::TempDir dir;
  const std::string content = Repeat("line of text \xE2\x82\xAC\r\n", 9 << 20) + "end";
  const std::string path = dir.write("big.txt", content).string();
  TextBuffer reference;
  reference.assign(content);

  for (const std::size_t claimed : {content.size(), content.size() + 4096}) {
    TextBuffer buffer;
    ASSERT_EQ(buffer.load(OpenForReading(path), claimed, 1000, [] {}),
              TextBuffer::LoadStart::Loading);
    EXPECT_EQ(buffer.bytes(), content.substr(0, 1000));
    EXPECT_EQ(buffer.lineCount(), std::count(content.begin(), content.begin() + 1000, '\n') + 1);
    while (buffer.loading()) {
      buffer.waitForMore(100);
      EXPECT_TRUE(buffer.takeArrived());
    }
    // A file shorter than it was said to be gives the bytes it has.
    ASSERT_EQ(buffer.bytes().size(), content.size());
    EXPECT_TRUE(buffer.bytes() == content);
    ASSERT_EQ(buffer.lineCount(), reference.lineCount());
    for (std::size_t line = 0; line < reference.lineCount(); line += 997)
      EXPECT_EQ(buffer.lineStart(line), reference.lineStart(line));
    EXPECT_EQ(buffer.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(buffer.lineEnd(), LineEnd::CrLf);
    EXPECT_EQ(buffer.longestLine(), reference.longestLine());
  }
}

// A load given up half way (the text replaced, or the buffer gone) stops its
// thread; a small file is read at once.
TEST(TextBufferLoadTest, ALoadEndsWithItsText) {
  test::TempDir dir;
  const std::string path = dir.write("big.txt", Repeat("x\n", 16 << 20)).string();
  const std::string small = dir.write("small.txt", "one\ntwo").string();
  {
    TextBuffer buffer;
    buffer.load(OpenForReading(path), 32 << 20, 100, [] {});
    buffer.assign("other");
    EXPECT_FALSE(buffer.loading());
    EXPECT_EQ(buffer.bytes(), "other");
    buffer.load(OpenForReading(path), 32 << 20, 100, [] {});
  }
  TextBuffer buffer;
  EXPECT_EQ(buffer.load(OpenForReading(small), 7, 1000, [] {}), TextBuffer::LoadStart::Done);
  EXPECT_FALSE(buffer.loading());
  EXPECT_EQ(buffer.lineCount(), 2u);
}

}  // namespace
}  // namespace qx
