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

std::uint16_t Date(int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) << 9 | m << 5 | d); }
std::uint16_t Time(int h, int m, int s) { return static_cast<std::uint16_t>(h << 11 | m << 5 | s / 2); }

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
  const timespec times[2] = {{0, UTIME_OMIT}, {t, nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct stat Stat(const fs::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

TEST(FileInfoRecord, UnpackAndPackKeepEveryOtherBit) {
  FILESTATUS3 s;
  s.creationDate = 0x1234;
  s.lastWriteDate = Date(2024, 2, 29);
  s.lastWriteTime = Time(23, 58, 59);  // 59 seconds are kept as 29 two-second units
  s.attributes = FILESTATUS3::kReadOnly | FILESTATUS3::kDirectory | 0x40;
  FileInfoFields f = UnpackFileInfo(s);
  EXPECT_EQ(f, (FileInfoFields{2024, 2, 29, 23, 58, 58, true, false, false, false}));

  f.second = 59;  // stores 29 again: the stamp is unchanged
  FILESTATUS3 packed = s;
  PackFileInfo(f, packed);
  EXPECT_EQ(packed, s);

  f = {2100, 12, 31, 0, 0, 1, false, true, true, true};
  PackFileInfo(f, packed);
  EXPECT_EQ(packed.lastWriteDate >> 9, 120);
  EXPECT_EQ(packed.lastWriteTime & 31, 0);  // an odd second rounded down
  EXPECT_EQ(packed.attributes, FILESTATUS3::kHidden | FILESTATUS3::kSystem |
                                   FILESTATUS3::kArchived | FILESTATUS3::kDirectory | 0x40);
  EXPECT_EQ(packed.creationDate, 0x1234);
}

class FileInfoTest : public ::testing::Test {
 protected:
  OperationOutcome attribs(const std::string& filename) {
    OperationRequest request;
    request.currentDirectory = dir.str();
    request.filename = filename;
    return FileAttributes(t.doors, 3, request);
  }
  // Okay in the dialog after `change`.
  void answer(std::function<void(FileInfoFields&)> change) {
    t.dialogs.onFileInfo = [change](FILESTATUS3& s) {
      FileInfoFields f = UnpackFileInfo(s);
      change(f);
      PackFileInfo(f, s);
      return true;
    };
  }

  test::TempDir dir;
  test::TestDoors t;
};

TEST_F(FileInfoTest, ReadsTheStampAndWritesAChangedOne) {
  const fs::path file = dir.write("a.txt", "12345");
  SetMtime(file, LocalMoment(2021, 7, 4, 13, 45, 59), 123456789);
  answer([](FileInfoFields& f) {
    EXPECT_EQ(f, (FileInfoFields{2021, 7, 4, 13, 45, 58, false, false, false, false}));
    f.year = 1999;
    f.second = 31;
  });
  const OperationOutcome out = attribs("  a.txt\t");
  EXPECT_TRUE(out.rescanFiles);
  EXPECT_EQ(t.dialogs.fileInfoShown.at(0).fileSize, 5u);
  EXPECT_EQ(Stat(file).st_mtim.tv_sec, LocalMoment(1999, 7, 4, 13, 45, 30));
  EXPECT_EQ(Stat(file).st_mtim.tv_nsec, 0);
  EXPECT_TRUE(t.desktop.boxes.empty());
}

// Changing only the boxes leaves the stamp exactly as it was, odd second
// and nanoseconds included; unchecking ReadOnly gives back just the owner's
// write permission.
TEST_F(FileInfoTest, AttributesAloneLeaveTheStampAndOtherBits) {
  const fs::path file = dir.write("ro", "x");
  SetMtime(file, LocalMoment(2020, 1, 2, 3, 4, 5), 777);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  answer([](FileInfoFields& f) {
    EXPECT_TRUE(f.readOnly);
    f.readOnly = false;
  });
  attribs("ro");
  EXPECT_EQ(Stat(file).st_mode & 07777, 0644u);
  EXPECT_EQ(Stat(file).st_mtim.tv_sec, LocalMoment(2020, 1, 2, 3, 4, 5));
  EXPECT_EQ(Stat(file).st_mtim.tv_nsec, 777);

  answer([](FileInfoFields& f) { f.readOnly = true; });
  attribs("ro");
  EXPECT_EQ(Stat(file).st_mode & 07777, 0444u);
}

TEST_F(FileInfoTest, HiddenRenamesAndNeverReplaces) {
  const fs::path file = dir.write("plain", "x");
  answer([](FileInfoFields& f) { f.hidden = true; });
  attribs("plain");
  EXPECT_TRUE(fs::exists(dir.path() / ".plain"));
  EXPECT_FALSE(fs::exists(file));

  answer([](FileInfoFields& f) {
    EXPECT_TRUE(f.hidden);
    f.hidden = false;
  });
  attribs(".plain");
  EXPECT_TRUE(fs::exists(file));

  // A name already taken: refused, nothing changed.
  dir.write(".plain", "other");
  answer([](FileInfoFields& f) {
    f.hidden = true;
    f.readOnly = true;
  });
  const OperationOutcome out = attribs("plain");
  EXPECT_FALSE(out.rescanFiles);
  ASSERT_EQ(t.desktop.boxes.size(), 1u);
  EXPECT_EQ(t.desktop.boxes[0].text, "Can't set attributes.");
  EXPECT_EQ(t.desktop.boxes[0].buttons, Buttons::Cancel);
  EXPECT_EQ(t.desktop.boxes[0].icon, Icon::Warning);
  EXPECT_EQ(test::ReadFile(dir.path() / ".plain"), "other");
  EXPECT_EQ(Stat(file).st_mode & S_IWUSR, static_cast<unsigned>(S_IWUSR));
}

TEST_F(FileInfoTest, ADirectoryKeepsItsDirectoryBit) {
  fs::create_directory(dir.path() / "sub");
  answer([](FileInfoFields& f) { f.month = 3; });
  attribs("sub");
  EXPECT_TRUE(t.dialogs.fileInfoShown.at(0).attributes & FILESTATUS3::kDirectory);
  std::tm local{};
  const std::time_t m = Stat(dir.path() / "sub").st_mtime;
  localtime_r(&m, &local);
  EXPECT_EQ(local.tm_mon, 2);
}

TEST_F(FileInfoTest, SystemAndArchivedLiveInAUserAttribute) {
  const fs::path file = dir.write("f", "x");
  answer([](FileInfoFields& f) {
    f.system = true;
    f.archived = true;
  });
  attribs("f");
  if (!t.dialogs.fileInfoExtended.at(0)) GTEST_SKIP() << "no user attributes here";
  FileInfoQuery query;
  ASSERT_TRUE(QueryFileInfo(file.string(), query));
  EXPECT_EQ(query.status.attributes & (FILESTATUS3::kSystem | FILESTATUS3::kArchived),
            FILESTATUS3::kSystem | FILESTATUS3::kArchived);
  answer([](FileInfoFields& f) {
    f.system = false;
    f.archived = false;
  });
  attribs("f");
  char value[8];
  EXPECT_LT(getxattr(file.c_str(), "user.qx.attributes", value, sizeof value), 0);
}

TEST_F(FileInfoTest, FailuresAndNothingToActOn) {
  dir.write("f", "x");
  const std::time_t before = Stat(dir.path() / "f").st_mtime;
  // No calendar check in the dialog: 31 February is refused when written.
  answer([](FileInfoFields& f) {
    f.month = 2;
    f.day = 31;
  });
  attribs("f");
  attribs("missing");
  t.dialogs.onFileInfo = nullptr;  // Cancel
  attribs("f");
  EXPECT_EQ(t.boxTexts(),
            (std::vector<std::string>{"Can't set attributes.", "Can't read attributes."}));
  EXPECT_EQ(Stat(dir.path() / "f").st_mtime, before);
  EXPECT_EQ(t.dialogs.fileInfoShown.size(), 2u);

  attribs(" \t");
  EXPECT_EQ(t.desktop.tones.size(), 1u);
  EXPECT_EQ(t.dialogs.fileInfoShown.size(), 2u);
}

}  // namespace
}  // namespace qx
