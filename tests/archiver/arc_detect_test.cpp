/*
 * Checks archive type detection. DetectArcType matches a signature at a byte offset, where a
 * negative offset counts from the end of the file. FindByExtension matches the last extension
 * regardless of case. Each test builds an ArcTypeList from Typed entries, and the Detect fixture
 * writes content into a temp directory and reports the matched id or "none".
 */
#include "archiver/arc_detect.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qx {
namespace {

// Sets only id, signature offset, signature and, when given, the extension. Every other field
// keeps its default.
ArcType Typed(const std::string& id, std::int32_t offset, const std::string& signature,
              const char* extension = nullptr) {
  ArcType t;
  t.id = id;
  t.sigOffset = offset;
  t.signature = signature;
  if (extension) t.extension = extension;
  return t;
}

class Detect : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& content) {
    return dir.write(name, content).string();
  }
  // from gives a place in the list to continue the search from, and "none" stands for no match.
  const char* detect(const std::string& path, const ArcType* from = nullptr) {
    const ArcType* t = DetectArcType(list, path, from);
    return t ? t->id.c_str() : "none";
  }
  test::TempDir dir;
  ArcTypeList list;
};

TEST_F(Detect, SignatureAtItsOffset) {
  const std::string sig100(100, 'S');
  // EMPTY comes first yet never matches, as the "none" cases show. ZIP2 repeats ZIP's signature,
  // so ZIP wins until the search continues past it.
  list.entries = {Typed("EMPTY", 0, ""),
                  Typed("ZIP", 0, std::string("PK\3\4")),
                  Typed("TAIL", -4, "TAIL"),
                  Typed("FAR", 1000, "x"),
                  Typed("LONG", 2, sig100),
                  Typed("ZIP2", 0, std::string("PK\3\4"))};
  const struct {
    std::string content;
    const char* id;
  } cases[] = {
      {std::string("PK\3\4rest"), "ZIP"},
      {std::string("PK\3\5rest"), "none"},
      {std::string("PK\3"), "none"},                      // fewer bytes than the signature
      {"xxxxTAIL", "TAIL"},
      {"TAI", "none"},                                     // before the start of a short file
      {"AB" + std::string(79, 'S') + "different", "LONG"},  // 79 bytes compared
      {"", "none"},
  };
  for (const auto& c : cases) EXPECT_STREQ(detect(file("f", c.content)), c.id) << c.content;

  const std::string zip = file("z", std::string("PK\3\4"));
  // NextSameSignature of the ZIP entry yields ZIP2, so detection resumes past the first match.
  EXPECT_STREQ(detect(zip, list.NextSameSignature(&*std::next(list.entries.begin()))), "ZIP2");
  EXPECT_STREQ(detect(dir.str() + "/missing"), "none");
  // A missing path and a directory both give "none", as does the FIFO below.
  EXPECT_STREQ(detect(dir.str()), "none");
  const std::string fifo = dir.str() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_STREQ(detect(fifo), "none");  // and does not wait for a writer
}

TEST(FindByExtension, ComparesTheLastExtensionWithoutCase) {
  ArcTypeList list;
  // "backup.ZiP" matches ZIP before ZIP2 in list order. "a.tar.gz" is matched by gz alone. "a.",
  // "readme" and an unlisted extension match nothing, not even NOEXT.
  list.entries = {Typed("NOEXT", 0, ""), Typed("GZ", 0, "", "gz"), Typed("ZIP", 0, "", "ZIP"),
                  Typed("ZIP2", 0, "", "zip")};
  const struct {
    const char* name;
    const char* id;
  } cases[] = {{"backup.ZiP", "ZIP"}, {"a.tar.gz", "GZ"}, {"readme", "none"}, {"a.", "none"},
               {"x.rar", "none"}};
  for (const auto& c : cases) {
    const ArcType* t = FindByExtension(list, c.name);
    EXPECT_STREQ(t ? t->id.c_str() : "none", c.id) << c.name;
  }
}

}  // namespace
}  // namespace qx
