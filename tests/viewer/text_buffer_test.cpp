#include "viewer/text_buffer.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(TextBufferTest, EncodingAndLineEndsAreDecidedFromTheBytes) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    LineEnd lineEnd;
    std::size_t lines;
  };
  const Case cases[] = {
      {"", TextEncoding::Utf8, LineEnd::Lf, 0},
      {"one", TextEncoding::Utf8, LineEnd::Lf, 1},
      {"a\nb\n", TextEncoding::Utf8, LineEnd::Lf, 3},
      {"a\r\nb\nc", TextEncoding::Utf8, LineEnd::CrLf, 3},
      {"gr\xC3\xBC\xC3\x9F", TextEncoding::Utf8, LineEnd::Lf, 1},
      {"gr\xFC\xDF\r\n", TextEncoding::Latin1, LineEnd::CrLf, 2},
      {std::string("nul\0byte", 8), TextEncoding::Utf8, LineEnd::Lf, 1},
      {"cut \xE2\x82", TextEncoding::Latin1, LineEnd::Lf, 1},  // a sequence cut short
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.assign(c.bytes);
    EXPECT_EQ(buffer.bytes(), c.bytes);
    EXPECT_EQ(buffer.encoding(), c.encoding) << c.bytes;
    EXPECT_EQ(buffer.lineEnd(), c.lineEnd) << c.bytes;
    EXPECT_EQ(buffer.lineCount(), c.lines) << c.bytes;
  }
}

TEST(TextBufferTest, LinesLeaveOutTheirEnds) {
  TextBuffer buffer;
  buffer.assign("first\r\nsecond\n\nlast");
  ASSERT_EQ(buffer.lineCount(), 4u);
  EXPECT_EQ(buffer.lineBytes(0), "first");
  EXPECT_EQ(buffer.lineBytes(1), "second");
  EXPECT_EQ(buffer.lineBytes(2), "");
  EXPECT_EQ(buffer.lineBytes(3), "last");
  EXPECT_EQ(buffer.lineOf(6), 0u);  // the LF of the first line
  EXPECT_EQ(buffer.lineOf(7), 1u);
  EXPECT_EQ(buffer.nextPosition(5), 7u);  // CR LF is one step
  EXPECT_EQ(buffer.previousPosition(7), 5u);
}

TEST(TextBufferTest, ALongLineIsHeldInPiecesWithoutLosingBytes) {
  // Multi-byte characters straddle the piece size: pieces end between characters.
  std::string text;
  while (text.size() < 3 * kLongestLine) text += "\xE2\x82\xAC";
  text += "\ntail";
  TextBuffer buffer;
  buffer.assign(text);
  ASSERT_GT(buffer.lineCount(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < buffer.lineCount(); ++i) {
    EXPECT_LE(buffer.lineBytes(i).size(), kLongestLine);
    EXPECT_EQ(buffer.lineBytes(i).size() % 3, i + 1 == buffer.lineCount() ? 1u : 0u);
    joined += buffer.lineBytes(i);
    if (i + 2 == buffer.lineCount()) joined += "\n";
  }
  EXPECT_EQ(joined, text);
  // Stepping across a piece boundary moves one character either way.
  const std::size_t boundary = buffer.lineStart(1);
  EXPECT_EQ(buffer.nextPosition(boundary - 3), boundary);
  EXPECT_EQ(buffer.previousPosition(boundary), boundary - 3);
}

TEST(TextBufferTest, FindWithAndWithoutCase) {
  TextBuffer buffer;
  buffer.assign("Alpha beta ALPHA \xC3\x84rger \xC3\xA4rger");
  EXPECT_EQ(buffer.find("alpha", 0, false), std::nullopt);
  EXPECT_EQ(buffer.find("alpha", 0, true), 0u);
  EXPECT_EQ(buffer.find("alpha", 1, true), 11u);
  EXPECT_EQ(buffer.find("ALPHA", 1, false), 11u);
  EXPECT_EQ(buffer.find("\xC3\xA4rger", 0, true), 17u);
  EXPECT_EQ(buffer.find("\xC3\xA4rger", 0, false), 24u);
  EXPECT_EQ(buffer.find("", 0, true), std::nullopt);
  EXPECT_EQ(buffer.find("x", 100, true), std::nullopt);
}

// Positions in the bytes and in an edit control's text (UTF-16, CR LF once)
// convert both ways.
TEST(TextBufferTest, EditorPositionsRoundTrip) {
  struct Case {
    std::string bytes;
    std::size_t bytePosition;
    std::size_t editorPosition;
  };
  const Case cases[] = {
      {"ab\r\ncd", 4, 3},
      {"ab\r\ncd", 6, 5},
      {"\xC3\xA4\xF0\x9F\x98\x80x", 2, 1},  // a 2-byte, then a 4-byte character
      {"\xC3\xA4\xF0\x9F\x98\x80x", 6, 3},
      {"\xE4\xF6\r\n\xFC", 5, 4},  // Latin-1
      {"lone\rcr", 5, 5},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.assign(c.bytes);
    EXPECT_EQ(buffer.toEditorPosition(c.bytePosition), c.editorPosition) << c.bytes;
    EXPECT_EQ(buffer.fromEditorPosition(c.editorPosition), c.bytePosition) << c.bytes;
  }
}

TEST(TextBufferTest, UnitsAndLineEnds) {
  EXPECT_EQ(Utf16Units("a\xC3\xA4\xF0\x9F\x98\x80", TextEncoding::Utf8), 4u);
  EXPECT_EQ(Utf16Units("a\xC3\xA4", TextEncoding::Latin1), 3u);
  EXPECT_EQ(BytesForUnits("a\xC3\xA4\xF0\x9F\x98\x80", 2, TextEncoding::Utf8), 3u);
  EXPECT_EQ(BytesForUnits("a\xC3\xA4\xF0\x9F\x98\x80", 3, TextEncoding::Utf8), 3u);  // mid-pair
  EXPECT_EQ(WithLineEnds("a\nb\r\nc\n", LineEnd::CrLf), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(WithLineEnds("a\nb", LineEnd::Lf), "a\nb");
}

}  // namespace
}  // namespace qx
