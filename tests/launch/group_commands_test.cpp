/*
 * Drives the group commands through GroupCommandTest's doubles and checks what each leaves behind:
 * box texts in order, recorded dialogs and window calls, the group list, the profile and the
 * groups file. A password hash in the settings locks the groups. The tests check which commands
 * the lock refuses and how a Prompt entry's typed command is narrowed while locked. Other tests
 * start real entries through recording scripts and compare the words those received.
 */
#include "launch/group_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/password_hash.h"
#include "launch/group_fixtures.h"
#include "launch/launch_fixtures.h"
#include "launch/secure_mode.h"

namespace qx {
namespace {

using test::GroupCommandTest;
namespace fs = std::filesystem;

// Box texts in the order shown, so one comparison checks the messages and that no other box
// appeared.
std::vector<std::string> Texts(const test::ScriptedDesktop& desktop) {
  std::vector<std::string> texts;
  for (const auto& box : desktop.boxes) texts.push_back(box.text);
  return texts;
}

class AccessRuleTest : public GroupCommandTest {};

TEST_F(AccessRuleTest, ChangingCommandsAreRefusedOnlyWhileLocked) {
  ProgramGroup& tools = addGroup("Tools", {"Editor"});
  ProgramGroup& other = addGroup("Other");
  windows.target = &other;
  // With confirmDelete off the deletes run without asking, so the unlocked pass needs no scripted
  // answers.
  settings.confirmDelete = false;
  const Selection editor = "Editor", group = "Other";
  struct Command {
    const char* name;
    std::function<void()> run;
    bool changing;
  };
  // changing marks the commands the lock must refuse; Run, Open and Save Grp Pos only use the
  // groups.
  const std::vector<Command> commands = {
      {"Add program", [&] { AddProgramCommand(context, tools); }, true},
      {"Edit program", [&] { EditProgramCommand(context, tools, editor); }, true},
      {"Copy", [&] { CopyMoveProgramCommand(context, tools, editor, false); }, true},
      {"Delete program", [&] { DeleteProgramCommand(context, other, editor); }, true},
      {"Move", [&] { CopyMoveProgramCommand(context, tools, editor, true); }, true},
      {"Master", [&] { MasterCommand(context, tools.window); }, true},
      {"Add group", [&] { AddGroupCommand(context, 1); }, true},
      {"Edit group", [&] { EditGroupCommand(context, 1, group); }, true},
      {"Delete group", [&] { DeleteGroupCommand(context, 1, Selection("Empty")); }, true},
      {"Run", [&] { RunProgramCommand(context, tools, Selection()); }, false},
      {"Open", [&] { OpenGroupCommand(context, 1, group); }, false},
      {"Save Grp Pos", [&] { SaveGroupPositionsCommand(context, 1); }, false},
  };
  settings.passwordHash = MakePasswordHash("pw").value();
  for (const Command& c : commands) {
    desktop.boxes.clear();
    windows.dialogs.clear();
    c.run();
    // A refusal is exactly this one box; a non-changing command must never produce exactly that.
    const bool refused = Texts(desktop) == std::vector<std::string>{"You lack the access."};
    EXPECT_EQ(refused, c.changing) << c.name << " while locked";
    if (c.changing) {
      // Delete group names Empty, which does not exist yet, and is still refused, so the access
      // check comes before the lookup.
      EXPECT_TRUE(windows.dialogs.empty()) << c.name;
    }
  }
  ASSERT_EQ(other.programs.size(), 0u) << "nothing changed while locked";

  // Unlocked with pw as the typed password; Empty is added so Delete group has an empty group to
  // remove.
  secure.unlocked = true;
  secure.typedPassword = "pw";
  addGroup("Empty");
  for (const Command& c : commands) {
    if (std::string(c.name) == "Master") continue;  // starts a new QX: the whole tests
    desktop.boxes.clear();
    c.run();
    EXPECT_EQ(Texts(desktop), std::vector<std::string>{}) << c.name << " while unlocked";
  }
  // Trace: Copy puts Editor in Other, Delete program removes it there, and Move takes Tools'
  // Editor to Other. Tools ends empty, Other holds one Editor, and Delete group has removed Empty.
  EXPECT_TRUE(tools.programs.empty());
  EXPECT_EQ(ProgramTitles(other), std::vector<std::string>{"Editor"}) << "copied, deleted, moved";
  EXPECT_EQ(TheGroups().find("Empty"), nullptr);
}

TEST_F(GroupCommandTest, FallbackMessagesSayWhatIsMissing) {
  ProgramGroup& only = addGroup("Only", {"A"});
  // Trace of the boxes below: with one group a move has nowhere to go. An empty selection and a
  // lower-case a, which matches no title, both ask for a program, so the selection is checked
  // before the group count. An empty group has nothing to edit, an empty group selection asks for
  // a group, and with the list discarded both delete and save say there are no groups.
  CopyMoveProgramCommand(context, only, Selection("A"), true);
  CopyMoveProgramCommand(context, only, Selection(), true);
  CopyMoveProgramCommand(context, only, Selection("a"), false);  // exact titles only
  ProgramGroup& empty = addGroup("Empty");
  EditProgramCommand(context, empty, Selection("A"));
  EditGroupCommand(context, 1, Selection());
  DiscardAllGroups();
  DeleteGroupCommand(context, 1, Selection("Only"));
  SaveGroupPositionsCommand(context, 1);
  EXPECT_EQ(Texts(desktop),
            (std::vector<std::string>{"No other Groups exist.", "Highlight a program first.",
                                      "Highlight a program first.",
                                      "There are no programs in this Group.",
                                      "Highlight a Group first.",
                                      "There aren't any Groups.  Try adding one.",
                                      "There aren't any Groups.  Try adding one."}));
  EXPECT_TRUE(windows.dialogs.empty());
}

TEST_F(GroupCommandTest, CopyAndMoveRefuseTheSameGroupAndATitleTakenThere) {
  ProgramGroup& tools = addGroup("Tools", {"Editor", "Shell"});
  ProgramGroup& other = addGroup("Other", {"EDITOR"});
  windows.target = &tools;
  // A copy into its own group is refused first. The move below is refused because Other has
  // EDITOR, matched ignoring case; the message names the moved title and the target.
  CopyMoveProgramCommand(context, tools, Selection("Editor"), false);
  windows.target = &other;
  CopyMoveProgramCommand(context, tools, Selection("Editor"), true);
  EXPECT_EQ(Texts(desktop),
            (std::vector<std::string>{"Can't copy/move to same Group!",
                                      "Program with title \"Editor\" already exists in group "
                                      "\"Other\""}));
  EXPECT_EQ(desktop.boxes[1].icon, Icon::Information);

  // Shell moves; only the target's refill is recorded.
  CopyMoveProgramCommand(context, tools, Selection("Shell"), true);
  EXPECT_EQ(ProgramTitles(tools), std::vector<std::string>{"Editor"});
  EXPECT_EQ(ProgramTitles(other), (std::vector<std::string>{"EDITOR", "Shell"}));
  EXPECT_EQ(windows.refilled, std::vector<std::string>{"Other"});
  EXPECT_FALSE(fs::exists(box.dir.path() / "QXGROUP.QX2")) << "copy and move do not save";
}

TEST_F(GroupCommandTest, EditorsRefuseBlankAndDuplicateTitlesIgnoringCase) {
  ProgramGroup& tools = addGroup("Tools", {"Editor", "Shell"});
  addGroup("Games");
  // Titles are compared trimmed and ignoring case. A group message quotes the existing title
  // Games, while a program message repeats the typed title.
  EXPECT_FALSE(AcceptGroupEditor(context, 5, nullptr, " \t ", 0));
  EXPECT_FALSE(AcceptGroupEditor(context, 5, nullptr, " games ", 0));
  EXPECT_FALSE(AcceptGroupEditor(context, 5, &tools, "GAMES", 0));
  EXPECT_FALSE(AcceptAddProgram(context, 5, tools, nullptr, {"SHELL", "", "sh"}));
  EXPECT_FALSE(AcceptAddProgram(context, 5, tools, tools.programs[0].get(), {"shell", "", "x"}));
  EXPECT_FALSE(AcceptAddProgram(context, 5, tools, nullptr, {"New", "", "  "}));
  EXPECT_EQ(Texts(desktop), (std::vector<std::string>{
                                "Information is incomplete.",
                                "You already have a group titled \"Games\"",
                                "You already have a group titled \"Games\"",
                                "You already have an entry titled \"SHELL\"",
                                "You already have an entry titled \"shell\"",
                                "Information is incomplete."}));

  // A group keeps its own title in another case; its saved position goes.
  profile.writeData(GroupPositionKey("Tools"), std::string(36, '\0'));
  // The stored title is trimmed to TOOLS and the kAutoStart flag becomes autoStart.
  EXPECT_TRUE(AcceptGroupEditor(context, 5, &tools, "  TOOLS ", ProgramGroup::kAutoStart));
  EXPECT_EQ(tools.title, "TOOLS");
  EXPECT_TRUE(tools.autoStart);
  EXPECT_FALSE(profile.readData(GroupPositionKey("Tools"), 36));
  // Editing the first entry trims title, directory and command and keeps its place; a new entry
  // goes to the end.
  EXPECT_TRUE(AcceptAddProgram(context, 5, tools, tools.programs[0].get(),
                               {" editor ", " /tmp ", " vi ", true}));
  EXPECT_EQ(*tools.programs[0], (GroupProgram{"editor", "/tmp", "vi", true}));
  EXPECT_TRUE(AcceptAddProgram(context, 5, tools, nullptr, {"Third", "", "true"}));
  EXPECT_EQ(ProgramTitles(tools), (std::vector<std::string>{"editor", "Shell", "Third"}));
}

TEST_F(GroupCommandTest, DeletingAGroupNeedsItEmptyAndTakesItsWindowAndPosition) {
  settings.confirmDelete = true;
  addGroup("Full", {"A"});
  addGroup("Empty");
  profile.writeData(GroupPositionKey("Empty"), std::string(36, '\0'));
  // A group with programs is refused outright. With confirmDelete on, the first request for Empty
  // is answered No and keeps it, and the second Yes deletes it, so the question shows twice.
  DeleteGroupCommand(context, 1, Selection("Full"));
  desktop.answers = {Answer::No, Answer::Yes};
  DeleteGroupCommand(context, 1, Selection("Empty"));
  DeleteGroupCommand(context, 1, Selection("Empty"));
  EXPECT_EQ(Texts(desktop), (std::vector<std::string>{
                                "Group is not empty. Remove all programs and try again.",
                                "Delete Group \"Empty\"", "Delete Group \"Empty\""}));
  // Deleting closes the group's window, drops its saved position and writes the groups file.
  EXPECT_EQ(GroupTitles(), std::vector<std::string>{"Full"});
  EXPECT_EQ(windows.closed, std::vector<std::string>{"Empty"});
  EXPECT_FALSE(profile.readData(GroupPositionKey("Empty"), 36));
  EXPECT_TRUE(fs::exists(box.dir.path() / "QXGROUP.QX2"));
}

// A change the groups file could not take is lost at the next start: it is
// said, with the file and the system's reason.
TEST_F(GroupCommandTest, AGroupsFileThatCannotBeWrittenIsSaidWithItsReason) {
  // A directory at the groups file's path makes the write fail, and the delete, which saves,
  // reports it.
  const fs::path file = box.dir.path() / "QXGROUP.QX2";
  fs::create_directory(file);
  settings.confirmDelete = false;
  ProgramGroup& tools = addGroup("Tools", {"A", "B"});
  DeleteProgramCommand(context, tools, Selection("A"));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  const std::string& text = desktop.boxes[0].text;
  const std::string start = "Can't write \"" + file.string() + "\": ";
  const std::string end = "; the groups were not saved.";
  // rfind at 0 tests the prefix; the size check demands some reason text between prefix and
  // suffix.
  EXPECT_EQ(text.rfind(start, 0), 0u) << text;
  EXPECT_GT(text.size(), start.size() + end.size()) << text;
  EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
  EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(GroupCommandTest, RunBeepsWithoutSelectionAndACancelledPromptStartsNothing) {
  ProgramGroup& tools = addGroup("Tools", {"Asks"});
  tools.minimizeOnUse = true;
  tools.programs[0]->prompt = true;
  // Without a selection Run returns false and sounds one 100 Hz tone instead of a box.
  EXPECT_FALSE(RunProgramCommand(context, tools, Selection()));
  ASSERT_EQ(desktop.tones.size(), 1u);
  EXPECT_EQ(desktop.tones[0].hz, 100);
  // The selected Prompt entry's prompt ends cancelled: Run returns false and StartGroupProgram
  // gives kStartCancelled, with no box.
  EXPECT_FALSE(RunProgramCommand(context, tools, Selection("Asks")));
  EXPECT_EQ(StartGroupProgram(context, 1, *tools.programs[0]), kStartCancelled);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(GroupCommandTest, AnEntryStartsInItsDirectoryWithTheEditedCommand) {
  QX_NEED_TERMINAL(box.env);
  const fs::path dir = box.dir.path() / "work dir";
  fs::create_directory(dir);
  const fs::path record = box.dir.path() / "record";
  test::RecordingScript(box.dir, "rec.sh", record);
  // The entry runs rec in work dir; launch.input receives its command, and the edited text
  // replaces it.
  GroupProgram program{"Rec", dir.string(), "rec", false, false, false, false, false, true};
  launch.input = [&](std::string& text) {
    EXPECT_EQ(text, "rec");
    // sh prints the directory and its first argument, and xargs passes each output line as one
    // argument to rec.sh. The record therefore holds the working directory and a b as one word.
    text = "sh -c 'pwd; echo \"$1\"' x 'a b' | xargs -d '\\n' '" +
           (box.dir.path() / "rec.sh").string() + "'";
    return true;
  };
  EXPECT_EQ(StartGroupProgram(context, 1, program), 0);
  const auto args = test::WaitForRecord(record);
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, (std::vector<std::string>{dir.string(), "a b"}));
}

// Locked, a Prompt entry's edit changes its arguments only, each typed word
// entering as plain text; a changed or missing program is refused.
TEST(LockedPrompt, KeepsTheProgramAndQuotesEachTypedWord) {
  // Each case gives the entry's command, the typed text and the expected line, or nullopt for a
  // refusal. Text equal to the command comes back as is, shell syntax included. Otherwise its
  // first word must equal the command's program and each further word is single-quoted: extra
  // spaces vanish, $(touch and ; stay text, and it's becomes 'it'\''s'. Another program, a full
  // path to the same one, man;sh as one word, blank text or an empty command give nullopt.
  struct Case {
    std::string command, typed;
    std::optional<std::string> line;
  };
  const std::vector<Case> cases = {
      {"man ls", "man ls", "man ls"},
      {"sh -c 'echo $HOME'", "sh -c 'echo $HOME'", "sh -c 'echo $HOME'"},
      {"man ls", "man  bash ", "man 'bash'"},
      {"view a", "view $(touch x); touch y", "view '$(touch' 'x);' 'touch' 'y'"},
      {"zip -e a.zip", "zip it's", "zip 'it'\\''s'"},
      {"man ls", "xterm", std::nullopt},
      {"man ls", "", std::nullopt},
      {"man ls", "  ", std::nullopt},
      {"man ls", "/usr/bin/man ls", std::nullopt},
      {"man ls", "man;sh", std::nullopt},
      {"", "sh", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ShellCommand> line = LockedPromptCommand(c.command, c.typed);
    EXPECT_EQ(line ? std::optional(line->text()) : std::nullopt, c.line) << c.typed;
  }
}

TEST_F(GroupCommandTest, ALockedPromptStartsTheEntrysProgramOrNothing) {
  QX_NEED_TERMINAL(box.env);
  const fs::path record = box.dir.path() / "record";
  const fs::path rec = test::RecordingScript(box.dir, "rec.sh", record);
  // The hash locks the groups; nothing unlocks them in this test.
  settings.passwordHash = "$y$locked";
  GroupProgram program{"Rec", "", rec.string(), false, false, false, false, false, true};
  const fs::path marker = box.dir.path() / "escaped";
  // Another program run through sh, blank text and another program name are each refused with
  // kStartCancelled and the lock message.
  const std::vector<std::string> refused = {"sh -c 'touch " + marker.string() + "'", "", "xterm"};
  for (const std::string& typed : refused) {
    launch.input = [&](std::string& text) {
      text = typed;
      return true;
    };
    EXPECT_EQ(StartGroupProgram(context, 1, program), kStartCancelled) << typed;
    EXPECT_EQ(desktop.boxes.back().text,
              "While the groups are locked only the arguments of this program can be changed.");
  }
  launch.input = [&](std::string& text) {
    // The appended words carry command substitution and ;, but each is quoted: rec.sh gets four
    // plain words and marker is never made.
    text += " $(touch " + marker.string() + ") ;touch " + marker.string();
    return true;
  };
  EXPECT_EQ(StartGroupProgram(context, 1, program), 0);
  const auto args = test::WaitForRecord(record);
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, (std::vector<std::string>{"$(touch", marker.string() + ")", ";touch",
                                             marker.string()}));
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(GroupCommandTest, AutostartOpensMarkedGroupsAndStartsTheirMarkedEntries) {
  ProgramGroup& a = addGroup("A", {"one", "two"});
  addGroup("B", {"three"});
  a.autoStart = true;
  // A is marked and has no window, so autostart must open it; B is not marked and stays closed.
  a.window = 0;
  a.programs[1]->autoStart = true;
  a.programs[1]->prompt = true;
  std::vector<std::string> asked;
  // The prompt is cancelled; only the marked entry's command, second, is offered.
  launch.input = [&](std::string& text) {
    asked.push_back(text);
    return false;
  };
  a.programs[1]->command = "second";
  EXPECT_EQ(RunAutostart(context, 7), 1);
  EXPECT_EQ(windows.opened, std::vector<std::string>{"A"});
  EXPECT_EQ(asked, std::vector<std::string>{"second"});
}

TEST_F(GroupCommandTest, PositionsAreKeptUnderTheGroupsKeyButNeverMinimisedOrMaximised) {
  ProgramGroup& g = addGroup("Example");
  FramePosition pos;
  pos.x = 10;
  pos.y = 20;
  pos.width = 300;
  pos.height = 200;
  desktop.frames[g.window] = pos;
  SaveGroupWindowPosition(context, g);
  // The key is the title in capitals followed by : POS.
  EXPECT_TRUE(profile.readData("EXAMPLE: POS", 36));
  // Saves while minimized or maximized are ignored: the x of 99 never reaches the profile, and the
  // restore brings back 10.
  desktop.frames[g.window].minimized = true;
  desktop.frames[g.window].x = 99;
  SaveGroupWindowPosition(context, g);
  desktop.frames[g.window].minimized = false;
  desktop.frames[g.window].maximized = true;
  SaveGroupWindowPosition(context, g);
  desktop.frames.clear();
  RestoreGroupWindowPosition(context, g);
  EXPECT_EQ(desktop.frames[g.window].x, 10);
}

}  // namespace
}  // namespace qx
