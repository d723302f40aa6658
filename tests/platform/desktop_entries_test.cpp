/*
 * Tests how desktop objects become files under the user's desktop directory: creation writes a
 * .desktop entry, or a directory holding a .directory file, named after the OBJECTID without its
 * angle brackets. FindDesktopObject maps an id back to that path, and DestroyDesktopObject removes
 * it. Each test gets a fresh fixture, and every failing call is expected to leave its reason in
 * why.
 */
#include "platform/desktop_entries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The desktop member is the path DesktopDirectory gives when no user-dirs.dirs file exists.
class DesktopEntries : public ::testing::Test {
 protected:
  test::Sandbox sandbox;
  // Declared after sandbox so that it is built from the sandbox's directory once that exists.
  std::string desktop = sandbox.dir.str() + "/home/Desktop";
  std::string why;
};

TEST_F(DesktopEntries, ParsesSetupPairsSkippingEmptyItems) {
  // The empty item between ";;" and "junk", which has no '=', are both dropped. Splitting at the
  // first '=' keeps "/bin/x=y" whole, and "PARAMETERS=" yields an empty value.
  EXPECT_EQ(ParseObjectSetup("OBJECTID=<QX_a>;;EXENAME=/bin/x=y;junk;PARAMETERS="),
            (ObjectSetup{{"OBJECTID", "<QX_a>"}, {"EXENAME", "/bin/x=y"}, {"PARAMETERS", ""}}));
}

TEST_F(DesktopEntries, DesktopDirectoryComesFromUserDirsElseHome) {
  EXPECT_EQ(DesktopDirectory(), desktop);
  sandbox.dir.write("config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/M\"\n"
                                              "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  // Only the XDG_DESKTOP_DIR line is used, with $HOME read as the sandbox home.
  EXPECT_EQ(DesktopDirectory(), sandbox.dir.str() + "/home/Schreibtisch");
}

TEST_F(DesktopEntries, ProgramObjectIsCreatedOnceFoundByIdAndDeleted) {
  const ObjectSetup setup{{"OBJECTID", "<QX_my prog>"},
                          {"EXENAME", "/opt/my dir/run$it"},
                          {"PARAMETERS", "%*"},
                          {"STARTUPDIR", "/opt/my dir"}};
  const auto path = CreateDesktopObject("WPProgram", "my prog", kDesktopLocation, setup, why);
  ASSERT_TRUE(path) << why;
  EXPECT_EQ(*path, desktop + "/QX_my prog.desktop");
  // The EXENAME is quoted because it holds a space, and its '$' is escaped with two backslashes.
  // The %* parameters become %F.
  EXPECT_EQ(test::ReadFile(*path),
            "[Desktop Entry]\nType=Application\nName=my prog\n"
            "Exec=\"/opt/my dir/run\\\\$it\" %F\nPath=/opt/my dir\n");
  struct stat st{};
  ASSERT_EQ(stat(path->c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);

  // An object that exists is not made again, nor overwritten.
  EXPECT_FALSE(CreateDesktopObject("WPProgram", "other", kDesktopLocation, setup, why));
  // A second create with the same OBJECTID fails even under a new title, and why carries the
  // system's error text.
  EXPECT_NE(why.find("File exists"), std::string::npos) << why;

  EXPECT_EQ(FindDesktopObject("<QX_my prog>"), path);
  // Lookup accepts the id with or without its angle brackets.
  EXPECT_EQ(FindDesktopObject("QX_my prog"), path);
  EXPECT_TRUE(DestroyDesktopObject(*path, why));
  EXPECT_FALSE(fs::exists(*path));
  EXPECT_FALSE(FindDesktopObject("<QX_my prog>"));
}

TEST_F(DesktopEntries, FolderHoldsTheObjectsMadeInItsLocation) {
  const auto folder = CreateDesktopObject("WPFolder", "Stuff", kDesktopLocation,
                                          {{"OBJECTID", "<QX_Stuff>"}}, why);
  ASSERT_TRUE(folder) << why;
  EXPECT_TRUE(fs::is_directory(desktop + "/QX_Stuff"));
  EXPECT_EQ(test::ReadFile(desktop + "/QX_Stuff/.directory"),
            "[Desktop Entry]\nType=Directory\nName=Stuff\n");

  // A location naming a folder's OBJECTID puts the new entry inside that folder's directory.
  const auto link = CreateDesktopObject("WPDataFile", "/data/a b%.txt", "<QX_Stuff>",
                                        {{"OBJECTID", "<QX_a b%.txt>"}}, why);
  ASSERT_TRUE(link) << why;
  EXPECT_EQ(*link, desktop + "/QX_Stuff/QX_a b%.txt.desktop");
  // In the URL the space becomes %20 and '%' becomes %25.
  EXPECT_EQ(test::ReadFile(*link),
            "[Desktop Entry]\nType=Link\nName=/data/a b%.txt\nURL=file:///data/a%20b%25.txt\n");
  EXPECT_EQ(FindDesktopObject("<QX_a b%.txt>"), link);

  // A directory of the user's own of that name is no object.
  fs::create_directories(desktop + "/QX_Mine");
  // A name matching the QX_ pattern is not enough for a directory to count as an object.
  EXPECT_FALSE(FindDesktopObject("<QX_Mine>"));

  EXPECT_TRUE(DestroyDesktopObject(*folder, why));
  EXPECT_FALSE(fs::exists(*folder));
}

TEST_F(DesktopEntries, RefusesWhatCannotBeMade) {
  struct Case {
    const char* className;
    const char* title;
    const char* location;
    ObjectSetup setup;
  } cases[] = {
      {"WPProgram", "p", kDesktopLocation, {{"OBJECTID", "<QX_p>"}}},           // no EXENAME
      {"WPShredder", "s", kDesktopLocation, {{"OBJECTID", "<QX_s>"}}},          // unknown class
      {"WPDataFile", "d", "<QX_nowhere>", {{"OBJECTID", "<QX_d>"}}},            // no such folder
      {"WPDataFile", "d", kDesktopLocation, {{"OBJECTID", "<QX_../../x>"}}},    // not a name
      {"WPDataFile", "", kDesktopLocation, {}},                                 // no name at all
  };
  for (const Case& c : cases) {
    why.clear();
    EXPECT_FALSE(CreateDesktopObject(c.className, c.title, c.location, c.setup, why))
        << c.className;
    EXPECT_FALSE(why.empty()) << c.className;
  }
  // No refused case leaves a file behind.
  EXPECT_TRUE(fs::is_empty(desktop));
}

TEST_F(DesktopEntries, ValuesCannotAddKeysOfTheirOwn) {
  const auto path = CreateDesktopObject("WPDataFile", "/t/x\nExec=evil", kDesktopLocation,
                                        {{"OBJECTID", "<QX_x>"}}, why);
  ASSERT_TRUE(path) << why;
  // A newline in the title must not start a line of its own in the entry.
  EXPECT_EQ(test::ReadFile(*path).find("\nExec="), std::string::npos);
}

}  // namespace
}  // namespace qx
