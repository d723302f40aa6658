// Archiver Details driven through its widgets: the fields filled from an entry
// and read back, the listing box with "<<" and the word fields, "See" with its
// trial run, Okay, Cancel and Add Arch~iver, the master window's menu items,
// and listing's retry path through the dialog with real zip archives.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>
#include <QtTest>
#include <cstdlib>

#include "app/qt_subsystem_wiring.h"
#include "archiver/arc_listing.h"
#include "archiver/archiver_details_dialog.h"
#include "archiver/archiver_dialogs.h"
#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "archiver/qt_archiver_details.h"
#include "archiver/select_archiver_dialog.h"
#include "frame/frame_state.h"
#include "frame/work_directory.h"
#include "launch/program_input_dialog.h"
#include "master/master_window.h"
#include "platform/instance_guard.h"
#include "platform/qt_desktop.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

using namespace qx;
using test::ButtonNamed;
namespace fs = std::filesystem;

namespace {

// The question Okay asks after a change is accepted. Yes writes ARCHIVER.BB2, No keeps the change
// only in memory.
constexpr const char* kRewrite = "Changes recorded in memory.\n\nRewrite ARCHIVER.BB2 file?";

// An entry the check finds nothing wrong with.
ArcType SoundEntry() {
  // Every command names the standard true utility, and both markers are set. For that reason the
  // check run as the dialog opens raises no box in cancelEscapeAndClosingChangeNothing.
  ArcType t;
  t.id = "ZIP";
  t.extension = "zip";
  t.listCmd = "true -v";
  t.extractCmd = "true -x";
  t.addCmd = "true -a";
  t.moveCmd = "";
  t.startList = "--";
  t.endList = "--";
  t.namePos = 3;
  return t;
}

// Relies on the listing view's model being a QStringListModel. The static_cast is unchecked.
QStringList Lines(const ArchiverDetailsDialog& d) {
  return static_cast<QStringListModel*>(d.listing()->model())->stringList();
}

// Sets the current index, which is what "<<" and Enter on the list act on.
void SelectLine(ArchiverDetailsDialog& d, int row) {
  d.listing()->setCurrentIndex(d.listing()->model()->index(row, 0));
}

// Reads the kListingWordFields word fields in order; the tests expect ten.
QStringList Words(const ArchiverDetailsDialog& d) {
  QStringList words;
  for (std::size_t n = 0; n < kListingWordFields; ++n) words << d.wordField(n)->text();
  return words;
}

// True if any recorded box, in any order, begins with start.
bool Said(const test::ScriptedDesktop& desktop, const std::string& start) {
  for (const test::RecordedBox& b : desktop.boxes)
    if (b.text.starts_with(start)) return true;
  return false;
}

// Runs a shell command in the current directory.
void Shell(const std::string& command) { QCOMPARE(std::system(command.c_str()), 0); }

}  // namespace

// init gives each test a fresh Sandbox, ScriptedDesktop and empty list. cleanup resets the global
// archivers and their loaded flag so no test sees another's. RemoveWorkDirectory needs the
// desktop, so it runs before the desktop is destroyed.
class ArchiverDetailsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    box = std::make_unique<test::Sandbox>();
    desktop = std::make_unique<test::ScriptedDesktop>();
    list = ArcTypeList();
  }
  void cleanup() {
    test::StopDrivingDialogs();
    TheArchivers().arcTypes = ArcTypeList();
    TheArchivers().archiversLoaded = false;
    RemoveWorkDirectory(*desktop);
    desktop.reset();
    box.reset();
  }

  // The signature's bytes 3 and 4 and its blank are shown as \x escapes. The unset extension and
  // the empty endList both show as empty text. Each field holds at most 255 characters and is the
  // buddy of a label carrying its ArcFieldTable text.
  void fieldsShowTheEntry() {
    ArcType type = SoundEntry();
    type.extension.reset();
    type.sigOffset = -22;
    type.signature = std::string("PK\3\4 x", 6);
    type.oldSizePos = -1;
    type.dateFields = 3;
    type.endList = "";
    test::DriveDialogs<ArchiverDetailsDialog>([this](ArchiverDetailsDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Archiver Details"));
      const QStringList shown = {"ZIP", "", "PK\\x3\\x4\\x20x", "-22", "true -v", "true -x",
                                 "", "", "true -a", "", "", "--", "", "-1", "-1", "-1", "3",
                                 "3"};
      for (int f = 0; f < kArcFieldCount; ++f) {
        QLineEdit* field = d.field(static_cast<ArcField>(f));
        QCOMPARE(field->text(), shown[f]);
        QCOMPARE(field->maxLength(), 255);
        bool labelled = false;
        for (QLabel* label : d.findChildren<QLabel*>())
          labelled |= label->buddy() == field &&
                      label->text() == QLatin1String(ArcFieldTable()[f].label);
        QVERIFY2(labelled, ArcFieldTable()[f].label);
      }
      QCOMPARE(Lines(d), QStringList{"<Not applicable>"});
      ButtonNamed(d, "Help")->click();
      // Help opens help panel 53.
      QCOMPARE(desktop->helpPanels, std::vector<int>{53});
      d.reject();
    });
    // A rejected dialog makes EditArchiver return false.
    QVERIFY(!EditArchiver(*desktop, 0, list, {&type, std::nullopt, std::nullopt, false}));
    // The entry is checked as the dialog opens.
    QCOMPARE(desktop->boxes.size(), 1u);
    // The empty endList is what the opening check warns about.
    QVERIFY(Said(*desktop, "Warnings:\n\nEnd list empty.\n\nNote"));
  }

  // Empty text gives none, an empty signature stays a signature; numbers are
  // read with blanks and signs; Okay answered No writes nothing.
  void okayReadsTheFieldsBack() {
    // A file name is set, but the No answer below means it is never created.
    list.fileName = (box->dir.path() / "ARCHIVER.BB2").string();
    struct Case {
      const char* signature;
      std::string decoded;
    };
    for (const Case& c : {Case{"\\x1A\\x1a/*c*/", "\x1a\x1a"}, Case{"", ""}}) {
      ArcType type = SoundEntry();
      type.signature = "PK";
      type.deleteCmd = "true -d";
      test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
        d.field(kFieldSignature)->setText(QString::fromLatin1(c.signature));
        d.field(kFieldExtension)->clear();
        d.field(kFieldMove)->clear();
        d.field(kFieldDelete)->clear();
        d.field(kFieldEndList)->clear();
        d.field(kFieldStartList)->setText(QStringLiteral(" -- "));
        // Numbers are read past leading blanks and a sign and stop at the first other character: "
        // -7x" gives -7, "+12abc" 12, " 3" 3. Text with no digits, and empty text, gives 0.
        d.field(kFieldSigPos)->setText(QStringLiteral("  -7x"));
        d.field(kFieldOldSizePos)->setText(QStringLiteral("+12abc"));
        d.field(kFieldNewSizePos)->setText(QStringLiteral(" 3"));
        d.field(kFieldDatePos)->setText(QStringLiteral("abc"));
        d.field(kFieldNamePos)->setText(QString());
        // Declines the rewrite, so the change stays in memory only.
        desktop->answers = {Answer::No};
        ButtonNamed(d, "Okay")->click();
      });
      // Okay still counts as an accepted edit even though nothing was written.
      QVERIFY(EditArchiver(*desktop, 0, list, {&type, std::nullopt, std::nullopt, false}));
      QCOMPARE(type.signature, c.decoded);
      QVERIFY(!type.extension && !type.moveCmd && !type.deleteCmd && !type.endList);
      QCOMPARE(type.startList, std::optional<std::string>(" -- "));
      QCOMPARE(type.sigOffset, -7);
      QCOMPARE(type.oldSizePos, 12);
      QCOMPARE(type.newSizePos, 3);
      QCOMPARE(type.datePos, 0);
      QCOMPARE(type.namePos, 0);
      QCOMPARE(type.listCmd, std::optional<std::string>("true -v"));
    }
    QCOMPARE(desktop->boxes.back().text, std::string(kRewrite));
    QCOMPARE(desktop->boxes.back().buttons, Buttons::YesNo);
    // The edited entry is a separate object, so the list stays empty and no file appears.
    QVERIFY(list.entries.empty());
    QVERIFY(!fs::exists(list.fileName));
  }

  void okayYesRewritesTheFileKeepingABackup() {
    fs::copy_file(test::ShippedArchiverFile(), box->dir.path() / "ARCHIVER.BB2");
    box->env.set("DPATH", box->dir.str());
    QCOMPARE(LoadArchivers(list, *desktop), 0);
    const std::string before = test::ReadFile(box->dir.path() / "ARCHIVER.BB2");
    ArcType& zip = list.entries.front();
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      d.field(kFieldExtension)->setText(QStringLiteral("zipx"));
      desktop->answers = {Answer::Yes};
      // Return in a line edit triggers Okay, the default button.
      QTest::keyClick(d.field(kFieldExtension), Qt::Key_Return);  // Enter presses Okay
    });
    QVERIFY(EditArchiver(*desktop, 0, list, {&zip, std::nullopt, std::nullopt, false}));
    // The previous contents are copied to ARCHIVER.BAK before the new file is written.
    QCOMPARE(test::ReadFile(box->dir.path() / "ARCHIVER.BAK"), before);
    ArcTypeList again;
    QCOMPARE(LoadArchivers(again, *desktop), 0);
    QCOMPARE(again.entries.front().extension, std::optional<std::string>("zipx"));
    QCOMPARE(again.entries.size(), list.entries.size());
  }

  // A rewrite that fails is said; the change stays in memory.
  void okayReportsAFailedRewrite() {
    // The "gone" directory does not exist, so the write fails with the system's error text.
    list.fileName = (box->dir.path() / "gone" / "ARCHIVER.BB2").string();
    list.entries = {SoundEntry()};
    ArcType& zip = list.entries.front();
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      d.field(kFieldExtension)->setText(QStringLiteral("zipx"));
      desktop->answers = {Answer::Yes};
      ButtonNamed(d, "Okay")->click();
    });
    QVERIFY(EditArchiver(*desktop, 0, list, {&zip, std::nullopt, std::nullopt, false}));
    QCOMPARE(desktop->boxes.back().text,
             "Can't write \"" + list.fileName +
                 "\": No such file or directory; the archivers were not saved.");
    QCOMPARE(desktop->boxes.back().icon, Icon::Warning);
    QCOMPARE(zip.extension, std::optional<std::string>("zipx"));
    // The failed write creates no directories on the way.
    QVERIFY(!fs::exists(box->dir.path() / "gone"));
  }

  // A line break pasted into a field, or a line longer than a line of the
  // file holds, would shift every later line of ARCHIVER.BB2 when it is
  // written: Okay refuses them and points at the field.
  void okayRefusesWhatTheFileCannotHold() {
    fs::copy_file(test::ShippedArchiverFile(), box->dir.path() / "ARCHIVER.BB2");
    box->env.set("DPATH", box->dir.str());
    QCOMPARE(LoadArchivers(list, *desktop), 0);
    ArcType& zip = list.entries.front();
    const ArcType before = zip;
    const QString command = QString::fromStdString(*zip.listCmd);
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      QLineEdit* listField = d.field(kFieldList);
      listField->selectAll();
      // The command is pasted with a trailing newline, so only a line break separates it from the
      // saved value.
      QApplication::clipboard()->setText(command + "\n");
      listField->paste();
      ButtonNamed(d, "Okay")->click();
      // The refused Okay leaves the dialog open and moves focus to the offending field.
      QVERIFY(d.isVisible());
      QCOMPARE(desktop->boxes.back().text,
               std::string("The List-archive field holds a line break; each field of "
                           "ARCHIVER.BB2 is one line."));
      QCOMPARE(d.focusWidget(), listField);
      listField->setText(command);

      // 255 dashes fit the field's 255-character limit but exceed the 254 bytes a file line holds.
      // The following 254 are accepted.
      d.field(kFieldStartList)->setText(QString(255, QLatin1Char('-')));
      ButtonNamed(d, "Okay")->click();
      QVERIFY(d.isVisible());
      QCOMPARE(desktop->boxes.back().text,
               std::string("The Start-of-list field is too long: a line of ARCHIVER.BB2 "
                           "holds at most 254 bytes."));
      QCOMPARE(d.focusWidget(), d.field(kFieldStartList));
      d.field(kFieldStartList)->setText(QString(254, QLatin1Char('-')));
      desktop->answers = {Answer::Yes};
      ButtonNamed(d, "Okay")->click();
    });
    QVERIFY(EditArchiver(*desktop, 0, list, {&zip, std::nullopt, std::nullopt, false}));
    ArcTypeList again;
    QCOMPARE(LoadArchivers(again, *desktop), 0);
    QCOMPARE(again.entries.size(), list.entries.size());
    QCOMPARE(again.entries.front().startList, std::optional<std::string>(std::string(254, '-')));
    QCOMPARE(again.entries.front().listCmd, before.listCmd);
    // The next entry reads back unchanged, so no line of the file shifted.
    QVERIFY(*std::next(again.entries.begin()) == *std::next(list.entries.begin()));
  }

  // Cancel, Escape and closing the window each leave the entry as it was, even after fields were
  // edited.
  void cancelEscapeAndClosingChangeNothing() {
    for (int way = 0; way < 3; ++way) {
      ArcType type = SoundEntry();
      const ArcType before = type;
      test::DriveDialogs<ArchiverDetailsDialog>([way](ArchiverDetailsDialog& d) {
        d.field(kFieldId)->setText(QStringLiteral("CHANGED"));
        d.field(kFieldNamePos)->setText(QStringLiteral("9"));
        if (way == 0) ButtonNamed(d, "Cancel")->click();
        if (way == 1) QTest::keyClick(d.field(kFieldId), Qt::Key_Escape);
        if (way == 2) d.close();
      });
      QVERIFY(!EditArchiver(*desktop, 0, list, {&type, std::nullopt, std::nullopt, false}));
      QVERIFY(type == before);
    }
    QVERIFY(desktop->boxes.empty());
  }

  // "<<" and the word fields over a list file: lines cut at 255 characters,
  // Enter and double click on a line, no line selected.
  void listingLinesFillTheFields() {
    const std::string longLine(300, 'y');
    // CRLF endings are stripped. The 300-character line is shown cut to its first 255.
    const fs::path listFile = box->dir.write(
        "ARCTMP.$$$", "header one\r\n--- start\r\n   a.txt   1234\t03-06-92  x\n" + longLine +
                          "\n0 1 2 3 4 5 6 7 8 9 10 11\n");
    ArcType type = SoundEntry();
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      QCOMPARE(Lines(d), (QStringList{"header one", "--- start", "   a.txt   1234\t03-06-92  x",
                                      QString(255, QLatin1Char('y')),
                                      "0 1 2 3 4 5 6 7 8 9 10 11"}));
      // With nothing selected, "<<" shows a box with an Enter button and leaves the field
      // unchanged.
      d.startListButton()->click();
      QVERIFY(Said(*desktop, "Select text from the listbox first."));
      QCOMPARE(desktop->boxes.back().buttons, Buttons::Enter);
      QCOMPARE(d.field(kFieldStartList)->text(), QStringLiteral("--"));

      SelectLine(d, 1);
      d.startListButton()->click();
      SelectLine(d, 0);
      d.endListButton()->click();
      QCOMPARE(d.field(kFieldStartList)->text(), QStringLiteral("--- start"));
      QCOMPARE(d.field(kFieldEndList)->text(), QStringLiteral("header one"));

      // The line has twelve words, but only the first ten fill fields. Splitting is on blanks and
      // tabs alike, as row 2 shows.
      SelectLine(d, 4);
      QTest::keyClick(d.listing(), Qt::Key_Return);
      QCOMPARE(Words(d), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
      SelectLine(d, 2);
      QTest::keyClick(d.listing(), Qt::Key_Enter);
      QCOMPARE(Words(d), (QStringList{"a.txt", "1234", "03-06-92", "x", "", "", "", "", "", ""}));
      QVERIFY(d.isVisible());  // Enter on the list does not press Okay

      // Mouse coordinates need the window on screen.
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      const QPoint first = d.listing()->visualRect(d.listing()->model()->index(0, 0)).center();
      QTest::mouseClick(d.listing()->viewport(), Qt::LeftButton, {}, first);
      QTest::mouseDClick(d.listing()->viewport(), Qt::LeftButton, {}, first);
      QCOMPARE(Words(d), (QStringList{"header", "one", "", "", "", "", "", "", "", ""}));

      // Return with no selection only sounds a tone; the word fields stay as they were.
      d.listing()->clearSelection();
      QTest::keyClick(d.listing(), Qt::Key_Return);
      QCOMPARE(desktop->tones.size(), 1u);
      d.reject();
    });
    // Passes a list file and an archive name, so the box shows the file's lines instead of a
    // placeholder.
    QVERIFY(!EditArchiver(*desktop, 0, list,
                          {&type, listFile.string(), std::string("t.zip"), false}));
  }

  // Without a list file, or one that cannot be read, there is no line to take.
  void placeholderLinesAreRefused() {
    for (const std::optional<std::string>& listFile :
         {std::optional<std::string>(), std::optional<std::string>("missing.$$$")}) {
      // Cleared on each pass, so the count of three covers only this variant.
      desktop->tones.clear();
      ArcType type = SoundEntry();
      // The placeholder is the only line. "<<" for start, "<<" for end and Return each sound a 100
      // Hz, 100 ms tone, which makes three tones, with no box and no field changed.
      test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
        QCOMPARE(Lines(d), QStringList{listFile ? "<Can't open file>" : "<Not applicable>"});
        SelectLine(d, 0);
        d.startListButton()->click();
        d.endListButton()->click();
        QTest::keyClick(d.listing(), Qt::Key_Return);
        QCOMPARE(d.field(kFieldStartList)->text(), QStringLiteral("--"));
        QCOMPARE(Words(d), QStringList(10, QString()));
        d.reject();
      });
      QVERIFY(!EditArchiver(*desktop, 0, list, {&type, listFile, std::nullopt, false}));
      QCOMPARE(desktop->tones.size(), 3u);
      QCOMPARE(desktop->tones[0].hz, 100);
      QCOMPARE(desktop->tones[0].ms, 100);
      QVERIFY(desktop->boxes.empty());
    }
  }

  // "See": an empty field is refused; otherwise the archiver program goes to
  // the Program input dialog and what comes back runs in a kept terminal.
  void seeRunsATrialOfTheArchiver() {
    const fs::path record = box->dir.path() / "terminal-args";
    const fs::path runs = box->dir.path() / "terminal-runs";
    // The fake terminal appends "run" to a file for each launch. It writes its arguments one per
    // line to a .part file and then renames it, so the test never reads a half-written record.
    const fs::path terminal = box->dir.write(
        "term", "#!/bin/sh\necho run >>\"" + runs.string() + "\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"" +
                    record.string() + ".part\"\nmv \"" + record.string() + ".part\" \"" +
                    record.string() + "\"\n");
    fs::permissions(terminal, fs::perms(0755));
    box->env.set("TERMINAL", terminal.string());
    const fs::path archiver = box->dir.write("myzip", "#!/bin/sh\necho usage\n");
    fs::permissions(archiver, fs::perms(0755));

    std::vector<std::string> asked;
    bool confirm = false;
    std::string typed;
    // Records the text each Program input prompt shows and answers it from confirm and typed,
    // which the steps below change between clicks.
    test::DriveDialogs<ProgramInputDialog>([&](ProgramInputDialog& d) {
      asked.push_back(d.text());
      d.entry()->setText(QString::fromStdString(typed));
      confirm ? d.accept() : d.reject();
    });
    ArcType type = SoundEntry();
    // An empty extract field makes the first "See" refuse with a Cancel box and opens no prompt.
    type.extractCmd.reset();
    // Leading blanks and a tab before the program and trailing arguments. The prompt text shows
    // just the program path, as asked checks.
    type.addCmd = " \t" + archiver.string() + " -r -q";
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      d.seeExtractButton()->click();
      QVERIFY(Said(*desktop, "I need something in that field first."));
      QCOMPARE(desktop->boxes.back().buttons, Buttons::Cancel);
      QVERIFY(asked.empty());
      d.seeAddButton()->click();  // the dialog is cancelled: nothing runs
      confirm = true;
      typed = " \t ";
      d.seeAddButton()->click();  // confirmed with blanks only: nothing runs
      typed = archiver.string() + " --help";
      d.field(kFieldExtract)->setText(QString::fromStdString(archiver.string() + " x"));
      // The extract field edited in the dialog is the one used, not the entry's value.
      d.seeExtractButton()->click();
      d.reject();
    });
    // Answers the warnings box the opening check raises for this entry.
    desktop->answers = {Answer::Enter};  // the warnings at opening
    QVERIFY(!EditArchiver(*desktop, 0, list, {&type, std::nullopt, std::nullopt, false}));
    QCOMPARE(asked, (std::vector<std::string>(3, archiver.string())));
    // The terminal starts on its own, so the record file is awaited for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(record), 10000);
    // Only the last trial was launched: the cancelled and blank answers ran nothing.
    QCOMPARE(test::ReadFile(runs), std::string("run\n"));
    const std::string args = test::ReadFile(record);
    // The program with its arguments, in a terminal that stays open after it.
    QVERIFY2(args.find(archiver.string() + "' --help\n") != std::string::npos, args.c_str());
    QVERIFY2(args.find("Press Enter to close this window.") != std::string::npos, args.c_str());
  }

  // "Add Arch~iver" with nothing loaded: an ID and a list command are needed;
  // confirmed and rewritten, the entry goes to ARCHIVER.BB2 in the user's
  // configuration directory, where it is looked for (not the current one).
  void addArchiverWithNoFileLoaded() {
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      // With nothing loaded, the new entry starts with an empty ID and "0" in the number fields.
      QCOMPARE(d.field(kFieldId)->text(), QString());
      QCOMPARE(d.field(kFieldSigPos)->text(), QStringLiteral("0"));
      QCOMPARE(d.field(kFieldOldSizePos)->text(), QStringLiteral("0"));
      QCOMPARE(d.field(kFieldNamePos)->text(), QStringLiteral("0"));
      QCOMPARE(d.field(kFieldDateFields)->text(), QStringLiteral("0"));
      ButtonNamed(d, "Okay")->click();
      QVERIFY(d.isVisible());
      QVERIFY(Said(*desktop, "An archiver needs an ID and a List-archive command"));
      d.field(kFieldId)->setText(QStringLiteral("NEW"));
      // A list command made only of a ";" remark still counts as none, so Okay is refused again.
      d.field(kFieldList)->setText(QStringLiteral("; only a remark"));
      ButtonNamed(d, "Okay")->click();
      QVERIFY(d.isVisible());
      d.field(kFieldList)->setText(QStringLiteral("true -l"));
      d.field(kFieldStartList)->setText(QStringLiteral("--"));
      desktop->boxes.clear();
      // Enter answers the opening-style warnings, and Yes the rewrite question.
      desktop->answers = {Answer::Enter, Answer::Yes};
      ButtonNamed(d, "Okay")->click();
    });
    QVERIFY(AddArchiver(*desktop, 0));
    ArcTypeList& added = TheArchivers().arcTypes;
    QCOMPARE(added.entries.size(), 1u);
    QCOMPARE(added.entries.front().id, std::string("NEW"));
    QVERIFY(Said(*desktop, "Warnings:\n\nEnd list empty.\n"));
    QVERIFY(Said(*desktop, kRewrite));
    QVERIFY(Said(*desktop, "Saving ARCHIVER.BB2 to default directory."));
    // The file is written under the sandbox's config/qx, and nothing appears in the sandbox
    // directory itself.
    const std::string written = test::ReadFile(box->dir.path() / "config/qx/ARCHIVER.BB2");
    QVERIFY(!fs::exists(box->dir.path() / "ARCHIVER.BB2"));
    QVERIFY(written.find("; Entry #1 (NEW)\n;\nNEW\n\n0\ntrue -l\n") != std::string::npos);
    // Archive functions are on for the rest of the run, with their work directory.
    QVERIFY(TheArchivers().archiversLoaded);
    // The work directory is made under cache/qx, keyed by DisplayKey(), ending in "Z$".
    QCOMPARE(TheWorkDirectory().name,
             (box->dir.path() / "cache/qx" / DisplayKey() / "Z$").string());
    QVERIFY(fs::is_directory(TheWorkDirectory().name));

    // A second add that is cancelled returns false and adds nothing.
    test::DriveDialogs<ArchiverDetailsDialog>([](ArchiverDetailsDialog& d) {
      d.field(kFieldId)->setText(QStringLiteral("OTHER"));
      d.reject();
    });
    QVERIFY(!AddArchiver(*desktop, 0));
    QCOMPARE(added.entries.size(), 1u);
  }

  // The master window's "~Edit Archiver" chooses any entry and edits it with
  // no list output; "Add Arch~iver" opens an empty entry.
  void masterWindowMenuItems() {
    TheArchivers().arcTypes.entries = {SoundEntry(), SoundEntry()};
    TheArchivers().arcTypes.entries.back().id = "SECOND";
    const SubsystemWiring wiring(*desktop);
    MasterWindow frame(wiring.doors());
    auto action = [&frame](const char* name) {
      return frame.findChild<QAction*>(QLatin1String(name));
    };
    QStringList rows;
    // The select dialog lists the IDs in list order; row 1 chooses SECOND.
    test::DriveDialogs<SelectArchiverDialog>([&](SelectArchiverDialog& d) {
      for (int i = 0; i < d.list()->count(); ++i) rows << d.list()->item(i)->text();
      d.list()->setCurrentRow(1);
      ButtonNamed(d, "Okay")->click();
    });
    QString edited;
    // An entry chosen from the menu opens with the placeholder, as there is no listing output.
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      edited = d.field(kFieldId)->text();
      QCOMPARE(Lines(d), QStringList{"<Not applicable>"});
      d.reject();
    });
    action("master.editArchiver")->trigger();
    QCOMPARE(rows, (QStringList{"ZIP", "SECOND"}));
    QCOMPARE(edited, QStringLiteral("SECOND"));

    // Add opens an empty ID. The details driver set above rejects it, so the list keeps two
    // entries.
    action("master.addArchiver")->trigger();
    QCOMPARE(edited, QString());
    QCOMPARE(TheArchivers().arcTypes.entries.size(), 2u);
  }

  // qx's wiring makes the dialog the editor that listings offer.
  void wiringInstallsTheDialogForListings() {
    // Uses the real QtDesktop, so the wiring is exercised as qx builds it.
    QtDesktop qtDesktop;
    const SubsystemWiring wiring(qtDesktop);
    list.entries = {SoundEntry()};
    bool opened = false;
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      opened = true;
      QCOMPARE(Lines(d), QStringList{"<Can't open file>"});
      d.reject();
    });
    // An unreadable list file shows "<Can't open file>", and the rejected dialog makes edit return
    // false.
    QVERIFY(!wiring.doors().details.edit(0, list, list.head(), std::string("none.$$$"), "t.zip"));
    QVERIFY(opened);
  }

  // A listing whose list command is wrong fails; the dialog opens from it with
  // no list output, the command is put right, and the listing retries.
  void listingRetriesWithTheCorrectedCommand() {
    ArcType& zip = ListingFixture();
    const std::string command = *zip.listCmd;
    // The command cannot be found, so the listing fails before any output and offers the editor
    // with none.
    zip.listCmd = "no-such-unzip -v --";
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      QCOMPARE(Lines(d), QStringList{"<Not applicable>"});
      QCOMPARE(d.field(kFieldList)->text(), QStringLiteral("no-such-unzip -v --"));
      d.field(kFieldList)->setText(QString::fromStdString(command));
      // No declines rewriting the file; the corrected command still takes effect in memory for the
      // retry.
      desktop->answers = {Answer::No};
      ButtonNamed(d, "Okay")->click();
    });
    // Yes answers the listing's offer to review the entry.
    desktop->answers = {Answer::Yes};
    const std::optional<ArchiveListing> listing = ListFixtureArchive();
    QVERIFY(Said(*desktop, "List attempt failed."));
    // The dialog's opening check warns about the wrong command before it is corrected.
    QVERIFY(Said(*desktop, "Warnings:\n\nList exe not found!\n"));
    QVERIFY(listing);
    QCOMPARE(listing->entries.size(), 2u);
    QCOMPARE(zip.listCmd, std::optional<std::string>(command));
  }

  // A wrong start line lists nothing; the dialog shows the raw output, the
  // right line is taken from it with "<<", and the listing retries.
  void listingRetriesWithTheStartLineTakenFromTheOutput() {
    ArcType& zip = ListingFixture();
    const QString startLine = QString::fromStdString(*zip.startList);
    // A start line found in no output makes the listing report no files and open the dialog with
    // the raw output.
    zip.startList = "no such line";
    test::DriveDialogs<ArchiverDetailsDialog>([&](ArchiverDetailsDialog& d) {
      const QStringList lines = Lines(d);
      QVERIFY(lines.size() > 3);
      // Picks the real start line from that output by its text, so the test does not depend on its
      // row.
      SelectLine(d, static_cast<int>(lines.indexOf(startLine)));
      d.startListButton()->click();
      QCOMPARE(d.field(kFieldStartList)->text(), startLine);
      desktop->answers = {Answer::No};
      ButtonNamed(d, "Okay")->click();
    });
    desktop->answers = {Answer::Yes};
    const std::optional<ArchiveListing> listing = ListFixtureArchive();
    QVERIFY(Said(*desktop, "Weird:  no files."));
    QVERIFY(listing);
    QCOMPARE(listing->entries.size(), 2u);
  }

 private:
  // The shipped archivers, a zip archive of two members made by zip, and the
  // Returns the ZIP entry.
  ArcType& ListingFixture() {
    fs::copy_file(test::ShippedArchiverFile(), box->dir.path() / "ARCHIVER.BB2");
    box->env.set("DPATH", box->dir.str());
    // QCOMPARE returns from the function it is in, so it is wrapped in a void lambda inside this
    // function that returns a reference.
    [&] { QCOMPARE(LoadArchivers(list, *desktop), 0); }();
    box->dir.write("a.txt", "a");
    box->dir.write("b c.txt", "b");
    // zip runs in the current directory on a.txt just written by the sandbox, so the sandbox
    // directory must be the current one. t.zip is later named by the same relative path.
    Shell("zip -q t.zip a.txt 'b c.txt'");
    fs::create_directories(box->dir.path() / "work");
    ArcType& zip = list.entries.front();
    // The one zip entry: no other is tried when it fails.
    while (const ArcType* other = list.NextSameSignature(&zip)) list.entries.erase(list.find(other));
    return zip;
  }

  std::optional<ArchiveListing> ListFixtureArchive() {
    // Uses the real dialog as the editor, driven by whichever DriveDialogs handler the test set
    // up.
    DialogArchiverDetails details(*desktop);
    ListingContext context{list, *desktop, details};
    return ListArchive(context, "t.zip", (box->dir.path() / "work").string());
  }

  // Held by pointer, so init can make fresh ones for each test and cleanup can destroy them in its
  // order.
  std::unique_ptr<test::Sandbox> box;
  std::unique_ptr<test::ScriptedDesktop> desktop;
  ArcTypeList list;
};

QTEST_MAIN(ArchiverDetailsDialogTest)
#include "archiver_details_dialog_uitest.moc"
