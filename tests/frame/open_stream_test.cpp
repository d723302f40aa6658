/*
 * Tests for OpenStream, which opens a file with an fopen-style mode string plus a ShareMode and
 * returns an optional Stream around a FILE*. Mode cases check which modes open and what a written
 * "new" leaves in the file. Sharing cases open the same file twice and check which second open is
 * refused. The last test finds the buffer sizes by watching the file's size on disk.
 */
#include "frame/open_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class OpenStreamTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string read(const std::string& name) const { return test::ReadFile(dir.path() / name); }
  // Writes through the stream's FILE*, so the bytes stay in its buffer until a flush or Close.
  static void Write(Stream& s, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), s.file());
  }
  test::TempDir dir;
};

struct ModeCase {
  std::string mode;
  bool existing;         // "old" is in the file beforehand
  bool opens;
  std::string contents;  // after writing "new" (when the mode writes)
};

TEST_F(OpenStreamTest, Modes) {
  // Unlike fopen, "r+" creates a missing file. "x", an empty mode, "rw" and "tr" are refused and
  // leave the old file untouched.
  const ModeCase cases[] = {
      {"r", true, true, "old"},      {"r", false, false, ""},
      {"rt", true, true, "old"},     {"rb", true, true, "old"},
      {"w", true, true, "new"},      {"wt", false, true, "new"},
      {"a", true, true, "oldnew"},   {"ab", false, true, "new"},
      {"r+", false, true, "new"},    {"w+", true, true, "new"},
      {"a+", true, true, "oldnew"},  {"r+b", true, true, "new"},
      {"x", true, false, "old"},     {"", true, false, "old"},
      {"rw", true, false, "old"},    {"tr", true, false, "old"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("mode \"" + c.mode + "\"");
    // Each case starts either from no file or from one holding "old".
    fs::remove(path("f"));
    if (c.existing) dir.write("f", "old");
    {
      auto stream = OpenStream(path("f"), c.mode, ShareMode::DenyNone);
      ASSERT_EQ(stream.has_value(), c.opens);
      // Only modes containing w, a or + are written to. The inner block ends the stream, so the
      // text is on disk before read checks it.
      if (stream && c.mode.find_first_of("wa+") != std::string::npos) Write(*stream, "new");
    }
    EXPECT_EQ(read("f"), c.contents);
  }
}

TEST_F(OpenStreamTest, CreatedFileAllowsReadAndWriteUnderUmask) {
  // Under umask 022 the new file gets 0644: read and write for the owner, read for group and
  // others.
  const mode_t old = umask(022);
  OpenStream(path("made"), "w", ShareMode::DenyNone);
  umask(old);
  EXPECT_EQ(fs::status(path("made")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

struct ShareCase {
  std::string firstMode;
  ShareMode firstShare;
  std::string secondMode;
  ShareMode secondShare;
  bool secondOpens;
};

TEST_F(OpenStreamTest, SharingModes) {
  using enum ShareMode;
  // Each row opens the file and then, while it is still open, tries a second open.
  const ShareCase cases[] = {
      {"r", DenyWrite, "r", DenyWrite, true},  // readers share
      {"r", DenyWrite, "w", DenyWrite, false},
      {"r", DenyWrite, "w", DenyReadWrite, false},
      {"r", DenyWrite, "r", DenyReadWrite, false},
      {"w", DenyReadWrite, "r", DenyWrite, false},
      {"w", DenyWrite, "a", DenyWrite, false},
      {"w", DenyReadWrite, "r", DenyNone, true},  // deny-none takes and sees no lock
      {"r", DenyNone, "w", DenyReadWrite, true},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.firstMode + " then " + c.secondMode);
    dir.write("shared", "kept");
    auto first = OpenStream(path("shared"), c.firstMode, c.firstShare);
    ASSERT_TRUE(first);
    auto second = OpenStream(path("shared"), c.secondMode, c.secondShare);
    EXPECT_EQ(second.has_value(), c.secondOpens);
  }
}

TEST_F(OpenStreamTest, RefusedWriterLeavesFileAndLockReleasedOnClose) {
  dir.write("shared", "kept");
  auto reader = OpenStream(path("shared"), "r", ShareMode::DenyWrite);
  ASSERT_TRUE(reader);
  // The refused open must fail before any truncation, as the next check shows.
  EXPECT_FALSE(OpenStream(path("shared"), "w", ShareMode::DenyReadWrite));
  EXPECT_EQ(read("shared"), "kept");  // not truncated by the refused open
  EXPECT_TRUE(reader->Close());
  // After Close the deny-write hold is gone, so the same exclusive writer now opens.
  EXPECT_TRUE(OpenStream(path("shared"), "w", ShareMode::DenyReadWrite));
}

TEST_F(OpenStreamTest, BufferSizes) {
  struct BufferCase {
    std::string mode;
    std::size_t held;  // bytes that stay in the buffer
  };
  // Text mode "w" keeps 8192 bytes buffered, and binary "wb" keeps 16384.
  for (const BufferCase& c : {BufferCase{"w", 8192}, BufferCase{"wb", 16384}}) {
    SCOPED_TRACE(c.mode);
    auto stream = OpenStream(path("buffered"), c.mode, ShareMode::DenyNone);
    ASSERT_TRUE(stream);
    // held-1 bytes still fit in the buffer, so nothing reaches the file yet.
    Write(*stream, std::string(c.held - 1, 'x'));
    EXPECT_EQ(fs::file_size(path("buffered")), 0u);
    // Two more bytes overflow the buffer and force a write to disk.
    Write(*stream, "yy");
    EXPECT_GT(fs::file_size(path("buffered")), 0u);
    EXPECT_TRUE(stream->Close());
    // After Close every byte is on disk: held-1 plus 2, for example 8191 + 2 = 8193.
    EXPECT_EQ(fs::file_size(path("buffered")), c.held + 1);
  }
}

}  // namespace
}  // namespace qx
