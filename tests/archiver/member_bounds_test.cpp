// A hostile archive may hold a file and members "below" it ("notes" and
// "notes/.bashrc"), and a folder being archived may hold a link planted to
// another folder. The shipped commands act on what they are given alone:
// nothing below a named member is extracted (flattened into the extraction
// directory) or deleted with it, and a link is stored as a link, never
// followed into files that a move would then delete.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shipped_archivers.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Writes the tar "hostile.tar" holding the file "notes" and "notes/.bashrc".
void WriteHostileTar(const fs::path& dir) {
  const std::string script =
      "cd '" + dir.string() +
      "' && python3 -c \"import io, tarfile\n"
      "with tarfile.open('hostile.tar', 'w') as t:\n"
      "    for name, data in [('notes', b'plain'), ('notes/.bashrc', b'evil')]:\n"
      "        info = tarfile.TarInfo(name); info.size = len(data)\n"
      "        t.addfile(info, io.BytesIO(data))\"";
  ASSERT_EQ(std::system(script.c_str()), 0);
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Kind {
  const char* id;
  const char* archive;
  const char* make;  // run in the sandbox: makes the archive from hostile.tar
};

const Kind kKinds[] = {
    {"TAR", "t.tar", "cp hostile.tar t.tar"},
    {"CPIO", "t.cpio", "bsdtar --format newc -cf t.cpio @hostile.tar"},
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.id; }

class MemberBounds : public ::testing::TestWithParam<Kind>, protected test::ShippedArchive {
 protected:
  MemberBounds() : ShippedArchive(GetParam().id, GetParam().archive) {}
};

TEST_P(MemberBounds, ANamedFileComesAloneWithoutWhatListsBelowIt) {
  ASSERT_TRUE(type);
  WriteHostileTar(box.dir.path());
  ASSERT_EQ(std::system(("cd '" + box.dir.str() + "' && " + GetParam().make).c_str()), 0);
  const fs::path into = box.dir.path() / "home";
  EXPECT_EQ(run(type->extractCmd, {"notes"}, into), 0);
  EXPECT_EQ(Entries(into), std::vector<std::string>{"notes"});
  EXPECT_EQ(test::ReadFile(into / "notes"), "plain");

  if (!type->deleteCmd || type->deleteCmd->empty()) return;
  EXPECT_EQ(run(type->deleteCmd, {"notes"}, box.dir.path()), 0);
  std::vector<std::string> left;
  if (auto listing = listArchive())
    for (const ArcEntry e : listing->entries) left.emplace_back(e.name);
  EXPECT_EQ(left, std::vector<std::string>{"notes/.bashrc"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, MemberBounds, ::testing::ValuesIn(kKinds), test::IdAsTestName());

class ZipOfALink : public ::testing::Test, protected test::ShippedArchive {
 protected:
  ZipOfALink() : ShippedArchive("ZIP", "t.zip") {}
};

TEST_F(ZipOfALink, MovingAFolderStoresItsLinkAndLeavesTheLinkedFilesAlone) {
  ASSERT_TRUE(type);
  box.dir.write("victim/keep.txt", "precious");
  box.dir.write("build/dir/a.txt", "a");
  fs::create_directory_symlink("../../victim", box.dir.path() / "build/dir/link");
  EXPECT_EQ(run(type->moveCmd, {"dir"}, box.dir.path() / "build"), 0);
  EXPECT_EQ(test::ReadFile(box.dir.path() / "victim/keep.txt"), "precious");
  std::vector<std::string> stored;
  if (auto listing = listArchive())
    for (const ArcEntry e : listing->entries) stored.emplace_back(e.name);
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{"dir/", "dir/a.txt", "dir/link"}));
}

}  // namespace
}  // namespace qx
