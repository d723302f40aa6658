// The grep search on real directory trees: walk order, masks, file reading,
// links and stopping.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "grep/grep_masks.h"
#include "grep/grep_search.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Records every callback of the search in the order it arrives, so tests compare whole sequences.
// stopRequested calls stopWhen with the sink itself, so a test can stop the search based on what
// has been recorded so far. If stopWhen is left unset, the search always runs to the end.
struct RecordingSink : GrepSink {
  void fileStarted(std::uint32_t count, const std::string& path) override {
    started.push_back(path);
    lastCount = count;
  }
  void cannotOpen(const std::string& path) override { unopened.push_back(path); }
  void lineReached(std::uint32_t line) override { reached.push_back(line); }
  void fileFound(const std::string& path) override { files.push_back(path); }
  void lineFound(const std::string& text) override { lines.push_back(text); }
  bool stopRequested() override { return stopWhen && stopWhen(*this); }

  std::vector<std::string> started, unopened, files, lines;
  std::vector<std::uint32_t> reached;
  std::uint32_t lastCount = 0;
  std::function<bool(const RecordingSink&)> stopWhen;
};

class GrepSearch : public ::testing::Test {
 protected:
  // Builds an absolute-text search rooted at the temporary directory. Subdirectories keep the
  // request's default, so tests that need recursion set it themselves.
  GrepRequest request(const std::string& masks, const std::string& pattern) {
    GrepRequest r;
    r.masks = masks;
    r.pattern = pattern;
    r.absolute = true;
    r.directory = dir.str();
    return r;
  }
  // RunGrep stores its counters (filesSearched, linesRead) in the request, which is why the
  // request is taken by reference and checked after the call.
  RecordingSink run(GrepRequest& r) {
    RecordingSink sink;
    RunGrep(r, sink);
    return sink;
  }
  std::string at(const std::string& relative) const { return (dir.path() / relative).string(); }

  test::TempDir dir;
};

// The walk enters nested directories first, deepest first, before the files of their parents. The
// expected list also shows that the directory .hidden is never entered.
TEST_F(GrepSearch, SubdirectoriesComeBeforeTheirParentsFiles) {
  dir.write("top.txt", "hit\n");
  dir.write("a/mid.txt", "hit\n");
  dir.write("a/b/deep.txt", "hit\n");
  dir.write(".hidden/x.txt", "hit\n");
  GrepRequest r = request(at("*.txt"), "hit");
  r.subdirectories = true;
  const RecordingSink sink = run(r);
  EXPECT_EQ(sink.started, (std::vector<std::string>{at("a/b/deep.txt"), at("a/mid.txt"),
                                                      at("top.txt")}));
  // One line per file gives three lines read across three files.
  EXPECT_EQ(r.filesSearched, 3u);
  EXPECT_EQ(r.linesRead, 3u);

  // The same mask without subdirectories finds only the top file.
  r = request(at("*.txt"), "hit");
  EXPECT_EQ(run(r).started, std::vector<std::string>{at("top.txt")});
}

TEST_F(GrepSearch, ListsEachFileOnceWithItsLinesInOrder) {
  dir.write("one.c", "int hit;\r\nnothing\nhit again\n\nlast HIT");
  dir.write("two.c", "no match\n");
  GrepRequest r = request(at("*.c"), "hit");
  const RecordingSink sink = run(r);
  EXPECT_EQ(sink.files, std::vector<std::string>{at("one.c")});
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"  **File: \"" + at("one.c") + "\"",
                                                   "1: int hit;", "3: hit again",
                                                   "5: last HIT"}));
  // 6 is the five lines of one.c (its last line has no line feed) plus the single line of two.c.
  EXPECT_EQ(r.linesRead, 6u);
}

TEST_F(GrepSearch, MasksWithAndWithoutDirectories) {
  dir.write("here.txt", "x\n");
  dir.write("Upper.TXT", "x\n");
  dir.write("sub/there.txt", "x\n");
  dir.write("sub/there.log", "x\n");
  dir.write(".dot.txt", "x\n");
  struct Case {
    std::string masks;
    std::vector<std::string> files;
  };
  // "*.txt" fits Upper.TXT but not .dot.txt: masks ignore case, and a leading dot must be written,
  // as ".*" shows. Empty entries between semicolons are skipped. A mask ending in a slash, or one
  // in a missing directory, finds nothing without failing.
  const Case cases[] = {
      {"*.txt", {at("Upper.TXT"), at("here.txt")}},
      {"sub/*.log", {at("sub/there.log")}},
      {at("sub/t*") + ";;" + "here.txt", {at("here.txt"), at("sub/there.log"), at("sub/there.txt")}},
      {".*", {at(".dot.txt")}},
      {"sub/", {}},
      {at("missing/*"), {}},
  };
  for (const Case& c : cases) {
    GrepRequest r = request(c.masks, "x");
    RecordingSink sink = run(r);
    // Files within one directory come in the order the directory lists them, so the results are
    // sorted before comparing.
    std::sort(sink.files.begin(), sink.files.end());
    EXPECT_EQ(sink.files, c.files) << c.masks;
  }
}

TEST(GrepMasks, PlacesAndCompletion) {
  // A relative mask takes its directory from the second argument, and ".." is resolved:
  // "src/../lib" under /w becomes /w/lib.
  EXPECT_EQ(PlaceOfMask("*.c", "/w").directory, "/w");
  EXPECT_EQ(PlaceOfMask("/*.c", "/w").directory, "/");
  EXPECT_EQ(PlaceOfMask("src/../lib/*.c", "/w").directory, "/w/lib");
  EXPECT_EQ(PlaceOfMask("/a/b/", "/w").name, "/a/b/");
  EXPECT_EQ(PlaceOfMask("/a/b/x?", "/w").name, "x?");
  std::vector<std::string> many(30, "m");
  std::string list;
  for (const auto& m : many) list += m + ";";
  // Thirty masks are cut to 25, and an empty list gives no masks.
  EXPECT_EQ(GrepMasks(list).size(), 25u);
  EXPECT_TRUE(GrepMasks("").empty());

  test::ScopedEnv env;
  env.set("HOME", "/home/me");
  // Relative masks get the directory prefixed, "~" is replaced by HOME, absolute masks stay as
  // they are, and the trailing semicolon is kept. Under "/" no second slash is added.
  EXPECT_EQ(CompleteMasks("*.c;/etc/*.conf;~/notes/*;sub/*.h;", "/w"),
            "/w/*.c;/etc/*.conf;/home/me/notes/*;/w/sub/*.h;");
  EXPECT_EQ(CompleteMasks("*.c", "/"), "/*.c");
}

TEST_F(GrepSearch, LongLinesComeInPiecesAndBinaryFilesAreSearched) {
  const std::string longLine = std::string(1022, 'a') + "X" + std::string(1500, 'b') + "X\n";
  dir.write("long.txt", longLine + "X\n");
  std::string binary("\x7f" "ELF\0\0\x01X\0\xff\xfe\n\0\0X", 15);
  dir.write("prog.bin", binary);
  GrepRequest r = request(at("*"), "x");
  const RecordingSink sink = run(r);
  // The seven entries are two file headers plus the three long.txt pieces that hold an X and the
  // two lines of prog.bin.
  ASSERT_EQ(sink.lines.size(), 7u);
  // Pieces of 1023 bytes: the first ends in the first X, the second holds
  // 1023 b's, the third the rest with the second X.
  EXPECT_EQ(sink.lines[1], "1: " + std::string(1022, 'a') + "X");
  EXPECT_EQ(sink.lines[2], "3: " + std::string(477, 'b') + "X");
  EXPECT_EQ(sink.lines[3], "4: X");
  EXPECT_EQ(sink.lines[5], "1: " + binary.substr(0, 12 - 1));
  EXPECT_EQ(sink.lines[6], "2: " + std::string("\0\0X", 3));
}

TEST_F(GrepSearch, ReportsEveryFiftiethLine) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "line\n";
  dir.write("many.txt", text);
  GrepRequest r = request(at("*.txt"), "nothing");
  EXPECT_EQ(run(r).reached, (std::vector<std::uint32_t>{50, 100}));
}

TEST_F(GrepSearch, LinksAreNeverFollowed) {
  dir.write("real/file.txt", "hit\n");
  dir.write("outside/secret.txt", "hit\n");
  // The three links lead to the parent directory, to a directory outside real, and to a file
  // outside it. None is followed, so only the real file is started.
  fs::create_directory_symlink("..", dir.path() / "real" / "loop");
  fs::create_directory_symlink(dir.path() / "outside", dir.path() / "real" / "away");
  fs::create_symlink(dir.path() / "outside" / "secret.txt", dir.path() / "real" / "link.txt");
  GrepRequest r = request(at("real/*"), "hit");
  r.subdirectories = true;
  const RecordingSink sink = run(r);
  EXPECT_EQ(sink.started, std::vector<std::string>{at("real/file.txt")});
}

TEST_F(GrepSearch, UnreadableFilesAndDirectoriesAddNothing) {
  dir.write("locked.txt", "hit\n");
  dir.write("closed/inner/in.txt", "hit\n");
  dir.write("closed/own.txt", "hit\n");
  // The tree is handed over before the modes are set to 0, and the search runs through
  // RunAsOrdinaryUser, so the permissions decide what is readable.
  test::HandOver({dir.path()});
  chmod(at("locked.txt").c_str(), 0);
  chmod(at("closed").c_str(), 0);
  GrepRequest r = request(at("*.txt"), "hit");
  r.subdirectories = true;
  RecordingSink sink;
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] { sink = run(r); }));
  // The directory's mode is restored so the temporary tree can be removed.
  chmod(at("closed").c_str(), 0700);
  // Only the unreadable file is reported as unopened, and it still counts as searched. The closed
  // directory's files are skipped without any report.
  EXPECT_EQ(sink.unopened, std::vector<std::string>{at("locked.txt")});
  EXPECT_EQ(r.filesSearched, 1u);
  EXPECT_TRUE(sink.lines.empty());
}

TEST_F(GrepSearch, StopEndsTheSearchAtTheNextLine) {
  dir.write("a.txt", "hit 1\nhit 2\nhit 3\n");
  dir.write("b.txt", "hit 1\n");
  GrepRequest r = request(at("*.txt"), "hit");
  RecordingSink sink;
  // lines[0] is the header of a.txt and lines[1] its first hit. The stop is checked before the
  // next line, so b.txt is never started.
  sink.stopWhen = [](const RecordingSink& s) { return s.lines.size() == 2; };
  RunGrep(r, sink);
  EXPECT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.started.size(), 1u);
}

}  // namespace
}  // namespace qx
