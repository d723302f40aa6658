#include "archiver/archiver_fields.h"

#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qx {
namespace {

// A line is cut at 255 bytes, but never inside a character.
TEST(ArchiverFields, ListingLinesAreCutWholeCharacters) {
  test::Sandbox box;
  const std::string accented = std::string(254, 'a') + "\xc3\xa9" + "tail";
  const std::string exact = std::string(255, 'b') + "c";
  box.dir.write("list", accented + "\r\n" + exact + "\n\n");
  const ListingLines read = ReadListingLines(std::string("list"));
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.lines,
            (std::vector<std::string>{std::string(254, 'a'), std::string(255, 'b'), ""}));
}

// The name position's field shows and takes the words of the name rule.
TEST(ArchiverFields, NamePositionCarriesItsRule) {
  ArcType t;
  SetFieldText(t, kFieldNamePos, "7 column lossy");
  EXPECT_EQ(std::make_tuple(t.namePos, t.nameRule, t.lossyNames),
            std::make_tuple(7, NameRule::Column, true));
  EXPECT_EQ(FieldText(t, kFieldNamePos), "7 column lossy");
  SetFieldText(t, kFieldNamePos, "5");
  EXPECT_EQ(std::make_tuple(t.namePos, t.nameRule, t.lossyNames),
            std::make_tuple(5, NameRule::Words, false));
  EXPECT_EQ(FieldText(t, kFieldNamePos), "5");
}

// What ARCHIVER.BB2 would read back as nothing for an ID or a command line.
TEST(ArchiverFields, ReadsBackEmpty) {
  for (const char* empty : {"", " \t ", "; remark", "  ;x"}) EXPECT_TRUE(ReadsBackEmpty(empty));
  for (const char* kept : {"ZIP", " zip -v ; remark", "a;"}) EXPECT_FALSE(ReadsBackEmpty(kept));
}

// What a field may hold so that ARCHIVER.BB2 reads the entry back as written:
// a line there holds 254 bytes before its line feed.
TEST(ArchiverFields, FieldFitsFile) {
  struct Case {
    ArcField field;
    std::string text;
    FieldFit fit;
  };
  const std::string acute = "\xc3\xa9";
  std::string accents;
  for (int i = 0; i < 128; ++i) accents += acute;  // 128 characters, 256 bytes
  const Case cases[] = {
      {kFieldId, " ; remark", FieldFit::ReadsBackEmpty},
      {kFieldList, "", FieldFit::ReadsBackEmpty},
      {kFieldExtension, "", FieldFit::Fits},
      {kFieldStartList, "", FieldFit::Fits},
      {kFieldList, "zip -v\n", FieldFit::LineBreak},
      {kFieldEndList, "a\rb", FieldFit::LineBreak},
      {kFieldAdd, std::string(254, 'a'), FieldFit::Fits},
      {kFieldAdd, std::string(255, 'a'), FieldFit::TooLong},
      {kFieldStartList, accents, FieldFit::TooLong},
      {kFieldNamePos, std::string(300, '7'), FieldFit::Fits},
      // The signature goes on its line escape-coded: a typed line break is a
      // byte like any other, but 64 bytes above 127 take 256 characters there.
      {kFieldSignature, "PK\n", FieldFit::Fits},
      {kFieldSignature, std::string(63, '\x80'), FieldFit::Fits},
      // Past the readable form's room, the bytes are written as they are.
      {kFieldSignature, std::string(64, '\x80'), FieldFit::Fits},
      {kFieldSignature, std::string(255, '\x80'), FieldFit::TooLong},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldFitsFile(c.field, c.text), c.fit) << c.field << ": " << c.text;
}

}  // namespace
}  // namespace qx
