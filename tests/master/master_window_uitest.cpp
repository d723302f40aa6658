// The master window driven as a user would, in a sandbox with real files, the
// shipped ARCHIVER.BB2 and real archives.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTextBrowser>
#include <QtTest>
#include <filesystem>

#include "archiver/archiver_file.h"
#include "contents/contents_record.h"
#include "contents/contents_window.h"
#include "frame/frame_state.h"
#include "launch/associate_dialog.h"
#include "launch/association.h"
#include "master/command_dialogs.h"
#include "master/master_window.h"
#include "platform/qt_desktop.h"
#include "support/contents_windows.h"
#include "support/master_windows.h"
#include "support/message_box_answers.h"
#include "support/recording_desktop.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

namespace fs = std::filesystem;
using M = MasterWindow;
// Upper bound in milliseconds for each wait on a fill, a clone or a window opening an archive.
constexpr int kWaitMs = 20000;

// Sets mode 0755 outright, replacing whatever permission bits the file had.
void MakeExecutable(const fs::path& path) { fs::permissions(path, fs::perms(0755)); }

// Visible top-level windows of type W. A window that is closed but not yet deleted is skipped, so
// a count drops as soon as the window is closed.
template <class W>
QList<W*> Shown() {
  QList<W*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* typed = qobject_cast<W*>(w); typed && typed->isVisible()) found << typed;
  return found;
}

}  // namespace

// Each slot starts from a new sandbox whose directory w holds the files. cleanup closes and
// deletes every top-level window except the desktop's help window, but it leaves the settings in
// TheFrame alone, so several slots put back what they changed before they end.
class MasterWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> box_;
  test::RecordingDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  std::unique_ptr<test::MessageBoxAnswers> boxes_;
  // How often the launch door asked for arguments, and how often it asked for arguments with
  // options; init resets both counts.
  int inputAsked_ = 0;
  int inputsAsked_ = 0;

  fs::path root() const { return box_->dir.path(); }
  fs::path dir() const { return root() / "w"; }
  // The name is relative to w and may include a subdirectory, as in sub/d.c; the full path of the
  // written file comes back.
  std::string write(const std::string& name, const std::string& text = "x\n") {
    return box_->dir.write("w/" + name, text).string();
  }

  // A master window on the directory "w" of the sandbox, once its file list
  // is filled; cleanup deletes it.
  MasterWindow* open() { return open(doors_.doors); }
  // Lets a slot pass doors with one of them replaced, as the print test does.
  MasterWindow* open(const ContentsDoors& doors) { return test::OpenMasterWindow(doors, dir()); }
  // Settling comes first because a fill may be posted but not yet begun; filling() would then
  // still read false and the wait would end at once.
  bool refilled(MasterWindow& w) {
    test::SettleEvents();  // a posted fill is under way
    return QTest::qWaitFor([&] { return !w.filling(); }, kWaitMs);
  }
  // Toggles rather than sets the mark, so selecting a marked row again unmarks it. The selection
  // steps below rely on this.
  void select(MasterWindow& w, int row) {
    w.fileList()->selectionModel()->select(w.fileList()->model()->index(row, 0),
                                           QItemSelectionModel::Toggle);
  }
  // Row of name among the listed names, or -1 when it is not listed.
  int rowOf(MasterWindow& w, const std::string& name) {
    const std::vector<std::string> names = w.listedNames();
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
  }
  // The old text is selected first so that typing replaces it. With empty text nothing is typed
  // and the old text stays selected for a following Backspace.
  void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  // A synthetic FocusOut makes the field act on its text, as when focus leaves it, without moving
  // the focus anywhere.
  void leave(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
  }
  // The Filename field's text through the default action, as F6 does.
  void defaultAction(MasterWindow& w, const std::string& text) {
    w.filenameField()->setText(QString::fromStdString(text));
    w.runCommand(M::kArcView);
  }
  QString current(MasterWindow& w) {
    return QString::fromStdString(w.record().currentDirectory);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    QVERIFY(test::PrepareMasterWork(*box_, desktop_, dir()));
    // Sessions run their command directly instead of in a terminal window.
    const fs::path terminal =
        box_->dir.write("bin/terminal", "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n");
    // The script drops a leading -e and execs the rest, so a session's command runs as a child of
    // the test and its effects can be checked on disk.
    MakeExecutable(terminal);
    box_->env.set("TERMINAL", terminal.string());
    inputAsked_ = inputsAsked_ = 0;
    // The comma operator counts the request and then returns false, so every prompt for arguments
    // or for options is cancelled.
    doors_.launch.input = [this](std::string&) { return ++inputAsked_, false; };
    doors_.launch.inputs = [this](std::string&, LaunchFlags&) { return ++inputsAsked_, false; };
    desktop_.tones.clear();
    // A new MessageBoxAnswers per slot, so box texts from one slot are not seen in the next.
    boxes_ = std::make_unique<test::MessageBoxAnswers>(QMessageBox::Yes, QMessageBox::Ok);
  }

  // Every window but the help window, which belongs to the desktop.
  void cleanup() {
    // A QPointer goes null when its window is deleted while closing or settling, so the delete
    // below gets null for it, and deleting a null pointer does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!w->parentWidget() && w != desktop_.helpWindow()) windows << w;
    for (QWidget* w : windows) w->close();
    test::SettleEvents();
    for (const QPointer<QWidget>& w : windows) delete w.data();
    boxes_.reset();
    TheAssociations().list.clear();
    box_.reset();
  }

  // First, so that this window is the process's main window.
  void menusPopupsAndHelpKeys() {
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("QX:  Select (Master)"));
    QStringList titles;
    for (QAction* a : w->menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, QStringList({"&Files", "&Dirs", "M&asks", "&Config", "&Misc", "&End"}));
    struct Popup {
      int list;
      int items;
      const char* first;
    };
    // Each popup menu's item count and first item text, keyed by its list.
    for (const Popup& p : {Popup{M::kDirectoryPopup, 5, "&Delete"},
                           Popup{M::kFilePopup, 15, "&View"},
                           Popup{M::kMaskPopup, 3, "&Add Mask"}, Popup{M::kDrivePopup, 1, "Disk &Info"}}) {
      QCOMPARE(w->popupMenu(p.list)->actions().size(), p.items);
      QCOMPARE(w->popupMenu(p.list)->actions().first()->text(), QString::fromUtf8(p.first));
    }
    // Desktop needs QX running as the shell.
    QVERIFY(!w->menuItem(M::kDesktop)->isEnabled());
    // The toggles show the settings.
    QVERIFY(w->menuItem(M::kConfirmView)->isChecked() == TheFrame().settings.confirmView);
    QVERIFY(w->menuItem(M::kInfoInFileBoxes)->isCheckable());
    QVERIFY(!w->menuItem(M::kInfoInFileBoxes)->isChecked());

    // Tab and Shift+Tab go round the fields and lists, wrapping at both ends.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focus starts in the file list. Tab goes to the Current field and then to the Target field,
    // and two Shift+Tabs bring it back to the file list.
    QCOMPARE(w->focusControl(), static_cast<QWidget*>(w->fileList()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->currentField()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->targetField()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->fileList()));

    desktop_.createHelpInstance();
    // F1 opens help page 40.html and Ctrl+K page 9.html. The help window is hidden after each key,
    // so the next key has to show it again.
    for (const auto& [key, page] : {std::pair{QKeySequence(Qt::Key_F1), "40.html"},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::Key_K), "9.html"}}) {
      w->activateWindow();
      QTest::keySequence(w, key);
      QTRY_VERIFY(desktop_.helpWindow()->isVisible());
      QVERIFY(desktop_.helpBrowser()->source().toString().endsWith(QLatin1String(page)));
      desktop_.helpWindow()->hide();
    }
    // Alt+F8 opens the association dialog, which is deleted here so it is not left open.
    QTest::keySequence(w, QKeySequence(Qt::ALT | Qt::Key_F8));
    QTRY_VERIFY(AssociateDialog::openDialog());
    delete AssociateDialog::openDialog();

    // Escape in the main window would end QX: it asks first, and No keeps it.
    boxes_->answers = {QMessageBox::No};
    w->activateWindow();
    QTest::keyClick(w->fileList(), Qt::Key_Escape);
    // QList::value gives an empty string when no box was shown, so the compare fails instead of
    // reading out of range.
    QCOMPARE(boxes_->texts.value(boxes_->texts.size() - 1), QStringLiteral("End QX?"));
    test::SettleEvents();
    QVERIFY(w->isVisible());

    // Standing in for the desktop shell, the main window only minimises.
    TheFrame().RunningAsShell = true;
    TheFrame().StartedWithFile = true;
    // close() returns false because the close is refused.
    QVERIFY(!w->close());
    QVERIFY(w->isMinimized());
    QVERIFY(!TheFrame().StartedWithFile);
    // The refused close also clears StartedWithFile and sounds one tone, recorded as 25.
    QCOMPARE(desktop_.tones, std::vector<int>{25});
    TheFrame().RunningAsShell = false;
  }

  void listsFollowTheMaskTheFiltersAndTheDirectory() {
    // A hidden file, names differing in case, and an archive, to try the mask and both filters.
    for (const char* name : {"b.txt", "a.TXT", "c.doc", "d.zip", ".hidden.txt"}) write(name);
    fs::create_directories(dir() / "sub" / "deeper");
    auto w = open();
    QVERIFY(w);
    QCOMPARE(current(*w), QString::fromStdString(dir().string()));
    QCOMPARE(w->currentField()->text(), current(*w));
    QCOMPARE(w->directoryList()->item(0)->text(), QStringLiteral(".."));
    QVERIFY(!w->directoryList()->findItems(QStringLiteral("sub"), Qt::MatchExactly).isEmpty());
    QCOMPARE(w->driveList()->item(0)->text(), QStringLiteral("/"));
    // The second drive, after /, is the home directory inside the sandbox.
    QCOMPARE(w->driveList()->item(1)->text(), QString::fromStdString((root() / "home").string()));

    type(w->filemaskField(), QStringLiteral("*.txt"));
    leave(w->filemaskField());
    QVERIFY(refilled(*w));
    // *.txt matches a.TXT as well, and .hidden.txt stays out of the list.
    QCOMPARE(w->listedNames(), (std::vector<std::string>{"a.TXT", "b.txt"}));
    QCOMPARE(w->listedLabel()->text(), QStringLiteral("Files: 2"));
    QCOMPARE(TheFrame().settings.fileMask, std::string("*.txt"));

    // The archives filter, then information lines that still read back names.
    type(w->filemaskField(), QString());
    // The Backspace removes the text that type left selected, so the field is empty when focus
    // leaves it.
    QTest::keyClick(w->filemaskField(), Qt::Key_Backspace);  // an empty mask means "*"
    leave(w->filemaskField());
    QCOMPARE(w->filemaskField()->text(), QStringLiteral("*"));
    TheFrame().settings.archivesOnly = true;
    TheFrame().settings.showFileInfo = true;
    w->runCommand(M::kRescan);
    QVERIFY(refilled(*w));
    QCOMPARE(w->listedNames(), std::vector<std::string>{"d.zip"});
    // d.zip holds the two bytes written by write, so its information line reads the name, padding
    // and 2. Selecting the row still puts only the bare name in the Filename field.
    QVERIFY(w->fileList()->model()->index(0, 0).data().toString().startsWith("d.zip     2  "));
    select(*w, 0);
    QCOMPARE(w->filenameField()->text(), QStringLiteral("d.zip"));

    // Into a directory by a double click on its name, and back up.
    auto items = w->directoryList()->findItems(QStringLiteral("sub"), Qt::MatchExactly);
    // The double-click signal is emitted directly instead of clicking with the mouse.
    emit w->directoryList()->itemDoubleClicked(items.first());
    QVERIFY(refilled(*w));
    QCOMPARE(current(*w), QString::fromStdString((dir() / "sub").string()));
    // The process's current directory moves with the window.
    QCOMPARE(fs::current_path(), dir() / "sub");
    QCOMPARE(w->directoryList()->count(), 2);  // ".." and "deeper"
    emit w->directoryList()->itemDoubleClicked(w->directoryList()->item(0));
    QVERIFY(refilled(*w));
    QCOMPARE(current(*w), QString::fromStdString(dir().string()));
  }

  // Information lines of names of 5 and 60 characters: the sizes end and the
  // dates begin in one column under a header row that names them; ".." leads
  // the directory list in either order. The classic lines have no header.
  void informationColumnsUnderAHeader() {
    // The 60-character name holds 2 bytes and short holds 1,234,567, so the size column must fit
    // both the widest name and the widest size.
    const std::string longName(60, 'n');
    write("short", std::string(1234567, 'x'));
    write(longName, "12");
    for (const char* sub : {"!first", "~last"}) fs::create_directories(dir() / sub);
    TheFrame().settings.showFileInfo = true;
    auto w = open();
    QVERIFY(w);
    const QString header = w->fileList()->header();
    const QStringList rows = {w->fileList()->model()->index(0, 0).data().toString(),
                              w->fileList()->model()->index(1, 0).data().toString()};
    // Names sort ascending, so the row of n's comes before short.
    QVERIFY(rows[0].startsWith(QString::fromStdString(longName) + "  "));
    QVERIFY(rows[1].startsWith(QStringLiteral("short ")));
    // Size ends 4 characters after its start, and Modified begins 2 characters later. The size
    // fields are 9 wide and end at sizeEnd: "        2" and "1,234,567" with thousands separators.
    const qsizetype sizeEnd = header.indexOf(QStringLiteral("Size")) + 4;
    QCOMPARE(header.indexOf(QStringLiteral("Modified")), sizeEnd + 2);
    QCOMPARE(rows[0].mid(sizeEnd - 9, 9), QStringLiteral("        2"));
    QCOMPARE(rows[1].mid(sizeEnd - 9, 9), QStringLiteral("1,234,567"));
    // After the size column each row holds only a date and time, as YYYY-MM-DD HH:MM:SS.
    for (const QString& row : rows)
      QVERIFY2(row.mid(sizeEnd + 2).contains(QRegularExpression(
                   QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))),
               qPrintable(row));
    QVERIFY(w->fileList()->headerLabel()->isVisible());
    QCOMPARE(w->directoryList()->item(0)->text(), QStringLiteral(".."));
    // ! sorts before letters and ~ after them, so !first follows .. when ascending and ~last
    // follows it when descending.
    QCOMPARE(w->directoryList()->item(1)->text(), QStringLiteral("!first"));

    w->runCommand(M::kDescending);
    w->runCommand(M::kRescan);
    QVERIFY(refilled(*w));
    QCOMPARE(w->directoryList()->item(0)->text(), QStringLiteral(".."));
    QCOMPARE(w->directoryList()->item(1)->text(), QStringLiteral("~last"));
    QCOMPARE(w->listedNames(), (std::vector<std::string>{"short", longName}));

    w->runCommand(M::kSizeUnits);
    QVERIFY(refilled(*w));
    // 1,234,567 bytes divided by 1,048,576 is about 1.18, shown as 1.2 MiB.
    QVERIFY(w->fileList()->model()->index(0, 0).data().toString().contains("  1.2 MiB  "));
    w->runCommand(M::kClassicInfo);
    QVERIFY(refilled(*w));
    QCOMPARE(w->fileList()->header(), QString());
    QVERIFY(w->fileList()->model()->index(0, 0).data().toString().startsWith(
        "short         > 1234567       "));
    // Each of these commands toggles, so running them again restores the shared settings for later
    // slots.
    for (int toggle : {M::kDescending, M::kSizeUnits, M::kClassicInfo}) w->runCommand(toggle);
  }

  void selectionNamesTheFileSelectedLast() {
    for (const char* name : {"a1", "b2", "c3", "d4"}) write(name);
    auto w = open();
    QVERIFY(w);
    struct Step {
      int toggle;
      const char* filename;
      const char* count;
    };
    // Each step toggles the file built from the letter and digit at index toggle; for example, 2
    // gives c3. The field names the file marked last, or the highest file still marked once that
    // one is unmarked: after b2 goes, a1 and c3 remain and c3 is named.
    for (const Step& s : {Step{0, "a1", "1"}, Step{2, "c3", "2"}, Step{1, "b2", "3"},
                          Step{1, "c3", "2"}, Step{2, "a1", "1"}, Step{0, "", "0"}}) {
      select(*w, rowOf(*w, std::string(1, "abcd"[s.toggle]) + std::to_string(s.toggle + 1)));
      QCOMPARE(w->filenameField()->text(), QString::fromUtf8(s.filename));
      QCOMPARE(w->selectedLabel()->text(), "Marked: " + QString::fromUtf8(s.count));
    }
    // Marking everything at once sets no anchor (-1) and empties the Filename field.
    w->runCommand(M::kMarkAll);
    QCOMPARE(w->record().selection, (std::vector<int>{0, 1, 2, 3}));
    QCOMPARE(w->record().anchor, -1);
    QCOMPARE(w->filenameField()->text(), QString());
    QCOMPARE(w->selectedLabel()->text(), QStringLiteral("Marked: 4"));
    w->runCommand(M::kUnmarkAll);
    QVERIFY(w->fileList()->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(w->selectedLabel()->text(), QStringLiteral("Marked: 0"));

    // The multi-file commands need a selection.
    w->runCommand(M::kView);
    // With nothing marked, View shows a message and sounds a tone recorded as 100.
    QVERIFY(boxes_->texts.last().startsWith("Try selecting a listbox item first."));
    QCOMPARE(desktop_.tones, std::vector<int>{100});
  }

  // Print* asks the printer before each file; one that is not ready ends the
  // command at once and the selection stays.
  void printStopsAtAPrinterThatIsNotReady() {
    // A printer door that claims to be printing, answers PrinterNotReady for every file, and
    // records each path it is asked about.
    struct NotReady : WindowFeatures {
      using WindowFeatures::WindowFeatures;
      bool printing() const override { return true; }
      PrintStart printFile(WindowId, const std::string& path) override {
        asked.push_back(path);
        return PrintStart::PrinterNotReady;
      }
      std::vector<std::string> asked;
    } printer(desktop_);
    // The fixture's own doors, but with this printer as the window features door.
    const ContentsDoors doors{desktop_, doors_.launch, printer, doors_.details, doors_.fileOps};
    for (const char* name : {"a1", "b2"}) write(name);
    auto w = open(doors);
    QVERIFY(w);
    w->runCommand(M::kMarkAll);
    w->runCommand(M::kPrint);
    // Only a1 was asked about, so the command stopped before reaching b2.
    QCOMPARE(printer.asked, std::vector<std::string>{(dir() / "a1").string()});
    test::SettleEvents();
    QCOMPARE(w->record().selection.size(), std::size_t{2});
  }

  void typingScrollsToAFileWithoutSelectingIt() {
    // 300 names, f1000 to f1299, more than the resized window shows at once.
    for (int i = 0; i < 300; ++i) write("f" + std::to_string(1000 + i));
    auto w = open();
    QVERIFY(w);
    w->resize(600, 400);
    type(w->filenameField(), QStringLiteral("f12"));
    // f1200 is the first name starting with f12, and it becomes the top row of the view.
    QTRY_COMPARE(w->fileList()->indexAt(QPoint(2, 2)).row(), rowOf(*w, "f1200"));
    QVERIFY(w->fileList()->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(w->filenameField()->text(), QStringLiteral("f12"));
  }

  // The list sizes all rows alike, after one of them; a longer line elsewhere
  // in the list still scrolls into view whole instead of being cut.
  void aLongLineAmongShortOnesIsShownWhole() {
    const std::string longName(120, 'n');
    for (const std::string& name : {std::string("a"), longName, std::string("z")}) write(name);
    TheFrame().settings.showFileInfo = true;
    auto w = open();
    QVERIFY(w);
    w->resize(600, 400);
    test::SettleEvents();
    const QModelIndex line = w->fileList()->model()->index(rowOf(*w, longName), 0);
    QVERIFY(line.isValid());
    // The long line's visible rectangle is at least as wide as its own size hint, so the line is
    // not cut to the width of the short rows.
    QVERIFY(w->fileList()->visualRect(line).width() >= w->fileList()->sizeHintForIndex(line).width());
  }

  void currentFieldAsksBeforeMakingADirectory() {
    auto w = open();
    QVERIFY(w);
    const QString before = current(*w);
    // Two levels deep, so making it needs the missing parent as well.
    const QString missing = QString::fromStdString((dir() / "new" / "dir").string());
    boxes_->answers = {QMessageBox::No};
    type(w->currentField(), missing);
    leave(w->currentField());
    // The No answer puts back the old directory and creates nothing.
    QCOMPARE(w->currentField()->text(), before);
    QVERIFY(!fs::exists(missing.toStdString()));
    QVERIFY(boxes_->texts.last().contains("doesn't exist.  Create it?"));

    boxes_->answers = {QMessageBox::Yes};
    type(w->currentField(), missing);
    leave(w->currentField());
    QVERIFY(refilled(*w));
    // The Yes answer creates both levels and moves the window into the new directory.
    QVERIFY(fs::is_directory(missing.toStdString()));
    QCOMPARE(current(*w), missing);
    QCOMPARE(w->currentField()->text(), missing);
  }

  void defaultActionTakesMasksDirectoriesAndPaths() {
    for (const char* name : {"a.txt", "b.doc", "c.c", "sub/d.c", "sub/e.h"}) write(name);
    auto w = open();
    QVERIFY(w);
    // Text with wildcards becomes the mask and is cleared from the Filename field.
    defaultAction(*w, "*.txt;*.doc");
    QVERIFY(refilled(*w));
    QCOMPARE(w->listedNames(), (std::vector<std::string>{"a.txt", "b.doc"}));
    QCOMPARE(w->filemaskField()->text(), QStringLiteral("*.txt;*.doc"));
    QCOMPARE(w->filenameField()->text(), QString());

    defaultAction(*w, "sub");
    QVERIFY(refilled(*w));
    QCOMPARE(current(*w), QString::fromStdString((dir() / "sub").string()));
    // sub holds only d.c and e.h, and neither matches the mask still in force, so the list is
    // empty.
    QCOMPARE(w->listedNames(), std::vector<std::string>{});

    // A relative path with a mask goes up to w and sets the mask to *.c, which lists only c.c.
    defaultAction(*w, "../*.c");
    QVERIFY(refilled(*w));
    QCOMPARE(current(*w), QString::fromStdString(dir().string()));
    QCOMPARE(w->listedNames(), std::vector<std::string>{"c.c"});

    defaultAction(*w, "missing.txt");  // a name that is not there: a beep
    QCOMPARE(desktop_.tones, std::vector<int>{100});
    QCOMPARE(w->filenameField()->text(), QString());
  }

  void defaultActionStartsOpensOrViews() {
    const fs::path tool = write("tool", "#!/bin/sh\n");
    MakeExecutable(tool);
    write("run.sh", "echo\n");
    write("notes.txt", "plain text\n");
    write("doc.ass", "x\n");
    const fs::path record = dir() / "associated";
    // The recorder writes its first argument into record, so the file shows which path the
    // association passed.
    const fs::path recorder = write("bin/recorder", "#!/bin/sh\nprintf '%s' \"$1\" > " +
                                                        record.string() + "\n");
    MakeExecutable(recorder);
    // The %* in the command stands for the file; record ends up holding the full path of doc.ass.
    TheAssociations().list = {{"*.ass", recorder.string() + " %*", {}}};
    const std::string archive = (dir() / "a.zip").string();
    // zip must be on the PATH; std::system returns 0 when the archive is made.
    QCOMPARE(std::system(("cd " + dir().string() + " && zip -q a.zip notes.txt").c_str()), 0);
    auto w = open();
    QVERIFY(w);
    Settings& settings = TheFrame().settings;
    settings.runWithOptions = false;
    settings.runWithArguments = true;  // the default level asks for arguments: Cancel here

    // Launcher mode starts programs and command files, and runs associations.
    settings.launcherMode = true;
    // In launcher mode the executable and the script each ask once for arguments, and the door
    // cancels both.
    for (const char* name : {"tool", "run.sh"}) {
      const int asked = inputAsked_;
      defaultAction(*w, name);
      QTRY_COMPARE(inputAsked_, asked + 1);
    }
    defaultAction(*w, "doc.ass");
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(record), kWaitMs);
    QCOMPARE(test::ReadFile(record), (dir() / "doc.ass").string());

    // Otherwise files open: an archive in a contents window, text in the viewer.
    settings.launcherMode = false;
    defaultAction(*w, "a.zip");
    ContentsWindow* contents = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((contents = Shown<ContentsWindow>().value(0)) != nullptr, kWaitMs);
    QCOMPARE(contents->record().archivePath, archive);
    // The Filename field shows the archive's full path afterwards.
    QCOMPARE(w->filenameField()->text(), QString::fromStdString(archive));
    defaultAction(*w, "tool");
    QTRY_COMPARE(Shown<ViewerWindow>().size(), 1);
    // Outside launcher mode the executable goes to the viewer without asking for arguments, so the
    // count stays at 2.
    QCOMPARE(inputAsked_, 2);

    // One file selected: the action leaves no selection behind.
    select(*w, rowOf(*w, "notes.txt"));
    w->runCommand(M::kArcView);
    QTRY_COMPARE(Shown<ViewerWindow>().size(), 2);
    // The selected file is unmarked by the action.
    QCOMPARE(w->record().selectedCount(), 0);

    // Text is viewed without asking whether it may be an archive; other bytes ask.
    const QString question = QStringLiteral("may not be an archive");
    QVERIFY(boxes_->texts.filter(question).isEmpty());
    settings.confirmView = true;
    defaultAction(*w, "notes.txt");
    QTRY_COMPARE(Shown<ViewerWindow>().size(), 3);
    QVERIFY(boxes_->texts.filter(question).isEmpty());
    // Bytes that are not text, including a NUL, so viewing them asks first.
    write("blob", std::string("\x7f\x01\x00\x02", 4));
    defaultAction(*w, "blob");
    QTRY_COMPARE(Shown<ViewerWindow>().size(), 4);
    // One question, for blob only, and the viewer still opens for it.
    QCOMPARE(boxes_->texts.filter(question).size(), 1);
  }

  // View* opens each selected file, each window owned by the one before;
  // Edit* hands each to the editor; Command runs typed text on the file.
  void multiFileCommandsAndTheCommandDialog() {
    write("a.txt");
    for (const char* name : {"one.zip", "two.zip"})
      QCOMPARE(std::system(("cd " + dir().string() + " && zip -q " + name + " a.txt").c_str()), 0);
    auto w = open();
    QVERIFY(w);
    select(*w, rowOf(*w, "one.zip"));
    select(*w, rowOf(*w, "two.zip"));
    w->runCommand(M::kView);
    // One contents window per selected archive.
    QTRY_COMPARE_WITH_TIMEOUT(Shown<ContentsWindow>().size(), 2, kWaitMs);
    ContentsWindow* one = w->findChild<ContentsWindow*>();
    QVERIFY(one);
    QCOMPARE(one->record().archivePath, (dir() / "one.zip").string());
    // The second window is a child of the first, which is itself a child of the master window.
    ContentsWindow* two = one->findChild<ContentsWindow*>();
    QVERIFY(two);
    QCOMPARE(two->record().archivePath, (dir() / "two.zip").string());
    QTRY_COMPARE(w->record().selectedCount(), 0);  // unmarked afterwards

    select(*w, rowOf(*w, "a.txt"));
    select(*w, rowOf(*w, "one.zip"));
    w->runCommand(M::kEdit);
    // Edit hands each marked file to the launch door with the flag true, in list order.
    QCOMPARE(doors_.launch.opened,
             (std::vector<std::pair<std::string, bool>>{{(dir() / "a.txt").string(), true},
                                                        {(dir() / "one.zip").string(), true}}));

    // Without canned commands, "QX: Command to run" asks for one.
    test::DriveDialogs<CommandToRunDialog>([](CommandToRunDialog& d) {
      // When the dialog appears the driver types touch and presses OK; the nullptr call after the
      // command removes the driver.
      d.entry()->setText(QStringLiteral("touch"));
      d.okayButton()->click();
    });
    w->filenameField()->setText(QStringLiteral("made by $(command).txt"));
    w->runCommand(M::kCommand);
    test::DriveDialogs<CommandToRunDialog>(nullptr);
    // The file appears under its literal name, so the name reached touch as one argument with
    // $(command) not expanded.
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(dir() / "made by $(command).txt"), kWaitMs);
  }

  // The file operations act on the window's selection and directories, and
  // the window follows what they did.
  void fileOperationsActOnTheSelection() {
    for (const char* name : {"keep", "gone1", "gone2"}) write(name);
    fs::create_directories(dir() / "target");
    auto w = open();
    QVERIFY(w);
    TheFrame().settings.confirmDelete = false;
    select(*w, rowOf(*w, "gone1"));
    select(*w, rowOf(*w, "gone2"));
    // Ctrl+D deletes the two marked files, and with confirmDelete off nothing asks first.
    QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_D));
    QTRY_COMPARE(w->listedNames(), std::vector<std::string>{"keep"});
    QVERIFY(!fs::exists(dir() / "gone1") && !fs::exists(dir() / "gone2"));
    QCOMPARE(w->listedLabel()->text(), QStringLiteral("Files: 1"));

    // Current to Target copies the current directory into the Target field and into the saved
    // target path.
    w->runCommand(M::kCurrentToTarget);
    QCOMPARE(w->targetField()->text(), current(*w));
    QCOMPARE(TheFrame().settings.targetPath, dir().string());
  }

  // Delete in the file list moves the file to the trash, Alt+Backspace (Undo
  // last delete) brings it back, and Shift+Delete deletes it for good.
  void deleteKeyTrashesAndUndoBringsItBack() {
    write("keep");
    write("gone", "precious\n");
    auto w = open();
    QVERIFY(w);
    TheFrame().settings.confirmDelete = false;
    TheFrame().settings.deleteForGood = false;
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QListView* list = w->fileList();
    list->setFocus();
    select(*w, rowOf(*w, "gone"));
    QTest::keyClick(list, Qt::Key_Delete);
    QTRY_COMPARE(w->listedNames(), std::vector<std::string>{"keep"});
    // Plain Delete moves the file into the trash under XDG_DATA_HOME with its content intact.
    const fs::path trashed = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash/files/gone";
    QCOMPARE(test::ReadFile(trashed), std::string("precious\n"));

    // Alt+Backspace restores the file to w and leaves nothing behind in the trash.
    QTest::keyClick(list, Qt::Key_Backspace, Qt::AltModifier);
    QTRY_COMPARE(w->listedNames(), (std::vector<std::string>{"gone", "keep"}));
    QCOMPARE(test::ReadFile(dir() / "gone"), std::string("precious\n"));
    QVERIFY(!fs::exists(trashed));

    select(*w, rowOf(*w, "gone"));
    // Shift+Delete removes the file without putting it in the trash.
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    QTRY_COMPARE(w->listedNames(), std::vector<std::string>{"keep"});
    QVERIFY(!fs::exists(dir() / "gone"));
    QVERIFY(!fs::exists(trashed));
  }

  void execLevelsAskWhatTheyNeed() {
    write("notes.txt", "plain text\n");
    auto w = open();
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    Settings& settings = TheFrame().settings;
    // The settings ask for options only, yet Ctrl+Alt+F2 and Ctrl+Shift+X below still ask for
    // arguments alone, so here the key picks the level, not the setting.
    settings.runImmediately = settings.runWithArguments = false;
    settings.runWithOptions = true;
    const QString tool = QString::fromStdString(write("tool", "#!/bin/sh\n"));
    MakeExecutable(tool.toStdString());
    struct Case {
      QKeySequence key;
      int inputs, options;
    };
    // Each key makes exactly one request: inputs 1 means the arguments prompt, options 1 the
    // prompt for arguments with options.
    for (const Case& c : {Case{Qt::CTRL | Qt::ALT | Qt::Key_F2, 1, 0},
                          Case{Qt::ALT | Qt::SHIFT | Qt::Key_F2, 0, 1},
                          Case{Qt::CTRL | Qt::SHIFT | Qt::Key_X, 1, 0},
                          Case{Qt::CTRL | Qt::Key_X, 0, 1}}) {
      inputAsked_ = inputsAsked_ = 0;
      w->filenameField()->setText(tool);
      QTest::keySequence(w, c.key);
      QTRY_COMPARE(inputAsked_ + inputsAsked_, 1);
      QCOMPARE(inputAsked_, c.inputs);
      QCOMPARE(inputsAsked_, c.options);
    }
    // A text file is no program: asked to view it, No does nothing.
    settings.confirmView = true;
    boxes_->answers = {QMessageBox::No};
    w->filenameField()->setText(QStringLiteral("notes.txt"));
    // Alt+F2 on a text file, with confirmView on, asks whether to view it; the No answer leaves no
    // viewer open.
    QTest::keySequence(w, QKeySequence(Qt::ALT | Qt::Key_F2));
    QTRY_VERIFY(boxes_->texts.contains(
        QStringLiteral("This file doesn't appear to be executable. View it?")));
    test::SettleEvents();
    QCOMPARE(Shown<ViewerWindow>().size(), 0);
  }

  // In a field the desktop's editing keys edit its text; the file commands
  // that share those keys act from the lists, whose own keys mark, delete,
  // undo the delete and go up.
  void editingKeysEditFieldsAndListKeysActOnFiles() {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) write(name);
    fs::create_directories(dir() / "sub");
    auto w = open();
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Without Classic Keys, F2 belongs to Rename, and Rescan's menu text shows no F2.
    QVERIFY(w->menuItem(M::kRename)->text().endsWith(QStringLiteral("\tF2")));
    QVERIFY(!w->menuItem(M::kRescan)->text().contains(QStringLiteral("F2")));

    QLineEdit* field = w->filenameField();
    type(field, QStringLiteral("hello"));
    // Kept so the check after Ctrl+A shows that the key selected the field's text and changed no
    // setting.
    const bool archivesOnly = TheFrame().settings.archivesOnly;
    QApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_Home);
    QCOMPARE(field->cursorPosition(), 0);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("lo"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("hello"));
    QCOMPARE(TheFrame().settings.archivesOnly, archivesOnly);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("hellohello"));
    // Ctrl+Z undoes only the second paste.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("hello"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("hell"));
    // Backspace in a field edits its text and does not take the window up a directory.
    QCOMPARE(current(*w), QString::fromStdString(dir().string()));
    field->clear();

    // Space and Insert mark the file under the cursor and step on; Delete
    // deletes the marked files.
    QListView* list = w->fileList();
    list->setFocus();
    list->selectionModel()->setCurrentIndex(list->model()->index(rowOf(*w, "a.txt"), 0),
                                            QItemSelectionModel::NoUpdate);
    // Space marks a.txt and moves the cursor on to b.txt, which Insert then marks.
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Insert);
    QCOMPARE(w->record().selection, (std::vector<int>{rowOf(*w, "a.txt"), rowOf(*w, "b.txt")}));
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(refilled(*w));
    QVERIFY(!fs::exists(dir() / "a.txt"));
    QVERIFY(!fs::exists(dir() / "b.txt"));
    QVERIFY(fs::exists(dir() / "c.txt"));
    // Ctrl+Z in a list brings the last delete back from the trash.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(refilled(*w));
    QVERIFY(fs::exists(dir() / "a.txt"));
    QVERIFY(fs::exists(dir() / "b.txt"));

    // Backspace in a list goes up a directory.
    const auto sub = w->directoryList()->findItems(QStringLiteral("sub"), Qt::MatchExactly);
    emit w->directoryList()->itemDoubleClicked(sub.first());
    QVERIFY(refilled(*w));
    w->directoryList()->setFocus();
    // Backspace in the directory list takes the window from sub back to w.
    QTest::keyClick(w->directoryList(), Qt::Key_Backspace);
    QVERIFY(refilled(*w));
    QCOMPARE(current(*w), QString::fromStdString(dir().string()));
  }

  // The Dirs menu's Copy of the highlighted directory into the target: the
  // copy holds the same link, FIFO and 0600 file, as `diff -r` and `stat`
  // see them.
  void directoryCopyKeepsLinksFifosAndModes() {
    write("tree/secret", "only mine\n");
    write("tree/sub/file", "below\n");
    // The tree holds a 0600 file, a regular subdirectory, a relative symlink to a file in it, and
    // a FIFO made with mode 0640.
    fs::permissions(dir() / "tree/secret", fs::perms(0600));
    fs::create_symlink("sub/file", dir() / "tree/link");
    QCOMPARE(mkfifo((dir() / "tree/fifo").c_str(), 0640), 0);
    fs::create_directories(root() / "copies");
    // Copy puts the highlighted directory inside targetPath, so the copy lands at copies/tree.
    TheFrame().settings.targetPath = (root() / "copies").string();
    auto w = open();
    QVERIFY(w);
    const auto items = w->directoryList()->findItems(QStringLiteral("tree"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    w->directoryList()->setCurrentItem(items.first());
    w->runCommand(M::kDirCopy);

    QProcess diff;
    // --no-dereference compares the link itself rather than the file it points to.
    diff.start(QStringLiteral("diff"), {QStringLiteral("-r"), QStringLiteral("--no-dereference"),
                                        QString::fromStdString((dir() / "tree").string()),
                                        QString::fromStdString((root() / "copies/tree").string())});
    QVERIFY(diff.waitForFinished());
    // diff tells only that both are FIFOs, which it does not compare.
    QCOMPARE(QString::fromUtf8(diff.readAllStandardOutput()),
             QStringLiteral("File %1/fifo is a fifo while file %2/fifo is a fifo\n")
                 .arg(QString::fromStdString((dir() / "tree").string()),
                      QString::fromStdString((root() / "copies/tree").string())));
    // lstat reads each entry without following the link, so the mode and the modification time to
    // the nanosecond must match for the link itself too.
    for (const char* entry : {"secret", "link", "fifo", "sub", "sub/file"}) {
      struct stat ours, theirs;
      QCOMPARE(lstat((dir() / "tree" / entry).c_str(), &theirs), 0);
      QCOMPARE(lstat((root() / "copies/tree" / entry).c_str(), &ours), 0);
      QCOMPARE(ours.st_mode, theirs.st_mode);
      QCOMPARE(ours.st_mtim.tv_sec, theirs.st_mtim.tv_sec);
      QCOMPARE(ours.st_mtim.tv_nsec, theirs.st_mtim.tv_nsec);
    }
    QCOMPARE(fs::read_symlink(root() / "copies/tree/link"), fs::path("sub/file"));
    // The target path is shared with later slots, so it is cleared.
    TheFrame().settings.targetPath.clear();
  }

  // The right button marks the file under the pointer when it is not marked
  // already, and the menu opens at the pointer.
  void rightClickActsOnTheItemUnderThePointer() {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) write(name);
    auto w = open();
    QVERIFY(w);
    select(*w, rowOf(*w, "a.txt"));
    QListView* list = w->fileList();
    const QModelIndex c = list->model()->index(rowOf(*w, "c.txt"), 0);
    const QPoint at = list->visualRect(c).center();
    // A right press on c.txt, which is not marked, replaces the mark on a.txt with c.txt alone.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(w->record().selection, std::vector<int>{c.row()});
    QMenu* menu = w->popupMenu(M::kFilePopup);
    QTRY_VERIFY(menu->isVisible());
    // The menu must cover a point just below and to the right of the pointer's global position.
    QVERIFY(menu->geometry().contains(list->viewport()->mapToGlobal(at) + QPoint(1, 1)));
    menu->close();
    // On a marked file the marks stay.
    select(*w, rowOf(*w, "a.txt"));
    // Toggling a.txt marked it beside c.txt, so this press lands on a file that is already marked.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(w->record().selection.size(), std::size_t{2});
    QTRY_VERIFY(menu->isVisible());
    menu->close();
  }

  void handedOverPathsOpenOrSaySo() {
    fs::create_directories(dir() / "there");
    write("a.txt");
    QCOMPARE(std::system(("cd " + dir().string() + " && zip -q h.zip a.txt").c_str()), 0);
    auto w = open();
    QVERIFY(w);
    // openPath takes a name and the directory it is relative to. A directory is entered, an
    // archive opens a contents window, and a missing name gives a message quoting its full path.
    w->openPath(QStringLiteral("there"), QString::fromStdString(dir().string()));
    QVERIFY(refilled(*w));
    QCOMPARE(current(*w), QString::fromStdString((dir() / "there").string()));
    w->openPath(QStringLiteral("h.zip"), QString::fromStdString(dir().string()));
    QTRY_COMPARE_WITH_TIMEOUT(Shown<ContentsWindow>().size(), 1, kWaitMs);
    QCOMPARE(Shown<ContentsWindow>().first()->record().archivePath, (dir() / "h.zip").string());
    w->openPath(QStringLiteral("no such.zip"), QString::fromStdString(dir().string()));
    QCOMPARE(boxes_->texts.last(),
             QString::fromStdString("\"" + (dir() / "no such.zip").string() + "\" doesn't exist."));
  }

  void aCloneKeepsItsOwnDirectory() {
    fs::create_directories(dir() / "elsewhere");
    auto w = open();
    QVERIFY(w);
    // A clone takes the size saved for the main window, not its place.
    Profile& profile = TheFrame().profile;
    QVERIFY(OpenProfile(profile));
    FramePosition saved;
    saved.x = 20;
    saved.y = 30;
    saved.width = 610;
    saved.height = 470;
    // A saved place at 20,30, sized 610 by 470, for the main window.
    QVERIFY(WriteFramePosition(profile, kMainPosKey, saved));
    w->runCommand(M::kClone);
    MasterWindow* clone = nullptr;
    QTRY_VERIFY((clone = [&] {
      for (MasterWindow* m : Shown<MasterWindow>())
        if (m != w) return m;
      return static_cast<MasterWindow*>(nullptr);
    }()) != nullptr);
    QVERIFY(clone->windowTitle().startsWith(QStringLiteral("QX: Select (Clone ")));
    QCOMPARE(clone->size(), QSize(610, 470));
    // The clone takes the saved size but not the place 20,30: WA_Moved is unset.
    QVERIFY(!clone->testAttribute(Qt::WA_Moved));  // placed by the window manager
    CloseProfile(profile);
    QVERIFY(refilled(*clone));
    clone->openPath(QStringLiteral("elsewhere"), QString::fromStdString(dir().string()));
    QVERIFY(refilled(*clone));
    // Moving the clone leaves the main window's directory as it was.
    QCOMPARE(current(*w), QString::fromStdString(dir().string()));

    // The active window's directory is the process's, and the extraction
    // directory follows it when Follow is on.
    TheFrame().settings.extractFollows = true;
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Activating a window sets the process's current directory to that window's directory and,
    // with extractFollows on, the extraction directory too.
    QCOMPARE(fs::current_path(), dir());
    QCOMPARE(TheExtractDirectory(), dir().string());
    clone->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(clone));
    QCOMPARE(fs::current_path(), dir() / "elsewhere");
    QCOMPARE(TheExtractDirectory(), (dir() / "elsewhere").string());
    QPointer<MasterWindow> gone(clone);
    clone->close();
    // The clone is deleted once it closes, and the main window stays open.
    QTRY_VERIFY(!gone);
    QVERIFY(w->isVisible());
  }
};

}  // namespace qx

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared,
// with init and cleanup around each one.
QTEST_MAIN(qx::MasterWindowTest)
#include "master_window_uitest.moc"
