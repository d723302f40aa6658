// A member that wants a password: View and Extract notice it, offer a
// terminal where the archiver asks for the password, and never hang.
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "archiver/password_wanted.h"
#include "contents/contents_commands.h"
#include "launch/program_check.h"
#include "support/listed_record.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(WantedPassword, ReadsTheArchiversMessages) {
  EXPECT_TRUE(WantedPassword("   skipping: a.txt                unable to get password\n"));
  EXPECT_TRUE(WantedPassword("ERROR: Wrong password : a.txt\n"));
  EXPECT_TRUE(WantedPassword("a.txt: Passphrase required for this entry\n"));
  EXPECT_FALSE(WantedPassword("caution: filename not matched:  b.txt\n"));
}

class EncryptedMember : public ::testing::TestWithParam<std::pair<const char*, const char*>>,
                        protected test::ListedRecord {
 protected:
  EncryptedMember() {
    // The terminal writes down what it was asked to run, and runs nothing.
    box.dir.write("term", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + box.dir.str() + "/ran\n");
    fs::permissions(box.dir.path() / "term", fs::perms::owner_all);
    box.env.set("TERMINAL", (box.dir.path() / "term").string());
    box.dir.write("a.txt", "secret text");
    EXPECT_EQ(std::system(GetParam().second), 0);
    fs::remove(box.dir.path() / "a.txt");
    EXPECT_TRUE(list(GetParam().first));
    record.current = 0;
    record.marked = {0};
  }
};

TEST_P(EncryptedMember, ViewOffersATerminalAndNoRunsNothing) {
  ASSERT_EQ(record.entries.size(), 1u);
  desktop.answers = {Answer::No, Answer::Cancel};
  EXPECT_FALSE(FetchCurrent(record, desktop, 1));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text,
            "\"a.txt\" is encrypted.  Extract it in a terminal, where the archiver asks for "
            "the password itself?");
  // The archiver's refusal is said in its words; no copy is offered.
  EXPECT_EQ(desktop.boxes[1].text.rfind("\"a.txt\" could not be extracted: the archiver ended", 0),
            0u)
      << desktop.boxes[1].text;
  EXPECT_FALSE(fs::exists(fs::path(record.windowDir) / "a.txt"));
  EXPECT_FALSE(fs::exists(box.dir.path() / "ran"));
  EXPECT_FALSE(fs::exists(record.windowDir + ".out"));
}

TEST_P(EncryptedMember, ExtractRunsTheSameCommandInATerminal) {
  Settings settings;
  settings.useForeground = false;
  desktop.answers = {Answer::Yes};
  EXPECT_TRUE(ExtractMarked(record, desktop, settings, 1, false));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  const std::string ran = test::ReadFile(box.dir.path() / "ran");
  // The terminal runs the program found along PATH with the command's arguments.
  EXPECT_NE(ran.find(SplitCommandLine(*record.arcType.extractCmd).arguments), std::string::npos)
      << ran;
  EXPECT_NE(ran.find("enc."), std::string::npos) << ran;
  EXPECT_NE(ran.find("'a.txt'"), std::string::npos) << ran;
  EXPECT_EQ(ran.find("pw"), std::string::npos) << ran;
}

// The terminal would extract into the drag's directory after the drag began
// (and the directory is gone by then): a drag says to use Extract instead.
TEST_P(EncryptedMember, ADragSaysToUseExtractAndStartsNoTerminal) {
  Settings settings;
  settings.useForeground = false;
  EXPECT_FALSE(ExtractForDrag(record, desktop, settings, 1, {0}));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "\"a.txt\" is encrypted and cannot be dragged out.  Use Extract: the archiver asks "
            "for the password in a terminal.");
  EXPECT_FALSE(fs::exists(box.dir.path() / "ran"));
  EXPECT_TRUE(fs::is_empty(record.windowDir));
}

// 7z reads the password from its input (unzip from /dev/tty): a terminal that
// types it stands in for the user, and View goes on with the copy.
class TypedPassword : public EncryptedMember {};

TEST_P(TypedPassword, ThePasswordTypedInTheTerminalGivesTheCopy) {
  box.dir.write("term", "#!/bin/sh\nshift\necho pw | \"$@\"\n");
  desktop.answers = {Answer::Yes};
  const std::optional<std::string> copy = FetchCurrent(record, desktop, 1);
  ASSERT_TRUE(copy);
  EXPECT_EQ(test::ReadFile(*copy), "secret text");
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EncryptedMember,
    ::testing::Values(std::pair{"enc.zip", "zip -q -P pw enc.zip a.txt"},
                      std::pair{"enc.7z", "7z a -bd -ppw enc.7z a.txt >/dev/null"}));

INSTANTIATE_TEST_SUITE_P(SevenZip, TypedPassword,
                         ::testing::Values(std::pair{"enc.7z",
                                                     "7z a -bd -ppw enc.7z a.txt >/dev/null"}));

}  // namespace
}  // namespace qx
