/*
 * Runs FileAttributes end to end on a temporary directory: each test scripts the File Info answer
 * through the dialog double in TestDoors, acts on one name and then checks the disk with stat,
 * getxattr and the directory contents. The dialog is shown the stamp with an odd second brought
 * down by one (59 shows as 58) and without nanoseconds. Hidden is a leading dot on the name, while
 * system and archived are kept in the user.qx.attributes extended attribute, and one test skips
 * where the file system has none. Failures appear as boxes on the scripted desktop.
 */
#include "filemgr/file_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "file_op_fixtures.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// tm_isdst of -1 lets mktime settle daylight saving itself, so the expected values agree with
// stamps read back in local time.
std::time_t LocalMoment(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

void SetMtime(const fs::path& path, std::time_t t, long nsec = 0) {
  // UTIME_OMIT leaves the access time alone; nsec lets a test plant a sub-second part that must
  // survive an untouched stamp.
  const timespec times[2] = {{0, UTIME_OMIT}, {t, nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The result of stat is ignored, so a missing file reads as a zeroed struct: mode 0 and time 0.
struct stat Stat(const fs::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

class FileInfoTest : public ::testing::Test {
 protected:
  // The name goes in untrimmed, so tests can pass blanks around it and check that FileAttributes
  // strips them.
  OperationOutcome attribs(const std::string& filename) {
    OperationRequest request;
    request.currentDirectory = dir.str();
    request.filename = filename;
    return FileAttributes(t.doors, 3, request);
  }
  // Okay in the dialog after `change`.
  void answer(std::function<void(FileStatus&)> change) {
    // change is captured by value, so the lambda stays usable after answer returns; every later
    // fileInfo call runs the same edit and reports Okay until the handler is replaced.
    t.dialogs.onFileInfo = [change](FileStatus& s) {
      change(s);
      return true;
    };
  }

  test::TempDir dir;
  test::TestDoors t;
};

TEST_F(FileInfoTest, ReadsTheStampAndWritesAChangedOne) {
  const fs::path file = dir.write("a.txt", "12345");
  SetMtime(file, LocalMoment(2021, 7, 4, 13, 45, 59), 123456789);
  answer([](FileStatus& s) {
    // The mtime 13:45:59.123456789 arrives as 58 seconds, with the nanoseconds dropped.
    EXPECT_EQ(s.modified, (DateTime{2021, 7, 4, 13, 45, 58}));
    EXPECT_FALSE(s.readOnly || s.hidden || s.system || s.archived || s.directory);
    s.modified.year = 1999;
    s.modified.second = 31;
  });
  // The tab and the leading blanks are stripped, since a.txt is found.
  const OperationOutcome out = attribs("  a.txt\t");
  EXPECT_TRUE(out.rescanFiles);
  // The size shown is the five bytes written above.
  EXPECT_EQ(t.dialogs.fileInfoShown.at(0).size, 5u);
  // Second 31 is stored as 30 and the nanoseconds are cleared, so a changed stamp is written as a
  // whole even second.
  EXPECT_EQ(Stat(file).st_mtim.tv_sec, LocalMoment(1999, 7, 4, 13, 45, 30));
  EXPECT_EQ(Stat(file).st_mtim.tv_nsec, 0);
  // Success raises no box.
  EXPECT_TRUE(t.desktop.boxes.empty());
}

// Changing only the boxes leaves the stamp exactly as it was, odd second
// and nanoseconds included, also when the odd second is typed back in;
// unchecking ReadOnly gives back just the owner's write permission.
TEST_F(FileInfoTest, AttributesAloneLeaveTheStampAndOtherBits) {
  const fs::path file = dir.write("ro", "x");
  SetMtime(file, LocalMoment(2020, 1, 2, 3, 4, 5), 777);
  // Mode 0444 is what makes ReadOnly show as checked.
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  answer([](FileStatus& s) {
    EXPECT_TRUE(s.readOnly);
    EXPECT_EQ(s.modified.second, 4);
    s.modified.second = 5;
    s.readOnly = false;
  });
  attribs("ro");
  // Only the owner's write bit comes back: 0444 becomes 0644, while group and other stay
  // read-only.
  EXPECT_EQ(Stat(file).st_mode & 07777, 0644u);
  EXPECT_EQ(Stat(file).st_mtim.tv_sec, LocalMoment(2020, 1, 2, 3, 4, 5));
  EXPECT_EQ(Stat(file).st_mtim.tv_nsec, 777);

  // Checking ReadOnly again takes that bit away, giving 0444 once more.
  answer([](FileStatus& f) { f.readOnly = true; });
  attribs("ro");
  EXPECT_EQ(Stat(file).st_mode & 07777, 0444u);
}

TEST_F(FileInfoTest, HiddenRenamesAndNeverReplaces) {
  const fs::path file = dir.write("plain", "x");
  answer([](FileStatus& f) { f.hidden = true; });
  // Setting hidden renames plain to .plain.
  attribs("plain");
  EXPECT_TRUE(fs::exists(dir.path() / ".plain"));
  EXPECT_FALSE(fs::exists(file));

  answer([](FileStatus& f) {
    EXPECT_TRUE(f.hidden);
    f.hidden = false;
  });
  // The dotted name is given; clearing hidden renames it back to plain.
  attribs(".plain");
  EXPECT_TRUE(fs::exists(file));

  // A name already taken: refused, nothing changed.
  dir.write(".plain", "other");
  // Hidden and readOnly are asked together; because the rename is refused, the readOnly change is
  // not applied either, as the write-bit check below shows.
  answer([](FileStatus& f) {
    f.hidden = true;
    f.readOnly = true;
  });
  const OperationOutcome out = attribs("plain");
  EXPECT_FALSE(out.rescanFiles);
  ASSERT_EQ(t.desktop.boxes.size(), 1u);
  // The message joins the directory with the name as given, followed by the system's text for the
  // error.
  EXPECT_EQ(t.desktop.boxes[0].text,
            "Can't set attributes of \"" + dir.str() + "/plain\":  File exists");
  EXPECT_EQ(t.desktop.boxes[0].buttons, Buttons::Cancel);
  EXPECT_EQ(t.desktop.boxes[0].icon, Icon::Warning);
  EXPECT_EQ(test::ReadFile(dir.path() / ".plain"), "other");
  EXPECT_EQ(Stat(file).st_mode & S_IWUSR, static_cast<unsigned>(S_IWUSR));
}

TEST_F(FileInfoTest, ADirectoryKeepsItsDirectoryBit) {
  fs::create_directory(dir.path() / "sub");
  // Only the month is changed; the record shown to the dialog has directory set.
  answer([](FileStatus& f) { f.modified.month = 3; });
  attribs("sub");
  EXPECT_TRUE(t.dialogs.fileInfoShown.at(0).directory);
  std::tm local{};
  const std::time_t m = Stat(dir.path() / "sub").st_mtime;
  localtime_r(&m, &local);
  // tm_mon counts from zero, so 2 is March, read in the same local time the stamp was written in.
  EXPECT_EQ(local.tm_mon, 2);
}

TEST_F(FileInfoTest, SystemAndArchivedLiveInAUserAttribute) {
  const fs::path file = dir.write("f", "x");
  answer([](FileStatus& f) {
    f.system = true;
    f.archived = true;
  });
  attribs("f");
  // fileInfoExtended holds the flag fileInfo received; without user attributes the rest of the
  // test cannot run.
  if (!t.dialogs.fileInfoExtended.at(0)) GTEST_SKIP() << "no user attributes here";
  FileInfoQuery query;
  ASSERT_TRUE(QueryFileInfo(file.string(), query));
  EXPECT_TRUE(query.status.system && query.status.archived);
  char value[8] = {};
  // The attribute holds the number QX has always written for the two flags.
  EXPECT_EQ(getxattr(file.c_str(), "user.qx.attributes", value, sizeof value), 2);
  EXPECT_STREQ(value, "36");
  // A value written by hand is read back as archived without system, so each flag is taken from
  // the stored number.
  ASSERT_EQ(setxattr(file.c_str(), "user.qx.attributes", "32", 2, 0), 0);
  ASSERT_TRUE(QueryFileInfo(file.string(), query));
  EXPECT_TRUE(!query.status.system && query.status.archived);
  answer([](FileStatus& f) {
    f.system = false;
    f.archived = false;
  });
  attribs("f");
  // Clearing both flags removes the attribute altogether, so getxattr fails rather than finding an
  // empty value.
  EXPECT_LT(getxattr(file.c_str(), "user.qx.attributes", value, sizeof value), 0);
}

TEST_F(FileInfoTest, FailuresAndNothingToActOn) {
  dir.write("f", "x");
  const std::time_t before = Stat(dir.path() / "f").st_mtime;
  // No calendar check in the dialog: 31 February is refused when written.
  answer([](FileStatus& f) {
    f.modified.month = 2;
    f.modified.day = 31;
  });
  // The 31 February edit fails when it is written, and the stamp stays as it was.
  attribs("f");
  // A missing file fails before any dialog opens, which is why only the two runs on f were shown.
  attribs("missing");
  // Cancel raises no box, so only the two failures appear.
  t.dialogs.onFileInfo = nullptr;  // Cancel
  attribs("f");
  EXPECT_EQ(t.boxTexts(),
            (std::vector<std::string>{"Can't set attributes of \"" + dir.str() +
                                          "/f\":  the calendar has no such date",
                                      "Can't read attributes of \"" + dir.str() +
                                          "/missing\":  No such file or directory"}));
  EXPECT_EQ(Stat(dir.path() / "f").st_mtime, before);
  EXPECT_EQ(t.dialogs.fileInfoShown.size(), 2u);

  // A name of blanks alone trims to nothing: a tone sounds and no dialog opens.
  attribs(" \t");
  EXPECT_EQ(t.desktop.tones.size(), 1u);
  EXPECT_EQ(t.dialogs.fileInfoShown.size(), 2u);
}

}  // namespace
}  // namespace qx
