/*
 * Checks TextBuffer, which takes the raw bytes through assign() and from them decides the
 * encoding, the line-end kind and the line split, keeping the bytes unchanged. Later tests read
 * lines and step positions on one assigned buffer, convert byte positions to and from the editor's
 * UTF-8 text, and call the free conversion helpers, including the piecewise Latin-1 conversion
 * that a callback can stop.
 */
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
  // Bytes that are not valid UTF-8, including a sequence cut short at the end, make the text
  // Latin-1, while a NUL byte does not. A trailing line end starts an empty last line, so "a\nb\n"
  // counts 3 lines and "" counts 0.
  const Case cases[] = {
      {"", TextEncoding::Utf8, LineEnd::Lf, 0},
      {"one", TextEncoding::Utf8, LineEnd::Lf, 1},
      {"a\nb\n", TextEncoding::Utf8, LineEnd::Lf, 3},
      {"a\r\nb\nc", TextEncoding::Utf8, LineEnd::CrLf, 3},
      {"a\rb\nc", TextEncoding::Utf8, LineEnd::Cr, 2},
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
  // The LF after the pieces is a real line end; "tail" is 4 bytes, so the last line alone is not a
  // multiple of 3.
  text += "\ntail";
  TextBuffer buffer;
  buffer.assign(text);
  ASSERT_GT(buffer.lineCount(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < buffer.lineCount(); ++i) {
    EXPECT_LE(buffer.lineBytes(i).size(), kLongestLine);
    EXPECT_EQ(buffer.lineBytes(i).size() % 3, i + 1 == buffer.lineCount() ? 1u : 0u);
    joined += buffer.lineBytes(i);
    // Pieces of the long line are joined without a separator; only the real LF, before the last
    // line, is put back.
    if (i + 2 == buffer.lineCount()) joined += "\n";
  }
  EXPECT_EQ(joined, text);
  // Stepping across a piece boundary moves one character either way.
  const std::size_t boundary = buffer.lineStart(1);
  // boundary - 3 is the start of the first piece's last three-byte character.
  EXPECT_EQ(buffer.nextPosition(boundary - 3), boundary);
  EXPECT_EQ(buffer.previousPosition(boundary), boundary - 3);
}

// Positions in the bytes and in the editor's UTF-8 text convert both ways.
TEST(TextBufferTest, EditorPositionsRoundTrip) {
  struct Case {
    std::string bytes;
    std::size_t bytePosition;
    std::size_t editorPosition;
  };
  // In Latin-1 each byte from 0x80 on takes two UTF-8 bytes: byte 4 follows two such bytes and CR
  // LF, so 2*2+2 = 6; byte 5 gives 8.
  const Case cases[] = {
      {"ab\r\ncd", 4, 4},
      {"\xC3\xA4\xF0\x9F\x98\x80x", 6, 6},  // UTF-8 as it stands
      {"\xE4\xF6\r\n\xFC", 4, 6},            // Latin-1: two bytes from 0x80 on
      {"\xE4\xF6\r\n\xFC", 5, 8},
      {"lone\rcr", 5, 5},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.assign(c.bytes);
    EXPECT_EQ(buffer.toEditorPosition(c.bytePosition), c.editorPosition) << c.bytes;
    EXPECT_EQ(buffer.fromEditorPosition(c.editorPosition), c.bytePosition) << c.bytes;
  }
}

TEST(TextBufferTest, UnitsAndLatin1) {
  // One for "a", one for the two-byte letter, two (a surrogate pair) for the four-byte emoji: 4.
  EXPECT_EQ(Utf16Units("a\xC3\xA4\xF0\x9F\x98\x80", TextEncoding::Utf8), 4u);
  EXPECT_EQ(Utf16Units("a\xC3\xA4", TextEncoding::Latin1), 3u);
  EXPECT_EQ(BytesForUnits("a\xC3\xA4\xF0\x9F\x98\x80", 2, TextEncoding::Utf8), 3u);
  // Three units end inside the emoji's pair, so only the 3 bytes before it are counted.
  EXPECT_EQ(BytesForUnits("a\xC3\xA4\xF0\x9F\x98\x80", 3, TextEncoding::Utf8), 3u);  // mid-pair
  const std::string latin1("\0a\x80\xC4\xFF\r", 6);
  EXPECT_EQ(Latin1ToUtf8(latin1), std::string("\0a\xC2\x80\xC3\x84\xC3\xBF\r", 9));
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(latin1)), latin1);
  EXPECT_EQ(Utf8ToLatin1("\xC3\x84 \xE2\x82\xAC"), std::nullopt);  // the euro sign
  EXPECT_EQ(Utf8ToLatin1("\xC5\x93"), std::nullopt);               // oe ligature
  // In pieces, a long text can be stopped between them.
  std::string out;
  std::size_t steps = 0;
  const std::string longText(20 << 20, 'a');
  // The callback allows the first step and refuses the second, so the conversion stops after
  // exactly two calls.
  EXPECT_EQ(Utf8ToLatin1(longText, out, [&](std::size_t) { return ++steps < 2; }),
            Conversion::Stopped);
  EXPECT_EQ(steps, 2u);
  EXPECT_EQ(Utf8ToLatin1(longText, out, [](std::size_t) { return true; }), Conversion::Done);
  EXPECT_EQ(out, longText);
}

}  // namespace
}  // namespace qx
