/*
 * Checks that ArchiverEntryWarnings gives one line for each problem in an archiver entry, and that
 * CheckArchiverEntry shows those lines in one information box owned by the given window. For a
 * sound entry, CheckArchiverEntry shows nothing and returns false. The fixture builds a sandbox
 * that holds a plain text file and a bound Unix socket. Commands can then name a file that exists
 * but is no program, and a name that exists but cannot be opened. Each case copies the sound entry
 * `good` and spoils one field.
 */
#include "archiver/archiver_entry_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Text = std::optional<std::string>;

// A listening socket at `path`: a name that exists but cannot be opened, so
// its program type cannot be read.
int SocketAt(const fs::path& path) {
  // The descriptor is returned so the fixture can close it later; the socket's name stays in the
  // sandbox.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // `address` is zero-initialised and one byte is held back, so `sun_path` stays terminated even
  // for a long path.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
  // void; bind is what makes the name appear in the directory.
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return fd;
}

class ArchiverEntryCheck : public ::testing::Test {
 protected:
  // `socket_` may use `box` here because members are built in declaration order, and `box` is
  // declared first.
  ArchiverEntryCheck() : socket_(SocketAt(box.dir.path() / "sock")) {
    box.dir.write("plain.txt", "not a program\n");
    good.startList = "--";
    good.endList = "--";
    // 5 lies inside the range the cases below accept, 0 to 50.
    good.namePos = 5;
    good.listCmd = "sh -c 'list \"$1\"' sh";
    // The leading blanks are part of the sound entry, so blanks before the program name must raise
    // no warning.
    good.addCmd = "  true -r";
    good.extractCmd = "true";
  }
  ~ArchiverEntryCheck() override { close(socket_); }

  test::Sandbox box;
  ArcType good;

 private:
  int socket_;
};

TEST_F(ArchiverEntryCheck, SoundEntryShowsNothing) {
  test::ScriptedDesktop desktop;
  EXPECT_EQ(ArchiverEntryWarnings(good), "");
  // False means there was nothing to warn about, so no box may have been opened.
  EXPECT_FALSE(CheckArchiverEntry(desktop, 7, good));
  EXPECT_TRUE(desktop.boxes.empty());
}

// Each piece by itself: start and end lines, the name position, and every
// status of the three programs.
TEST_F(ArchiverEntryCheck, EachTestGivesItsPiece) {
  struct Case {
    // Plain function pointers are enough, since no case lambda captures anything.
    void (*spoil)(ArcType&);
    std::string piece;
  };
  // A socket cannot be opened to read its type.
  const auto bombed = [](const std::string& which) {
    // Opening a socket fails with ENXIO, so its text must appear in the message.
    return "The program-type query bombed checking " + which + " exe: " + std::strerror(ENXIO) +
           "\n";
  };
  // The cases mark the bounds: -1 and 51 warn but 0 and 50 do not, and an absent value warns the
  // same as an empty one. The message texts, punctuation included, must match exactly.
  const Case cases[] = {
      {[](ArcType& t) { t.startList.reset(); }, "Start list empty!\n"},
      {[](ArcType& t) { t.startList = ""; }, "Start list empty!\n"},
      {[](ArcType& t) { t.endList.reset(); }, "End list empty.\n"},
      {[](ArcType& t) { t.endList = ""; }, "End list empty.\n"},
      {[](ArcType& t) { t.namePos = -1; }, "Name field probably bogus.\n"},
      {[](ArcType& t) { t.namePos = 51; }, "Name field probably bogus.\n"},
      {[](ArcType& t) { t.namePos = 50; }, ""},
      {[](ArcType& t) { t.namePos = 0; }, ""},
      {[](ArcType& t) { t.listCmd = "no-such-lister -v"; }, "List exe not found!\n"},
      {[](ArcType& t) { t.listCmd = "./sock -v"; }, bombed("list")},
      {[](ArcType& t) { t.listCmd = "./plain.txt"; }, "Bad list exe!\n"},
      {[](ArcType& t) { t.listCmd.reset(); }, "No list exe given!\n"},
      {[](ArcType& t) { t.addCmd = "/no/such/zip -r"; }, "Create exe not found\n"},
      {[](ArcType& t) { t.addCmd = "./sock"; }, bombed("create")},
      {[](ArcType& t) { t.addCmd = "./plain.txt a"; }, "Bad create exe\n"},
      {[](ArcType& t) { t.addCmd = ""; }, "No create exe given\n"},
      {[](ArcType& t) { t.extractCmd = "no-such-unzip"; }, "Extract exe not found!\n"},
      {[](ArcType& t) { t.extractCmd = "./sock x"; }, bombed("extract")},
      {[](ArcType& t) { t.extractCmd = "./plain.txt"; }, "Bad extract exe!\n"},
      {[](ArcType& t) { t.extractCmd.reset(); }, "No extract exe given!\n"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so only the one spoiled field can cause the warning.
    ArcType type = good;
    c.spoil(type);
    EXPECT_EQ(ArchiverEntryWarnings(type), c.piece);
  }
}

// All six at once, in order, in the one box.
TEST_F(ArchiverEntryCheck, ShowsEveryPieceInOrder) {
  // A default entry supplies the first four problems by itself; only the create and extract
  // commands are set, to not-found and not-a-program.
  ArcType empty;
  empty.addCmd = "no-such-zip";
  empty.extractCmd = "./plain.txt";
  test::ScriptedDesktop desktop;
  EXPECT_TRUE(CheckArchiverEntry(desktop, 7, empty));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  // The pieces come after a header and a blank line, in field order, and end with a note that only
  // three commands were checked.
  EXPECT_EQ(desktop.boxes[0].text,
            "Warnings:\n\nStart list empty!\nEnd list empty.\nName field probably bogus.\n"
            "No list exe given!\nCreate exe not found\nBad extract exe!\n\n"
            "Note that only List, Create and Extract commands were checked.");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Enter);
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Information);
  EXPECT_EQ(desktop.boxes[0].owner, 7u);
}

}  // namespace
}  // namespace qx
