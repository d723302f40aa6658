#include "archiver/machine_listing.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace qx {
namespace {

using namespace std::string_literals;

// Each field comes back apart from the display line, whatever its width, and
// the name whole and as bytes, however the line shows it.
TEST(ListRecords, FieldsAndExactNames) {
  struct Case {
    ListingWords words;
    std::string null;
    std::string json;
  };
  const std::string longName(300, 'x');
  const Case cases[] = {
      {{"a\tb\xe9", "6", "2024-03-05 14:07", "12345678901"},
       "12345678901\t6\t2024-03-05 14:07\texact\ta\tb\xe9\0"s,
       R"({"name": "a\u0009b\udce9", "exact": true, "size": "12345678901", "packed": "6", )"
       R"("date": "2024-03-05 14:07"})"},
      {{"ünï/", std::nullopt, "", "", false}, "\t\t\tinexact\tünï/\0"s,
       R"({"name": "ünï/", "exact": false, "size": "", "date": ""})"},
      {{"n", "", "d", "1"}, "1\t\td\texact\tn\0"s,
       R"({"name": "n", "exact": true, "size": "1", "packed": "", "date": "d"})"},
      {{longName, "2", "d\tt", "3", false}, "3\t2\td t\tinexact\t" + longName + "\0"s,
       R"({"name": ")" + longName + R"(", "exact": false, "size": "3", "packed": "2", )"
       R"("date": "d\u0009t"})"},
  };
  for (const Case& c : cases) {
    ArcEntryList list;
    list.add(c.words);
    std::string null, json;
    AppendListRecord(null, list[0], ListFormat::Null);
    AppendListRecord(json, list[0], ListFormat::Json);
    EXPECT_EQ(null, c.null);
    EXPECT_EQ(json, c.json + "\n");
  }
}

// Well-formed UTF-8 passes; every byte of an ill-formed sequence becomes a
// surrogate escape of its own, so the string decodes to the bytes again.
TEST(ListRecords, JsonStringsEscapeWhatIsNotText) {
  const std::pair<std::string, std::string> cases[] = {
      {"ü€😀", R"("ü€😀")"},
      {"\xe9", R"("\udce9")"},
      {"a\xe2\x82", R"("a\udce2\udc82")"},              // cut off at the end
      {"\xed\xa0\x80", R"("\udced\udca0\udc80")"},      // an encoded surrogate
      {"\xc0\xaf", R"("\udcc0\udcaf")"},                // overlong "/"
      {"\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},  // past U+10FFFF
      {"\"\\\x01\x7f", R"("\"\\\u0001\u007f")"},
  };
  for (const auto& [bytes, json] : cases) {
    std::string out;
    AppendJsonString(out, bytes);
    EXPECT_EQ(out, json);
  }
}

}  // namespace
}  // namespace qx
