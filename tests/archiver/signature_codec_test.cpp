#include "archiver/signature_codec.h"

#include <string>

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(SignatureCodec, DecodesEveryEscape) {
  const struct {
    std::string written;
    std::string bytes;
  } cases[] = {
      {R"(\x1A\x1a)", "\x1a\x1a"},
      {R"(PK\3\4)", std::string("PK\3\4")},
      {R"(\xQ)", "xQ"},
      {R"(A/*note*/B)", "AB"},
      {R"(A/B)", "AB"},
      {R"(A/* x /* y */ z */B)", "AB"},       // comments nest
      {R"(A*B*/C)", "A*B*C"},                 // "*" outside a comment stays
      {R"(\\\"\'\a\b\n\r\t)", "\\\"'\a\b\n\r\t"},
      {R"(\x141)", "A"},                      // any number of digits, modulo 256
      {R"(\321)", "A"},                       // decimal, modulo 256
      {R"(\q\ )", "q "},
      {R"(AB\0CD)", "AB"},                    // a 0 byte ends the signature
      {R"(AB\x0-CD)", "AB"},
      {"AB\\", "AB"},                         // a lone backslash at the end
      {"/*", ""},                             // an unclosed comment
      {" PK ", " PK "},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeSignature(c.written), c.bytes) << c.written;
}

TEST(SignatureCodec, EncodingDecodesToTheSameBytes) {
  const std::string signatures[] = {
      std::string("PK\3\4"),   "\xfd" "7zXZ", "(\xb5/\xfd",  "a\\b",  "/*x*/",
      "\x01" "ABC",            " lead",       "7z\xbc\xaf'\x1c",      "\x7f\x80\xff"};
  for (const std::string& bytes : signatures)
    for (std::size_t limit : {std::size_t{255}, std::size_t{0}})  // readable and short forms
      EXPECT_EQ(DecodeSignature(EncodeSignature(bytes, limit)), bytes)
          << EncodeSignature(bytes, limit);
}

TEST(SignatureCodec, EncodesPrintableAsIsAndTheRestAsLowerHex) {
  EXPECT_EQ(EncodeSignature(std::string("PK\3\4"), 255), R"(PK\x3\x4)");
  EXPECT_EQ(EncodeSignature("a z", 255), R"(a\x20z)");
  EXPECT_EQ(EncodeSignature("a b", 255), R"(a\x20\x62)");  // "b" would extend the escape
  EXPECT_EQ(EncodeSignature("\xfd" "7z", 255), R"(\xfd\x37z)");
  EXPECT_EQ(EncodeSignature("a/z\\", 255), R"(a\x2fz\x5c)");
}

// Past the limit the bytes stand as they are, only what would break the line
// or the coding escaped; never cut.
TEST(SignatureCodec, TooLongForTheReadableFormGivesTheShortForm) {
  EXPECT_EQ(EncodeSignature("ab\x01", 4), "ab\x01");
  EXPECT_EQ(EncodeSignature("a/b\\c\nd\re\r", 5), "a\\/b\\\\c\\nd\re\\r");
  EXPECT_EQ(EncodeSignature(std::string(300, 'A'), 255), std::string(300, 'A'));
}

}  // namespace
}  // namespace qx
