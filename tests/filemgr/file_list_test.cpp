// Reading a real directory for the directory and file lists: mask lists, the
// single-mask search, the filters, hidden and special files, information lines
// and sorting.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "filemgr/file_list.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Collects the bare names of the file lines, in listing order, not the displayed text.
std::vector<std::string> Names(const std::string& dir, const FileListOptions& options) {
  const FileLines lines = ListDirectory(dir, options).value().files;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < lines.size(); ++i) names.emplace_back(lines.name(i));
  return names;
}

// Default options apart from the mask.
FileListOptions Masked(const std::string& mask) {
  FileListOptions options;
  options.mask = mask;
  return options;
}

TEST(FileListTest, MaskListsAndTheSingleMaskSearch) {
  test::TempDir dir;
  // .hidden.txt matches several masks yet no case lists it, because Hidden is off; sub.txt is a
  // directory and stays out of the file list even for *.txt.
  for (const char* name : {"a.txt", "B.TXT", "c.doc", "d.obj", "a.tar.gz", "x.min.js", "noext",
                           "[x].c", ".hidden.txt"})
    dir.write(name, "x");
  fs::create_directory(dir.path() / "sub.txt");
  struct Case {
    const char* mask;
    std::vector<std::string> names;
  };
  // Names are expected sorted with case folded, '[x].c' first. Masks split on ';' are tried in
  // order: a leading '/' excludes, the first mask that matches decides, and empty pieces are
  // skipped, so ';' alone matches nothing while the empty mask matches everything.
  const Case cases[] = {
      {"", {"[x].c", "a.tar.gz", "a.txt", "B.TXT", "c.doc", "d.obj", "noext", "x.min.js"}},
      {"*.txt", {"a.txt", "B.TXT"}},
      // One mask is the system's search: "*" crosses dots, case is ignored.
      {"*.gz", {"a.tar.gz"}},
      {"*.JS", {"x.min.js"}},
      {"*.txt;*.doc", {"a.txt", "B.TXT", "c.doc"}},
      {"/*.obj;*", {"[x].c", "a.tar.gz", "a.txt", "B.TXT", "c.doc", "noext", "x.min.js"}},
      // "*" decides first: the exclusion after it never applies.
      {"*;/*.obj", {"[x].c", "a.tar.gz", "a.txt", "B.TXT", "c.doc", "d.obj", "noext", "x.min.js"}},
      {";;*.doc;", {"c.doc"}},
      {";", {}},
      {"nothing*", {}},
  };
  // The mask is streamed so that a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(Names(dir.str(), Masked(c.mask)), c.names) << c.mask;

  // More than 25 masks: the 26th is not read.
  std::string many;
  // Twenty-five masks q0 to q24 make "*.doc" the 26th, so nothing is listed; dropping the three
  // characters "q0;" makes it the 25th, and c.doc is found.
  for (int i = 0; i < 25; ++i) many += "q" + std::to_string(i) + ";";
  EXPECT_EQ(Names(dir.str(), Masked(many + "*.doc")), std::vector<std::string>{});
  EXPECT_EQ(Names(dir.str(), Masked(many.substr(3) + "*.doc")),
            std::vector<std::string>{"c.doc"});
  // A missing directory yields a false result rather than an empty list.
  EXPECT_FALSE(ListDirectory(dir.str() + "/missing", Masked("*")));
}

TEST(FileListTest, FiltersHiddenAndSpecialFiles) {
  test::TempDir dir;
  for (const char* name : {"a.zip", "b.TGZ", "c.own", "d.sh", "notes", "readme.txt", ".dot.zip"})
    dir.write(name, "x");
  // tool has no extension and is made executable (0755); tool-link counts as a program through it.
  dir.write("tool", "#!/bin/sh\n");
  chmod((dir.path() / "tool").c_str(), 0755);
  fs::create_symlink("tool", dir.path() / "tool-link");
  // broken leads nowhere: it shows only when neither archives nor executables are asked for, and
  // the pipe needs System.
  fs::create_symlink("gone", dir.path() / "broken");
  mkfifo((dir.path() / "pipe").c_str(), 0600);

  struct Case {
    bool arcs, exes, launcher;
    std::vector<std::string> names;
  };
  const std::vector<std::string> programs = {"d.sh", "tool", "tool-link"};
  // Fields: archives, executables, launcher. Archives keep zip, TGZ (case ignored) and the extra
  // "own"; adding either executables or launcher adds the three programs; launcher on its own
  // removes nothing.
  const Case cases[] = {
      {false, false, false, {"a.zip", "b.TGZ", "broken", "c.own", "d.sh", "notes", "readme.txt",
                             "tool", "tool-link"}},
      {true, false, false, {"a.zip", "b.TGZ", "c.own"}},
      {true, false, true, {"a.zip", "b.TGZ", "c.own", "d.sh", "tool", "tool-link"}},
      {true, true, false, {"a.zip", "b.TGZ", "c.own", "d.sh", "tool", "tool-link"}},
      {false, true, false, programs},
      {false, false, true, {"a.zip", "b.TGZ", "broken", "c.own", "d.sh", "notes", "readme.txt",
                            "tool", "tool-link"}},
  };
  for (const Case& c : cases) {
    FileListOptions options;
    // The fourth member lists the extra archive extensions.
    options.filters = {c.arcs, c.exes, c.launcher, {"own"}};
    EXPECT_EQ(Names(dir.str(), options), c.names) << c.arcs << c.exes << c.launcher;
  }

  FileListOptions all;
  // System brings in the FIFO and Hidden brings in the dot file, while the mask narrows the list
  // to three names.
  all.Hidden = all.System = true;
  all.mask = ".*;a.*;pipe";
  EXPECT_EQ(Names(dir.str(), all), (std::vector<std::string>{".dot.zip", "a.zip", "pipe"}));
  all.Descending = true;
  EXPECT_EQ(Names(dir.str(), all), (std::vector<std::string>{"pipe", "a.zip", ".dot.zip"}));
}

TEST(FileListTest, DirectoriesWithDotDotButNeverDotAndHiddenOnRequest) {
  test::TempDir dir;
  for (const char* name : {"b", "A", ".git"}) fs::create_directory(dir.path() / name);
  fs::create_directory_symlink("b", dir.path() / "link");
  dir.write("file", "x");
  auto subdirectories = [&](bool hidden, bool descending) {
    FileListOptions options;
    options.Hidden = hidden;
    options.Descending = descending;
    return ListDirectory(dir.str(), options).value().subdirectories;
  };
  using Names = std::vector<std::string>;
  // ".." heads the list and "." never appears; the symlink to b counts as a subdirectory, A sorts
  // before b with case folded, and the plain file is absent.
  EXPECT_EQ(subdirectories(false, false), (Names{"..", "A", "b", "link"}));
  // Descending reverses everything after "..", which stays first; .git appears only because Hidden
  // is on.
  EXPECT_EQ(subdirectories(true, true), (Names{"..", "link", "b", "A", ".git"}));
  // The root has no parent, so its list holds no "..".
  const Names root = ListDirectory("/", FileListOptions()).value().subdirectories;
  EXPECT_TRUE(std::find(root.begin(), root.end(), "..") == root.end());
  // A regular file given as the directory fails.
  EXPECT_FALSE(ListDirectory(dir.str() + "/file", FileListOptions()));
}

TEST(FileListTest, SortingFoldsCaseAndTellsLongSharedPrefixesApart) {
  test::TempDir dir;
  // Five names share the 16-character prefix "abcdefghijklmnop", and the order must still come
  // from what follows, with case folded: a shorter name first, then 'q' before 'r'.
  const std::vector<std::string> sorted = {"a",
                                           "Ab",
                                           "abcdefghijklmnop",
                                           "abcdefghijklmnopQ",
                                           "abcdefghijklmnopq x",
                                           "ABCDEFGHIJKLMNOPr",
                                           "b"};
  // Written in reverse, so the expected order cannot come from creation order.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) dir.write(*it, "");
  EXPECT_EQ(Names(dir.str(), Masked("*")), sorted);
  FileListOptions descending = Masked("*");
  descending.Descending = true;
  EXPECT_EQ(Names(dir.str(), descending), std::vector<std::string>(sorted.rbegin(), sorted.rend()));
}

// Names of 5 and 60 characters and a non-ASCII one: the sizes and dates
// stand in one column each, sized to the longest name and widest size,
// under a header row; each line keeps its name. The classic lines keep
// their fixed widths. Both show the file's own seconds.
TEST(FileListTest, InformationLinesInColumnsOrClassic) {
  test::TempDir dir;
  const std::string longName = "a rather long name > with marks, sixty characters long.txt..";
  ASSERT_EQ(longName.size(), 60u);
  // ü takes two bytes but one column, so padding counts characters: 8 characters plus 52 blanks
  // fill the same 60 columns as 61 bytes.
  const std::string umlaut = "\xC3\xBC" "ber.txt";  // "über.txt": 8 characters, 9 bytes
  dir.write("short", std::string(12345, 'x'));
  dir.write(longName, "12345");
  dir.write(umlaut, std::string(1234567, 'x'));
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 59;
  when.tm_isdst = -1;
  const timeval times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  ASSERT_EQ(utimes((dir.path() / "short").c_str(), times), 0);

  FileListOptions options;
  options.showInfo = true;
  const DirectoryListing columns = ListDirectory(dir.str(), options).value();
  const FileLines& lines = columns.files;
  ASSERT_EQ(lines.size(), 3u);
  const auto padded = [](std::string text, std::size_t blanks) {
    return text + std::string(blanks, ' ');
  };
  // The name column is the longest name, 60 characters; the size column is 11 wide, the widest
  // size "1,234,567" (9) plus two blanks, right-aligned; two blanks come before the date.
  EXPECT_EQ(columns.infoHeader, padded("Name", 56) + "       Size  Modified");
  EXPECT_EQ(lines.text(1), padded("short", 55) + "     12,345  2024-03-07 09:05:59");
  // The longest name fills its 60 columns with no blank before the size field.
  EXPECT_EQ(lines.text(0).substr(0, 71), longName + "          5");
  EXPECT_EQ(lines.text(2).substr(0, 72), padded(umlaut, 52) + "  1,234,567");
  // name() gives the bare name without padding.
  EXPECT_EQ(lines.name(0), longName);
  EXPECT_EQ(lines.name(2), umlaut);
  // Matching ignores case, and the index is the position in listing order.
  EXPECT_EQ(lines.firstStartingWith("SH"), 1u);
  EXPECT_EQ(lines.firstStartingWith("x"), std::nullopt);

  options.classicInfo = true;
  const DirectoryListing classic = ListDirectory(dir.str(), options).value();
  EXPECT_EQ(classic.infoHeader, "");
  // Classic fields are 14 columns each: the name padded, then "> ", then the size without
  // separators padded, then the date written with slashes.
  EXPECT_EQ(classic.files.text(1), "short         > 12345         2024/03/07 09:05:59");
  // A name too long for its 14 columns keeps two blanks before the marker.
  EXPECT_EQ(classic.files.text(0).substr(0, longName.size() + 4), longName + "  > ");
  // 8 characters plus 6 blanks fill the 14 columns, 15 bytes in all.
  EXPECT_EQ(classic.files.text(2).substr(0, 18), padded(umlaut, 4) + "  > 1");
  EXPECT_EQ(classic.files.name(2), umlaut);
}

TEST(FileListTest, SizesWithSeparatorsOrUnits) {
  struct Case {
    std::uintmax_t size;
    bool units;
    const char* text;
  };
  // Separators go every three digits; units step by 1024 with one decimal, exact bytes below 1024,
  // and TiB is the largest unit, so 5 << 50 gives 5120.0 TiB.
  for (const Case& c : std::vector<Case>{{0, false, "0"},
                                         {999, false, "999"},
                                         {1000, false, "1,000"},
                                         {1234567, false, "1,234,567"},
                                         {0, true, "0 B"},
                                         {1023, true, "1023 B"},
                                         {1024, true, "1.0 KiB"},
                                         {1536, true, "1.5 KiB"},
                                         {5u << 20, true, "5.0 MiB"},
                                         {std::uintmax_t{3} << 40, true, "3.0 TiB"},
                                         {std::uintmax_t{5} << 50, true, "5120.0 TiB"}})
    EXPECT_EQ(SizeText(c.size, c.units), c.text) << c.size;
}

// FIFOs, sockets and links that lead nowhere are marked after their names
// as `ls -F` marks them, and such a link shows no size of its own.
TEST(FileListTest, SpecialFilesAndDanglingLinksAreMarked) {
  test::TempDir dir;
  dir.write("plain", "12345");
  fs::create_symlink("plain", dir.path() / "good-link");
  // The target is 1234 characters long, so a size showing the link's own length would contain
  // "1234".
  fs::create_symlink(std::string(1234, 'x'), dir.path() / "dangling");
  mkfifo((dir.path() / "fifo").c_str(), 0600);
  // Binding to a path creates the socket file, which stays after close.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  (dir.path() / "socket").string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);

  FileListOptions options;
  options.System = true;
  const std::vector<std::string> names = {"dangling", "fifo", "good-link", "plain", "socket"};
  // Without info the text is the marked name alone; with info a blank follows the mark before the
  // columns, and good-link and plain carry no mark.
  for (const bool info : {false, true}) {
    options.showInfo = info;
    const FileLines lines = ListDirectory(dir.str(), options).value().files;
    ASSERT_EQ(lines.size(), names.size());
    // name() holds the bare name without the mark in both modes.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(lines.name(i), names[i]);
    const std::string marked[] = {"dangling@", "fifo|", "good-link", "plain", "socket="};
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(lines.text(i).substr(0, info ? marked[i].size() + 1 : std::string::npos),
                info ? marked[i] + " " : marked[i]);
    // The link's own size would be its target's length.
    if (info) EXPECT_EQ(lines.text(0).find("1234"), std::string::npos) << lines.text(0);
  }
}

}  // namespace
}  // namespace qx
