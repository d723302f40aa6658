/*
 * Tests IsTextContent on byte strings, and FileHoldsText on files, which judges only a file's
 * leading bytes. Tabs, CRLF, form feeds, escape sequences, UTF-8 and Latin-1 letters and empty
 * input all count as text. A NUL byte and the other leading byte sequences shown do not.
 */
#include "frame/text_content.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qx {
namespace {

TEST(TextContent, TextIsToldFromOtherBytes) {
  struct Case {
    std::string bytes;
    bool text;
  };
  const Case cases[] = {
      {"plain words\n", true},
      {"tabs\tand\r\nbreaks\f\x1b[1mbold\x1b[0m\n", true},
      {"gr\xc3\xbc\xc3\x9f" "e, caf\xe9 (utf-8 and latin-1)\n", true},
      {"", true},
      {std::string("a\0b", 3), false},
      {"PK\x03\x04\x14", false},
      {"\x7f" "ELF\x02\x01\x01", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTextContent(c.bytes), c.text) << c.bytes;
}

TEST(TextContent, FilesAreJudgedByTheirFirstBytes) {
  test::TempDir dir;
  EXPECT_TRUE(FileHoldsText(dir.write("notes", "a note\n").string()));
  EXPECT_TRUE(FileHoldsText(dir.write("empty", "").string()));
  EXPECT_FALSE(FileHoldsText(dir.write("blob", std::string("\x1f\x8b\x08\0", 4)).string()));
  // Only the start counts: a NUL far into a long text does not make it binary.
  EXPECT_TRUE(FileHoldsText(dir.write("long", std::string(10000, 'x') + '\0').string()));
  // A file that cannot be opened is reported as not holding text.
  EXPECT_FALSE(FileHoldsText(dir.str() + "/missing"));
}

}  // namespace
}  // namespace qx
