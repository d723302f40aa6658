// The Program Setup entries: their checks, how "Okay" takes them, saving them
// as defaults, and the one dialog of the process.
#include "config/program_setup.h"

#include <gtest/gtest.h>

#include "launch/launch_fixtures.h"
#include "launch/viewers.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh sandbox, empty default settings and a profile opened under DPATH.
class ProgramSetupTest : public ::testing::Test {
 protected:
  test::Sandbox box;
  test::ScriptedDesktop desktop;
  Settings settings;
  Profile profile;

  void SetUp() override {
    box.env.set("DPATH", box.dir.str());
    // Only the system directories are searched, so the missing-* names and no-such-viewer are
    // never found.
    box.env.set("PATH", "/usr/bin:/bin");
    ASSERT_TRUE(OpenProfile(profile));
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : desktop.boxes) texts.push_back(b.text);
    return texts;
  }
  // Reads the saved file through a second Profile into default Settings. A separate desktop keeps
  // any boxes from loading out of desktop.boxes.
  Settings reloaded() {
    Settings fresh;
    Profile again;
    again.open(profile.path());
    test::ScriptedDesktop quiet;
    LoadSettings(fresh, again, quiet);
    return fresh;
  }
};

// The empty Packets entry is skipped. The boxes come in the order viewer, editor, icons, bitmaps,
// INFs, metas, GIFs, not in entry order.
TEST_F(ProgramSetupTest, OpeningChecksViewerAndEditorThenTheSetViewersInItsOwnOrder) {
  ProgramSetupTexts texts;
  const char* names[] = {"v", "e", "ico", "inf", "met", "bmp", "", "gif"};
  for (std::size_t i = 0; i < kProgramSetupEntries; ++i)
    if (*names[i]) texts[i] = std::string("missing-") + names[i] + " -x";
  CheckProgramSetupOnOpening(desktop, 5, texts);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                            "Program \"missing-v -x\" not found.",
                            "Program \"missing-e -x\" not found.",
                            "Program \"missing-ico -x\" not found.",
                            "Program \"missing-bmp -x\" not found.",
                            "Program \"missing-inf -x\" not found.",
                            "Program \"missing-met -x\" not found.",
                            "Program \"missing-gif -x\" not found.",
                        }));
  // Every warning is owned by the owner passed in, 5, and has an Enter button and a warning icon.
  for (const auto& b : desktop.boxes) {
    EXPECT_EQ(b.owner, 5u);
    EXPECT_EQ(b.buttons, Buttons::Enter);
    EXPECT_EQ(b.icon, Icon::Warning);
  }
}

TEST_F(ProgramSetupTest, OkayTakesEveryEntryAndWarnsOfProgramsThatCannotRun) {
  const fs::path plain = box.dir.write("plain.txt", "text\n");
  // Covers a trimmed viewer, an emptied editor and icon viewer, a missing program, a plain file
  // that is not executable, and a Packets entry of blanks only.
  ProgramSetupTexts texts = {" true --view\t", "", "", "no-such-viewer %x",
                             plain.string() + " -a", "sh", " \t ", "true"};
  ASSERT_TRUE(TakeProgramSetup(desktop, 3, texts, false, settings, profile));

  EXPECT_EQ(settings.viewer, "true --view");
  EXPECT_EQ(settings.editor, "");
  EXPECT_EQ(settings.iconViewer, "");
  // With the icon entry emptied, .ICO files go to the general viewer.
  EXPECT_EQ(ViewerFor(settings, "/p/A.ICO"), "true --view");  // emptied: the viewer's now
  EXPECT_EQ(ViewerFor(settings, "/p/a.met"), plain.string() + " -a");
  EXPECT_EQ(settings.infViewer, "no-such-viewer %x");  // taken all the same
  EXPECT_EQ(settings.metafileViewer, plain.string() + " -a");
  EXPECT_EQ(settings.bitmapViewer, "sh");
  EXPECT_EQ(settings.packetViewer, "");  // blanks alone: the viewer's, not the file's own
  EXPECT_EQ(settings.gifViewer, "true");
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                            "Program \"no-such-viewer %x\" not found.",
                            "\"" + plain.string() + "\" doesn't appear to be executable.",
                        }));
  // Not saved as defaults: the profile holds none of them.
  EXPECT_EQ(reloaded().infViewer, Settings().infViewer);
  // Without saving as defaults, the pointer is never changed.
  EXPECT_TRUE(desktop.pointers.empty());
}

TEST_F(ProgramSetupTest, SaveAsDefaultsWritesTheEightKeysAtOnce) {
  // autoSave is set to show that saving writes only the Program Setup keys.
  settings.autoSave = true;  // not one of the eight: stays out of the profile
  ProgramSetupTexts texts = {"true", "vi", "", "", "true -i", "", "p", "g"};
  ASSERT_TRUE(TakeProgramSetup(desktop, 0, texts, true, settings, profile));
  const Settings saved = reloaded();
  EXPECT_EQ(ProgramSetupTextsOf(saved), texts);
  EXPECT_FALSE(saved.autoSave);
  // The pointer shows Busy while the profile is written, then returns to Arrow.
  EXPECT_EQ(desktop.pointers, (std::vector<Pointer>{Pointer::Busy, Pointer::Arrow}));
}

TEST_F(ProgramSetupTest, AnEntryTooLongForTheProfileIsRefusedNotCut) {
  const Settings before = settings;
  ProgramSetupTexts texts = ProgramSetupTextsOf(settings);
  texts[2] = std::string(kProgramSetupTextBytes, 'i');
  // 254 'm' bytes plus the two-byte é make 256, so the limit counts bytes, not characters. Entry
  // 2, exactly at the limit, would fit.
  texts[4] = std::string(kProgramSetupTextBytes - 1, 'm') + "\xc3\xa9";  // 256 bytes
  EXPECT_FALSE(TakeProgramSetup(desktop, 0, texts, true, settings, profile));
  // Refusing one entry leaves every setting unchanged and writes nothing to the profile.
  EXPECT_EQ(settings, before);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"The entry for Metas is too long: it holds 256 "
                                                 "bytes, and at most 255 fit."});
  EXPECT_EQ(reloaded(), Settings());
}

TEST_F(ProgramSetupTest, OneDialogAtATime) {
  {
    // A claim is held for as long as the object lives.
    const ProgramSetupClaim first(desktop, 1);
    EXPECT_TRUE(first.held());
    const ProgramSetupClaim second(desktop, 2);
    EXPECT_FALSE(second.held());
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "You've already got a Program Setup box up; use it.");
    EXPECT_EQ(desktop.boxes[0].owner, 2u);
    // The refusal has only a Cancel button and an error icon, and it is owned by the one refused
    // (2).
    EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
    EXPECT_EQ(desktop.boxes[0].icon, Icon::Error);
  }
  // The refused claim did not end the first; once that ends, one may open.
  const ProgramSetupClaim later(desktop, 1);
  EXPECT_TRUE(later.held());
}

}  // namespace
}  // namespace qx
