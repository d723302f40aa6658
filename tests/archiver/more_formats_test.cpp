// The formats bsdtar, unzip and 7z read beyond the common ones, each from a
// file made by its real tool: recognised by signature, listed with the exact
// member name, and the member extracted.
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "archiver/arc_detect.h"
#include "shipped_archivers.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// An rpmbuild spec whose package holds "/opt/t/-a b.txt", with its own name as content. The quotes
// keep the space and the leading dash in the name.
constexpr const char* kRpmBuildFile =
    "Name: t\nVersion: 1\nRelease: 1\nSummary: t\nLicense: none\nBuildArch: noarch\n"
    "%description\nt\n%install\nmkdir -p %{buildroot}/opt/t\n"
    "printf '%s' '-a b.txt' > \"%{buildroot}/opt/t/-a b.txt\"\n%files\n\"/opt/t/-a b.txt\"\n";

struct Format {
  const char* id;
  const char* archive;
  const char* make;    // run in the tree, which holds "-a b.txt"
  const char* member;  // its name in the archive; its content is "-a b.txt"
};

// Each make writes the archive one level up, next to the tree. CPIO and AR appear twice, each time
// for a second format read by the same entry. In the .deb case the member checked is
// "debian-binary" rather than the file. The two ".run" cases put a self-extractor stub before the
// archive, and "zip -A" adjusts the zip's offsets for that stub.
const Format kFormats[] = {
    {"CPIO", "new.cpio", "bsdtar --format newc -cf ../new.cpio -- '-a b.txt'", "-a b.txt"},
    {"CPIO", "odc.cpio", "echo '-a b.txt' | cpio -o -H odc > ../odc.cpio 2>/dev/null",
     "-a b.txt"},
    {"CPIO.BIN", "bin.cpio", "echo '-a b.txt' | cpio -o -H bin > ../bin.cpio 2>/dev/null",
     "-a b.txt"},
    {"AR", "t.a", "ar rc ../t.a './-a b.txt'", "-a b.txt"},
    {"AR", "t.deb",
     "mkdir -p p/DEBIAN && printf 'Package: t\\nVersion: 1\\nArchitecture: all\\n"
     "Maintainer: t <t@example.org>\\nDescription: t\\n' > p/DEBIAN/control && "
     "dpkg-deb -Zxz --root-owner-group --build p ../t.deb >/dev/null",
     "debian-binary"},
    {"RPM", "t.rpm",
     "rpmbuild --quiet --define \"_topdir $PWD/rpm\" -bb ../t.rpmbuild >/dev/null 2>&1 && "
     "cp rpm/RPMS/noarch/t-1-1.noarch.rpm ../t.rpm",
     "./opt/t/-a b.txt"},
    {"XAR", "t.xar", "bsdtar --format xar -cf ../t.xar -- '-a b.txt'", "-a b.txt"},
    {"ZIP.SFX", "zip.run",
     "zip -q z.zip -- '-a b.txt' && cat /usr/lib/p7zip/7zCon.sfx z.zip > ../zip.run && "
     "zip -q -A ../zip.run",
     "-a b.txt"},
    {"7Z.SFX", "7z.run", "7z a -bd -sfx ../7z.run -- '-a b.txt' >/dev/null", "-a b.txt"},
};

// The archive name is printed, since ids repeat across rows.
void PrintTo(const Format& format, std::ostream* out) { *out << format.archive; }

class MoreFormats : public ::testing::TestWithParam<Format>, protected test::ShippedArchive {
 protected:
  MoreFormats() : ShippedArchive(GetParam().id, GetParam().archive) {
    box.dir.write("tree/-a b.txt", "-a b.txt");
    // Written for every row, though only the RPM make reads it, as "../t.rpmbuild" from the tree.
    box.dir.write("t.rpmbuild", kRpmBuildFile);
  }
};

TEST_P(MoreFormats, RecognisedListedAndExtracted) {
  const Format& f = GetParam();
  const std::string make = "cd tree && " + std::string(f.make);
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  // Detection by signature must land on the same entry the fixture loaded for this id.
  const ArcType* detected = DetectArcType(types, archive, nullptr);
  ASSERT_TRUE(detected);
  EXPECT_EQ(detected, type) << detected->id;

  auto listing = listArchive();
  ASSERT_TRUE(listing);
  bool found = false;
  // The member counts only if the listing marks its name as exact.
  for (const ArcEntry e : listing->entries) found = found || (e.name == f.member && e.exact);
  EXPECT_TRUE(found) << f.member;

  const fs::path into = box.dir.path() / "x";
  run(listing->type->extractCmd, {f.member}, into);
  // The copy is looked for under the last part of the name, e.g. "./opt/t/-a b.txt" as "x/-a
  // b.txt".
  const fs::path copy = into / fs::path(f.member).filename();
  EXPECT_EQ(test::ReadFile(copy), f.member == std::string("debian-binary") ? "2.0\n" : "-a b.txt");
  EXPECT_TRUE(desktop.boxes.empty()) << desktop.boxes[0].text;
}

// Test names come from the archive names, with every non-alphanumeric byte turned to '_'; "t.deb"
// becomes "t_deb".
INSTANTIATE_TEST_SUITE_P(Formats, MoreFormats, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           std::string name = info.param.archive;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace qx
