// The contents window driven as a user would, on real archives made by the
// real archivers with the shipped ARCHIVER.BB2, in a sandbox.
#include <QAbstractButton>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "archiver/shipped_archivers.h"
#include "contents/contents_window.h"
#include "contents/window_directory.h"
#include "filemgr/copy_move_dialog.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/work_directory.h"
#include "master/master_window.h"
#include "platform/qt_desktop.h"
#include "platform/shell_command.h"
#include "support/contents_windows.h"
#include "support/message_box_answers.h"
#include "support/qt_dialog_driver.h"
#include "support/recording_desktop.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Timeout in milliseconds for waits that depend on an archiver process finishing, such as listing,
// extracting or putting a member back; the plain QTRY_ macros use Qt Test's shorter default
// instead.
constexpr int kWaitMs = 20000;

// Answers message boxes from a queue (Yes, Ok or Enter when it runs dry) and
// keeps their texts.
struct Boxes : test::MessageBoxAnswers {
  // Yes and Ok are the fallbacks, so a case that queues no answer agrees to every question; cases
  // that need No or Cancel fill `answers` before running the command that asks.
  Boxes() : MessageBoxAnswers(QMessageBox::Yes, QMessageBox::Ok) {}
};

// Every file named `name` anywhere below `root`.
std::vector<fs::path> FindNamed(const fs::path& root, const std::string& name) {
  std::vector<fs::path> found;
  std::error_code ec;
  // The error_code overloads keep the walk from throwing: a missing root or an unreadable
  // directory ends it and returns what was found so far, possibly nothing.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename() == name) found.push_back(it->path());
  return found;
}

// `text` as one word of the shell text the tests run.
std::string Word(const std::string& text) { return ShellCommand().addWord(text).text(); }

// Shell text run in `dir`; its exit status.
int Run(const fs::path& dir, const std::string& command) {
  // The directory is quoted as one word, and the locale is fixed to C.UTF-8 so archivers read
  // names and print messages in one form; callers only compare the raw std::system status with 0.
  return std::system(("cd " + Word(dir.string()) + " && LC_ALL=C.UTF-8 " + command).c_str());
}

// Only visible viewer windows count, so a closed viewer drops out of the count even before it is
// deleted; cases wait for the count to rise to a given number.
QList<ViewerWindow*> Viewers() {
  QList<ViewerWindow*> viewers;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<ViewerWindow*>(w); v && v->isVisible()) viewers << v;
  return viewers;
}

}  // namespace

// Each private slot is a Qt Test case; init builds a fresh sandbox with the shipped archivers and
// a terminal script before every case, and cleanup closes every window before dropping the answers
// and the sandbox.
class ContentsWindowTest : public QObject {
  Q_OBJECT

 private:
  // Recreated by init for every case; its `dir` holds the archives and window directories, and its
  // `env` carries TERMINAL and QX_MARK for the child processes.
  std::unique_ptr<test::Sandbox> box_;
  // Records what windows ask of the desktop; `tones` holds the beeps, e.g. 25 when Copy Target Dir
  // has no target.
  test::RecordingDesktop desktop_;
  // Built from desktop_, so it must stay declared after it; init sets its launch callbacks for
  // Exec arguments and viewer launches.
  test::TestContentsDoors doors_{desktop_};
  // root()/deep/down/out: two levels deep so a member named "../../evil" would land in
  // root()/deep, which the escaping case checks stays empty.
  fs::path out_;
  // Paths of launches made with edit set, in order; cleared by init.
  std::vector<std::string> editedPaths_;
  std::unique_ptr<Boxes> boxes_;  // no test may meet a box nobody answers

  fs::path root() const { return box_->dir.path(); }

  // An archive made by `make` (run in a tree holding `members`), "{A}" standing
  // for the archive's path and "{M}" for the members.
  std::string archive(const std::string& name, const std::vector<std::string>& members,
                      std::string make) {
    // The members go under root()/tree-<name>, so the archive itself lands beside that tree, not
    // inside it.
    const fs::path tree = root() / ("tree-" + name);
    std::string list;
    fs::create_directories(tree);
    for (const std::string& m : members) {
      // Each member holds "content of <name>\n", which cases later compare with extracted or
      // viewed copies; "a.txt" gives 11 + 5 + 1 = 17 bytes.
      box_->dir.write(fs::path(tree.filename() / m).string(), "content of " + m + "\n");
      // Every member is quoted on its own after a space, so for a.txt and b.txt "{M}" becomes "
      // a.txt b.txt".
      list += " " + Word(m);
    }
    const std::string path = (root() / name).string();
    // Only the first "{A}" is replaced; every command passed in has exactly one.
    make.replace(make.find("{A}"), 3, Word(path));
    // "{M}" is optional: commands that name their own members, such as "zip -q -r {A} -- sub
    // b.txt", leave it out.
    if (auto at = make.find("{M}"); at != std::string::npos) make.replace(at, 3, list);
    // A failed command only warns and the path is still returned, so the case's own checks have to
    // notice a missing or wrong archive.
    if (Run(tree, make) != 0) qWarning("could not make %s", name.c_str());
    return path;
  }
  std::string zip(const std::string& name, const std::vector<std::string>& members) {
    // "-q" silences zip and "--" ends its options, so a member named like an option is still taken
    // as a name.
    return archive(name, members, "zip -q {A} --{M}");
  }

  ContentsWindow* open(const std::string& path, std::size_t shown) {
    // `shown` is the number of entries the caller expects listed, passed on to the helper with the
    // path.
    return test::OpenContentsWindow(doors_.doors, path, shown);
  }

  // Walks the shown rows, mapping each through `shown` into `entries`; returns -1 when the member
  // is absent or hidden by the mask, so callers must know a member is shown before using the row
  // as an index.
  int rowOf(ContentsWindow* w, const std::string& member) {
    const ContentsRecord& r = w->record();
    for (std::size_t row = 0; row < r.shown.size(); ++row)
      if (r.entries[r.shown[row]].name == member) return static_cast<int>(row);
    return -1;
  }
  // A click on a member's line: it toggles, as in the list's multiple selection.
  void click(ContentsWindow* w, const std::string& member) {
    // Toggle rather than Select: a click on a marked member unmarks it, so two clicks on one
    // member cancel out.
    const QModelIndex index = w->memberList()->model()->index(rowOf(w, member), 0);
    w->memberList()->selectionModel()->select(index, QItemSelectionModel::Toggle);
  }
  // Opens `member` with Edit and writes "edited" into its copy, which it returns.
  fs::path editMember(ContentsWindow* w, const std::string& member, const std::string& file) {
    // The copy is expected in the window directory under `file`, the member's base name, e.g.
    // "readme" for "a/readme".
    const fs::path copy = fs::path(w->record().windowDir) / file;
    click(w, member);
    // Edit works on what is marked, so the caller must make sure nothing else is marked before
    // this click.
    w->runCommand(ContentsWindow::kEdit);
    // Written through the sandbox relative to root(), acting as the editor's save; the window is
    // not told and must notice the change itself.
    box_->dir.write(copy.lexically_relative(root()).string(), "edited\n");
    return copy;
  }
  std::string currentName(ContentsWindow* w) {
    const auto& r = w->record();
    // Empty when no entry is current, as after Unmark All.
    return r.current ? std::string(r.entries[*r.current].name) : std::string();
  }
  void leave(QWidget* field) {
    // A focus-out is sent straight to the field without moving focus, so fields that act on
    // leaving take up the text set before.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    // The shipped archiver definitions must be in the sandbox before LoadArchivers reads them
    // below.
    test::UseShippedArchivers(*box_);
    test::PrepareContentsWork(root());
    // A nonzero result fails every case at its start, before any archive is made.
    QVERIFY(LoadArchivers(TheArchivers().arcTypes, desktop_) == 0);
    out_ = root() / "deep/down/out";
    fs::create_directories(out_);
    // Set before any window opens; setExtractDirChoosesAPath expects Select Path to start here and
    // keysFocusDoorsAndTheSavedSize expects it unchanged.
    TheExtractDirectory() = out_.string();
    // Sessions run their command directly instead of in a terminal window.
    const fs::path terminal =
        box_->dir.write("terminal", "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n");
    fs::permissions(terminal, fs::perms(0755));
    box_->env.set("TERMINAL", terminal.string());
    // Every prompt for Exec arguments gets "one two" and is accepted; the Exec case finds these in
    // the script's output and in execArguments.
    doors_.launch.inputs = [](std::string& text, LaunchFlags&) {
      text = "one two";
      return true;
    };
    editedPaths_.clear();
    // Only launches with edit set are recorded; a case may replace this callback with its own
    // recorder.
    doors_.launch.onViewer = [this](const std::string& path, bool edit) {
      if (edit) editedPaths_.push_back(path);
    };
    desktop_.tones.clear();
    // A new answer queue, so answers and texts left by the previous case are gone.
    boxes_ = std::make_unique<Boxes>();
  }

  void cleanup() {
    // Windows close while the answer queue still exists, since closing a window with an
    // unrefreshed edit asks a question; only then go the answers and the sandbox.
    test::CloseAllWindows();
    boxes_.reset();
    box_.reset();
  }

  // First, so that the process-wide numbering starts here.
  void twoWindowsHaveTheirOwnDirectories() {
    const std::string a = zip("a.zip", {"x.txt", "y.txt"});
    ContentsWindow* first = open(a, 2);
    ContentsWindow* second = open(a, 2);
    QVERIFY(first && second);
    // Window directories are numbered Z$.1, Z$.2 and so on inside the work directory, with one
    // count for the whole process.
    const std::string work = TheWorkDirectory().name;
    QCOMPARE(first->record().windowDir, work + "/Z$.1");
    QCOMPARE(second->record().windowDir, work + "/Z$.2");
    QVERIFY(fs::is_directory(work + "/Z$.1") && fs::is_directory(work + "/Z$.2"));
    QCOMPARE(first->windowTitle(), QStringLiteral("QX: \"a.zip\""));
    first->close();
    // The closed window's directory may go a little later, hence QTRY; the other window's
    // directory must stay.
    QTRY_VERIFY(!fs::exists(work + "/Z$.1"));
    QVERIFY(fs::is_directory(work + "/Z$.2"));
  }

  void aSingleMemberIsViewedAtOnceInViewerMode() {
    // In viewer mode an archive listing a single member opens it in a viewer at once; one with two
    // members does not.
    TheFrame().settings.viewerMode = true;
    ContentsWindow* two = open(zip("two.zip", {"a.txt", "b.txt"}), 2);
    QVERIFY(two);
    QCOMPARE(Viewers().size(), 0);
    ContentsWindow* one = open(zip("one.zip", {"only.txt"}), 1);
    QVERIFY(one);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    // Settling lets any late viewer for two.zip show up before the count is checked a second time.
    test::SettleEvents();
    QCOMPARE(Viewers().size(), 1);  // none came for the two members
    QCOMPARE(Viewers()[0]->record().name, one->record().windowDir + "/only.txt");
  }

  void aMaskThatShowsNothingOffersTheReset() {
    Boxes& boxes = *boxes_;
    ContentsWindow* w = open(zip("m.zip", {"a.txt", "b.c"}), 2);
    QVERIFY(w);
    // Only the case differs: nothing is filled again.
    w->maskField()->setText(QStringLiteral("*.ZIP"));
    // setText does not emit textEdited, so the signal is emitted by hand as typing would.
    emit w->maskField()->textEdited(w->maskField()->text());
    leave(w->maskField());
    // "*.ZIP" leaves no member shown, so leaving the field asks; the Yes fallback resets the mask
    // to "*" and both members show again.
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts[0], QStringLiteral("No matching files.  Reset filemask to \"*\"?"));
    QTRY_COMPARE(w->record().shownCount(), std::size_t{2});
    QCOMPARE(w->maskField()->text(), QStringLiteral("*"));
    QCOMPARE(w->countLabel()->text(), QStringLiteral("2"));
  }

  void theMemberJustAddedBecomesCurrent() {
    ContentsWindow* w = open(zip("s.zip", {"a.txt", "b.txt", "c.txt"}), 3);
    QVERIFY(w);
    click(w, "c.txt");
    QCOMPARE(currentName(w), std::string("c.txt"));
    click(w, "a.txt");  // above the old one, and still the new current
    QCOMPARE(currentName(w), std::string("a.txt"));
    QCOMPARE(w->markedLabel()->text(), QStringLiteral("2"));
    // The find field follows the current member's name.
    QCOMPARE(w->findField()->text(), QStringLiteral("a.txt"));
    click(w, "a.txt");  // taken away again: the last selected one
    QCOMPARE(currentName(w), std::string("c.txt"));
    // Typing in the find field scrolls but leaves the selection alone.
    w->findField()->setText(QStringLiteral("  B"));
    emit w->findField()->textEdited(w->findField()->text());
    // Only c.txt is still marked from the clicks above; typing in the find field must not add or
    // move a mark.
    QCOMPARE(w->record().markedCount(), std::size_t{1});
  }

  void enterViewsAndKeepsTwoMarksButNotOne() {
    ContentsWindow* w = open(zip("n.zip", {"a.txt", "b.txt"}), 2);
    QVERIFY(w);
    click(w, "a.txt");
    click(w, "b.txt");
    // With two marks, Return views the current member, b.txt, the last one clicked, and keeps both
    // marks.
    QTest::keyClick(w->memberList(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    QCOMPARE(Viewers()[0]->record().name, w->record().windowDir + "/b.txt");
    QCOMPARE(w->record().markedCount(), std::size_t{2});
    w->runCommand(ContentsWindow::kUnmarkAll);
    click(w, "a.txt");
    // With a single mark, Return views it and then unmarks it, so the count falls to 0.
    QTest::keyClick(w->memberList(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 2, kWaitMs);
    QTRY_COMPARE(w->record().markedCount(), std::size_t{0});
    // The Unmark All that follows View+ leaves the copy to the viewer.
    QVERIFY(fs::exists(fs::path(w->record().windowDir) / "a.txt"));
  }

  void filteringKeepsTheEditAndItsCopy() {
    ContentsWindow* w = open(zip("f.zip", {"a.txt", "b.txt"}), 2);
    QVERIFY(w);
    // Editing a.txt and then masking with "b*" hides the edited member.
    const fs::path copy = editMember(w, "a.txt", "a.txt");
    w->maskField()->setText(QStringLiteral("b*"));
    emit w->maskField()->textEdited(w->maskField()->text());
    leave(w->maskField());
    // The mask hides a.txt, yet the record still names it as edited and its copy keeps the
    // editor's text.
    QTRY_COMPARE_WITH_TIMEOUT(w->record().shownCount(), std::size_t{1}, kWaitMs);
    QCOMPARE(w->record().editedMember, std::string("a.txt"));
    QVERIFY(w->record().edited);
    QCOMPARE(ReadFile(copy), std::string("edited\n"));
  }

  // The first Refresh changes the archive, so the second Edit finds it
  // stale and lists it again meanwhile: the second edit survives that
  // listing, Refresh puts it back, and the list shows the new sizes.
  void twoMembersEditedInTurnAreBothPutBack() {
    const std::string path = zip("turn.zip", {"a.txt", "b.txt"});
    ContentsWindow* w = open(path, 2);
    QVERIFY(w);
    // Kept to show at the end that the list was rebuilt with b.txt's new size.
    const std::string lineBefore(w->record().entries[std::size_t(rowOf(w, "b.txt"))].line);
    editMember(w, "a.txt", "a.txt");
    w->runCommand(ContentsWindow::kRefresh);
    // The archive itself is read with unzip until a.txt holds the edited text.
    QTRY_COMPARE_WITH_TIMEOUT(Run(root(), "unzip -p turn.zip a.txt | grep -qx edited"), 0,
                              kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!w->record().listing && w->record().shownCount() == 2, kWaitMs);
    // Another writer touches the archive: the next Edit lists it again.
    QCOMPARE(Run(root(), "touch -d '2001-01-01' turn.zip"), 0);
    w->runCommand(ContentsWindow::kUnmarkAll);
    click(w, "b.txt");
    w->runCommand(ContentsWindow::kEdit);
    const fs::path copy = fs::path(w->record().windowDir) / "b.txt";
    // The window has taken the archive's new stamp, which shows it listed the archive again during
    // the Edit.
    QTRY_VERIFY_WITH_TIMEOUT(w->record().archiveStamp == ReadFileStamp(path), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!w->record().listing && w->record().shownCount() == 2, kWaitMs);
    // The new listing must not remove b.txt's fresh copy.
    QVERIFY(fs::exists(copy));
    // The editor saves after the listing.
    box_->dir.write(copy.lexically_relative(root()).string(), "edited\n");
    w->runCommand(ContentsWindow::kRefresh);
    QTRY_COMPARE_WITH_TIMEOUT(Run(root(), "unzip -p turn.zip b.txt | grep -qx edited"), 0,
                              kWaitMs);
    // a.txt's earlier edit is still in the archive after b.txt went back.
    QCOMPARE(Run(root(), "unzip -p turn.zip a.txt | grep -qx edited"), 0);
    // No question was asked at any step.
    QVERIFY(boxes_->texts.isEmpty());
    // b.txt's line must differ from lineBefore, since "edited\n" (7 bytes) replaced its 17 bytes.
    QTRY_VERIFY_WITH_TIMEOUT(!w->record().listing && rowOf(w, "b.txt") >= 0 &&
                                 std::string(w->record().entries[w->record().shown[std::size_t(
                                     rowOf(w, "b.txt"))]].line) != lineBefore,
                             kWaitMs);
  }

  // Closing with changes the archive lacks asks first: Yes puts them back,
  // No leaves the archive as it was, Cancel keeps the window and the copy.
  void closingWithAnUnrefreshedEditAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("inArchive");
    QTest::addColumn<bool>("closed");
    // Each row gives the answer to the close question, what a.txt must hold in the archive
    // afterwards, and whether the window is gone.
    QTest::newRow("yes") << int(QMessageBox::Yes) << "edited" << true;
    QTest::newRow("no") << int(QMessageBox::No) << "content of a.txt" << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "content of a.txt" << false;
  }
  void closingWithAnUnrefreshedEditAsks() {
    QFETCH(int, answer);
    QFETCH(QString, inArchive);
    QFETCH(bool, closed);
    ContentsWindow* w = open(zip("close.zip", {"a.txt", "b.txt"}), 2);
    QVERIFY(w);
    const fs::path copy = editMember(w, "a.txt", "a.txt");
    // Only the close question is queued; it must be the one and only box.
    boxes_->answers = {QMessageBox::StandardButton(answer)};
    // The QPointer turns null if the window is deleted on close, so the check below holds whether
    // it is hidden or gone.
    QPointer<ContentsWindow> window(w);
    w->close();
    QCOMPARE(boxes_->texts,
             QStringList({QStringLiteral("The edited copy of \"a.txt\" has changes the archive "
                                         "does not have.  Put it back into the archive?")}));
    // The expected text is quoted as one word because "content of a.txt" holds spaces; grep -x
    // needs the whole line to match.
    QCOMPARE(Run(root(), "unzip -p close.zip a.txt | grep -qx " + Word(inArchive.toStdString())),
             0);
    QCOMPARE(!window || !window->isVisible(), closed);
    if (!closed) QCOMPARE(ReadFile(copy), std::string("edited\n"));
    // For the Cancel row the window is still open with its edit; No is queued so the close in
    // cleanup lets the copy go without putting it back.
    boxes_->answers = {QMessageBox::No};
  }

  void viewExtractsOnceUntilAnotherMemberIsChosen() {
    ContentsWindow* w = open(zip("v.zip", {"a.txt", "b.txt"}), 2);
    QVERIFY(w);
    const fs::path copy = fs::path(w->record().windowDir) / "a.txt";
    click(w, "a.txt");
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    // The first View extracted a.txt into the window directory.
    QCOMPARE(ReadFile(copy), std::string("content of a.txt\n"));
    fs::resize_file(copy, 0);  // marks the copy: a second extraction would refill it
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE(Viewers().size(), 2);
    // The second View reused the existing copy: it is still empty.
    QCOMPARE(ReadFile(copy), std::string());
    click(w, "b.txt");  // a.txt is left: its copy goes
    QVERIFY(!fs::exists(copy));
    // Unmarking b.txt and marking a.txt again makes a.txt chosen anew, so the next View extracts
    // it again.
    click(w, "b.txt");
    click(w, "a.txt");
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE(Viewers().size(), 3);
    QCOMPARE(ReadFile(copy), std::string("content of a.txt\n"));
  }

  void extractAsksAboutFilesAlreadyThere() {
    Boxes& boxes = *boxes_;
    ContentsWindow* w = open(zip("e.zip", {"a.txt", "b.txt", "c.txt"}), 3);
    QVERIFY(w);
    w->runCommand(ContentsWindow::kMarkAll);
    // One of the three marked members is already in out_.
    box_->dir.write("deep/down/out/a.txt", "mine");
    // No stops the extraction; the text counts 1 file in the singular.
    boxes.answers = {QMessageBox::No};
    w->runCommand(ContentsWindow::kExtract);
    QCOMPARE(boxes.texts.value(0),
             QStringLiteral("1 file already exists in the extraction directory.  Do you still "
                            "want to extract?"));
    box_->dir.write("deep/down/out/b.txt", "mine");
    // With two files present the wording turns plural; Yes extracts all three, replacing a.txt's
    // "mine".
    boxes.answers = {QMessageBox::Yes};
    w->runCommand(ContentsWindow::kExtract);
    QCOMPARE(boxes.texts.value(1),
             QStringLiteral("2 files already exist in the extraction directory.  Do you still "
                            "want to extract?"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(out_ / "c.txt"), std::string("content of c.txt\n"),
                              kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(out_ / "a.txt"), std::string("content of a.txt\n"),
                              kWaitMs);
  }

  // A folder member names no file of its own when folders are not kept: the
  // extraction directory itself is not a file already there.
  void extractWithoutFoldersCountsNoFolderMember() {
    Boxes& boxes = *boxes_;
    ContentsWindow* w =
        open(archive("f.zip", {"sub/a.txt", "b.txt"}, "zip -q -r {A} -- sub b.txt"), 3);
    QVERIFY(w);
    w->runCommand(ContentsWindow::kMarkAll);
    // Nothing is in out_ yet and the folder entry must not count as present, so no question is
    // asked.
    w->runCommand(ContentsWindow::kExtract);
    QCOMPARE(boxes.texts, QStringList());
    // Without folders, sub/a.txt lands flat as out_/a.txt.
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(out_ / "a.txt"), std::string("content of sub/a.txt\n"),
                              kWaitMs);
  }

  // In a terminal that closes as the archiver ends, a failed extraction would
  // pass unseen: the terminal says so and waits for Enter.
  void aFailedExtractionInATerminalIsSaidThere() {
    // Sessions run in a terminal, here the recording script below.
    TheFrame().settings.useForeground = true;
    const fs::path said = root() / "terminal.out";
    // This terminal execs the command with all output in terminal.out and input from /dev/null, so
    // a wait for Enter ends at once and what the terminal said can be read.
    const fs::path terminal = box_->dir.write(
        "recording-terminal", "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\" >" +
                                  Word(said.string()) + " 2>&1 </dev/null\n");
    fs::permissions(terminal, fs::perms(0755));
    box_->env.set("TERMINAL", terminal.string());
    // A stored member whose bytes no longer match its checksum.
    const std::string path = archive("bad.zip", {"x.txt"}, "zip -q -0 {A} x.txt");
    // "-0" stores x.txt uncompressed, so its text lies in the archive as is and sed can change
    // bytes covered by the checksum.
    QCOMPARE(Run(root(), "sed -i 's/content of x.txt/CONTENT of x.txt/' bad.zip"), 0);
    ContentsWindow* w = open(path, 1);
    QVERIFY(w);
    w->runCommand(ContentsWindow::kMarkAll);
    w->runCommand(ContentsWindow::kExtract);
    // The terminal's output is printed if the message never comes.
    QTRY_VERIFY2_WITH_TIMEOUT(
        ReadFile(said).find("The archiver ended with exit code ") != std::string::npos,
        ReadFile(said).c_str(), kWaitMs);
  }

  void deleteAsksAndListsAgain() {
    Boxes& boxes = *boxes_;
    const std::string path = zip("d.zip", {"a.txt", "b.txt", "c.txt", "d.txt"});
    ContentsWindow* w = open(path, 4);
    QVERIFY(w);
    click(w, "b.txt");
    w->runCommand(ContentsWindow::kDelete);
    QCOMPARE(boxes.texts.value(0), QStringLiteral("Are you sure you want to delete the "
                                                  "highlighted file from the archive?"));
    // The Yes fallback confirms; the archive is listed again with three members.
    QTRY_COMPARE_WITH_TIMEOUT(w->record().shownCount(), std::size_t{3}, kWaitMs);
    click(w, "a.txt");
    click(w, "d.txt");
    w->runCommand(ContentsWindow::kDelete);
    QCOMPARE(boxes.texts.value(1), QStringLiteral("Are you sure you want to delete the "
                                                  "highlighted files from the archive?"));
    QTRY_COMPARE_WITH_TIMEOUT(w->record().shownCount(), std::size_t{1}, kWaitMs);
    // With the other members gone, the first entry is c.txt.
    QCOMPARE(std::string(w->record().entries[0].name), std::string("c.txt"));
  }

  void execRunsAShellMemberInTheWindowDirectory_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("withDirs");
    // Each row: the member to run and whether folders are kept on extraction.
    QTest::newRow("plain") << "run.sh" << false;
    QTest::newRow("in a folder, folders kept") << "bin/run.sh" << true;
  }
  void execRunsAShellMemberInTheWindowDirectory() {
    QFETCH(QString, member);
    QFETCH(bool, withDirs);
    TheFrame().settings.extractWithDirectories = withDirs;
    const std::string name = member.toStdString();
    const fs::path mark = root() / "ran";
    box_->env.set("QX_MARK", mark.string());
    // The member is a script that writes the directory it runs in and its arguments to
    // QX_MARK.part, then renames it to QX_MARK, so the mark appears only once complete.
    const std::string path = archive(
        "x.zip", {name}, "printf 'pwd > \"$QX_MARK.part\"; echo \"$@\" >> \"$QX_MARK.part\"; "
                         "mv \"$QX_MARK.part\" \"$QX_MARK\"\\n' > " + name + " && zip -q {A} " + name);
    ContentsWindow* w = open(path, 1);
    QVERIFY(w);
    click(w, name);
    w->runCommand(ContentsWindow::kExec);
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(mark), kWaitMs);
    // Even with folders kept, the script runs in the window directory itself, not in bin/; "one
    // two" comes from the inputs callback set in init.
    QCOMPARE(ReadFile(mark), w->record().windowDir + "\none two\n");
    QCOMPARE(w->record().execArguments, std::string("one two"));
    QTRY_VERIFY(!w->record().busy);
  }

  void refreshPutsTheEditedMemberBackUnderItsWholeName() {
    Boxes& boxes = *boxes_;
    const std::string path = zip("r.zip", {"top.txt", "docs/readme.txt"});
    ContentsWindow* w = open(path, 2);
    QVERIFY(w);
    // Refresh before any edit only explains itself and changes nothing.
    w->runCommand(ContentsWindow::kRefresh);
    QCOMPARE(boxes.texts.value(0),
             QStringLiteral("You haven't editted a file from the archive.  Refresh lets you "
                            "refresh (replace) a file from the archive that you've just "
                            "editted.  Perhaps you meant Rescan instead?"));
    click(w, "docs/readme.txt");
    w->runCommand(ContentsWindow::kEdit);
    // The copy is named by the base name, readme.txt, in the window directory.
    const std::string copy = w->record().windowDir + "/readme.txt";
    QCOMPARE(editedPaths_, std::vector<std::string>{copy});
    box_->dir.write(fs::path(copy).lexically_relative(root()).string(), "edited\n");
    w->runCommand(ContentsWindow::kRefresh);
    QTRY_COMPARE_WITH_TIMEOUT(Run(root(), "unzip -p r.zip docs/readme.txt | grep -qx edited"), 0,
                              kWaitMs);
    // The sorted names, joined with spaces, must be exactly the two original members: the edit
    // replaced docs/readme.txt rather than adding a top-level readme.txt.
    QCOMPARE(Run(root(), "test \"$(unzip -Z1 r.zip | sort | tr '\\n' ' ')\" = "
                         "'docs/readme.txt top.txt '"),
             0);
    // No further box appeared after the first explanation.
    QCOMPARE(boxes.texts.size(), 1);
  }

  void anEditedCopyNeverPassesForAnotherMembersCopy() {
    ContentsWindow* w = open(zip("twins.zip", {"a/readme", "b/readme"}), 2);
    QVERIFY(w);
    // a/readme's copy is windowDir/readme, the very file a copy of b/readme would use.
    const fs::path copy = editMember(w, "a/readme", "readme");
    w->runCommand(ContentsWindow::kUnmarkAll);
    click(w, "b/readme");
    w->runCommand(ContentsWindow::kView);
    // Viewing b/readme would extract over the edited copy, so it is refused, the copy keeps its
    // text and no viewer opens.
    QCOMPARE(boxes_->texts.value(0),
             QStringLiteral("\"b/readme\" has the same file name as the edited \"a/readme\".  "
                            "Use Refresh to put that one back first, or Rescan to let its copy "
                            "go."));
    QCOMPARE(ReadFile(copy), std::string("edited\n"));
    QCOMPARE(Viewers().size(), 0);
    // Leaving the twin leaves the edited copy in place.
    w->runCommand(ContentsWindow::kUnmarkAll);
    QCOMPARE(ReadFile(copy), std::string("edited\n"));
    // Listed again, the window asks; No forgets the edit and its copy.
    boxes_->answers = {QMessageBox::No};
    // The rescan asks about the edit; the queued No forgets it and removes the copy.
    w->runCommand(ContentsWindow::kRescan);
    QTRY_VERIFY_WITH_TIMEOUT(!w->record().edited, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(w->record().shownCount(), std::size_t{2}, kWaitMs);
    QVERIFY(!fs::exists(copy));
    click(w, "b/readme");
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    // The freed file name now holds b/readme's own text.
    QCOMPARE(ReadFile(copy), std::string("content of b/readme\n"));
  }

  // Enter leaves a/readme's copy to its viewer; b/readme, of the same file
  // name, is extracted anew, not shown from that copy.
  void aTwinsCopyLeftForItsViewerIsNotTakenForThisMembers() {
    ContentsWindow* w = open(zip("twin-view.zip", {"a/readme", "b/readme"}), 2);
    QVERIFY(w);
    const fs::path copy = fs::path(w->record().windowDir) / "readme";
    click(w, "a/readme");
    // Return with one mark views a/readme and unmarks it, leaving its copy to the viewer.
    QTest::keyClick(w->memberList(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    QTRY_COMPARE(w->record().markedCount(), std::size_t{0});
    click(w, "b/readme");
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 2, kWaitMs);
    // b/readme was extracted anew over that file name, so the copy now holds its text.
    QCOMPARE(ReadFile(copy), std::string("content of b/readme\n"));
    // Edit takes that copy too, and Refresh puts it back into b/readme.
    w->runCommand(ContentsWindow::kEdit);
    QCOMPARE(currentName(w), std::string("b/readme"));
    QCOMPARE(ReadFile(copy), std::string("content of b/readme\n"));
  }

  // Exec extracts into the window directory, where the edited copy waits for
  // Refresh: the edited member runs from its copy, and a member that would
  // land on it is refused.
  void execLeavesTheEditedCopyAlone() {
    const fs::path mark = root() / "ran";
    box_->env.set("QX_MARK", mark.string());
    ContentsWindow* w = open(zip("exec-edit.zip", {"run.sh", "sub/run.sh"}), 2);
    QVERIFY(w);
    // Set after opening and before Exec: members go flat into the window directory, so run.sh and
    // sub/run.sh share one file name.
    TheFrame().settings.extractWithDirectories = false;
    const fs::path copy = editMember(w, "run.sh", "run.sh");
    const std::string edited = "echo edited > \"$QX_MARK\"\n";
    // The edited copy becomes a script that writes "edited" to QX_MARK.
    box_->dir.write(copy.lexically_relative(root()).string(), edited);
    w->runCommand(ContentsWindow::kExec);
    // Exec ran the copy as edited, not a fresh extraction of run.sh.
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(mark), std::string("edited\n"), kWaitMs);
    QTRY_VERIFY(!w->record().busy);
    // Exec left the edited copy as it was.
    QCOMPARE(ReadFile(copy), edited);
    // Unmarks run.sh and marks sub/run.sh, whose extraction would land on the edited copy.
    click(w, "run.sh");
    click(w, "sub/run.sh");
    w->runCommand(ContentsWindow::kExec);
    QCOMPARE(boxes_->texts,
             QStringList({QStringLiteral("\"sub/run.sh\" has the same file name as the edited "
                                         "\"run.sh\".  Use Refresh to put that one back first, "
                                         "or Rescan to let its copy go.")}));
    QCOMPARE(ReadFile(copy), edited);
  }

  // A link member that Exec brought beside the one it ran stays in the window
  // directory; a later Exec with folders must not extract through it to where
  // it points.
  void execWithFoldersNeverWritesThroughAnEarlierLink_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("zip") << "zip";
    QTest::newRow("tar") << "tar";
  }
  void execWithFoldersNeverWritesThroughAnEarlierLink() {
    QFETCH(QString, kind);
    const fs::path outside = root() / "outside";
    fs::create_directories(outside);
    const std::string name = "dir-link." + kind.toStdString();
    // "zip -y" stores the link as a link; "tar -r" appends to the archive, creating it on first
    // use, and stores links as links.
    const std::string add = kind == "zip" ? "zip -q -y " : "tar -rf ";
    // The archive first gets d as a link to outside plus y.sh, then d becomes a real folder and
    // d/x.sh is appended, so it lists d, y.sh and d/x.sh.
    const std::string path = archive(
        name, {},
        "ln -s " + Word(outside.string()) + " d && echo : > y.sh && " + add + "{A} d y.sh && " +
            "rm d && mkdir d && echo : > d/x.sh && " + add + Word((root() / name).string()) +
            " d/x.sh");
    TheFrame().settings.extractWithDirectories = true;
    ContentsWindow* w = open(path, 3);
    QVERIFY(w);
    // Exec of y.sh with d marked brings the link d into the window directory beside it.
    click(w, "d");
    click(w, "y.sh");
    w->runCommand(ContentsWindow::kExec);
    QTRY_VERIFY_WITH_TIMEOUT(!w->record().busy, kWaitMs);
    w->runCommand(ContentsWindow::kUnmarkAll);
    click(w, "d/x.sh");
    w->runCommand(ContentsWindow::kExec);
    QTRY_VERIFY_WITH_TIMEOUT(!w->record().busy, kWaitMs);
    // outside stays empty and x.sh is read from a real d under the window directory, so the second
    // Exec did not follow the link.
    QVERIFY(fs::is_empty(outside));
    QCOMPARE(ReadFile(fs::path(w->record().windowDir) / "d/x.sh"), std::string(":\n"));
  }

  // tar keeps a name as it is given: "./x" goes back as "./x", replacing
  // that member rather than adding an "x" or a second "./x" beside it.
  void refreshKeepsTheMembersOwnSpelling() {
    const std::string path = archive("dot.tar", {"x"}, "tar -cf {A} ./x");
    ContentsWindow* w = open(path, 1);
    QVERIFY(w);
    // The member is listed as "./x" while its copy is named "x".
    editMember(w, "./x", "x");
    w->runCommand(ContentsWindow::kRefresh);
    // tar lists exactly one name, "./x".
    QTRY_COMPARE_WITH_TIMEOUT(Run(root(), "test \"$(tar -tf dot.tar | tr '\\n' ' ')\" = './x '"),
                              0, kWaitMs);
    // "-O" prints every member of that name in order; the last line must be the edited text.
    QCOMPARE(Run(root(), "tar -xOf dot.tar ./x | tail -1 | grep -qx edited"), 0);
  }

  // Members named with 5 and 60 characters: a tar's sizes stand in one
  // column under a header row; a 7z folder shows with a "/" after its name.
  // The classic lines keep the archiver's fixed widths, without a header.
  void membersStandInColumnsUnderAHeader() {
    const std::string longName(60, 'n');
    // "-J" makes an xz-compressed tar, and "--" ends tar's options before the member list.
    const std::string tar = archive("cols.tar.xz", {"short", longName}, "tar -cJf {A} --{M}");
    ContentsWindow* w = open(tar, 2);
    QVERIFY(w);
    const QString header = w->memberList()->header();
    QVERIFY2(header.startsWith(QStringLiteral("Name")), qPrintable(header));
    const qsizetype dateAt = header.indexOf(QStringLiteral("Date"));
    const qsizetype sizeAt = header.indexOf(QStringLiteral("Size"));
    // Date starts at 62, past the 60-character name plus two.
    QCOMPARE(dateAt, 62);
    for (const std::string& member : {std::string("short"), longName}) {
      const QString row =
          w->memberList()->model()->index(rowOf(w, member), 0).data().toString();
      // From the Date column on, each row holds a date, a time and a size.
      QVERIFY2(row.mid(dateAt).contains(QRegularExpression(QStringLiteral(
                   "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d +\\d+ *$"))),
               qPrintable(row));
      // The sizes are the member texts: "content of short\n" is 11 + 5 + 1 = 17 bytes, the long
      // one 11 + 60 + 1 = 72.
      QVERIFY2(row.mid(sizeAt, 2) == QStringLiteral("17") ||
                   row.mid(sizeAt, 2) == QStringLiteral("72"),  // "content of <name>\n"
               qPrintable(row));
    }

    // The folder exists before archive() writes its member, so the 7z command can add it by name.
    fs::create_directories(root() / "tree-f.7z" / "folder");
    const std::string sevenZip = archive("f.7z", {"folder/inside.txt"}, "7z a -bd {A} folder");
    // Two entries are listed: the folder and the file inside it.
    ContentsWindow* seven = open(sevenZip, 2);
    QVERIFY(seven);
    const QString folder =
        seven->memberList()->model()->index(rowOf(seven, "folder/"), 0).data().toString();
    QVERIFY2(folder.startsWith(QStringLiteral("folder/ ")), qPrintable(folder));
    QVERIFY(seven->memberList()->header().endsWith(QStringLiteral("  Size")));

    // Classic lines affect the window opened while set, and the setting is cleared at once so the
    // rest of the case sees the default.
    TheFrame().settings.classicInfoLines = true;
    ContentsWindow* classic = open(tar, 2);
    TheFrame().settings.classicInfoLines = false;
    QVERIFY(classic);
    QCOMPARE(classic->memberList()->header(), QString());
    // The row starts with the name padded to the archiver's fixed width, with no header to align
    // with.
    QVERIFY(classic->memberList()->model()->index(rowOf(classic, "short"), 0).data()
                .toString().startsWith(QStringLiteral("short           2")));
  }

  // A compressed tar takes the edited member back, as a plain tar does: the
  // old copy goes, the edited one is appended.
  void refreshPutsAMemberBackIntoACompressedTar() {
    const std::string path = archive("r.tar.xz", {"x.txt", "y.txt"}, "tar -cJf {A} x.txt y.txt");
    ContentsWindow* w = open(path, 2);
    QVERIFY(w);
    editMember(w, "x.txt", "x.txt");
    w->runCommand(ContentsWindow::kRefresh);
    // The last x.txt in the archive must be the edited one.
    QTRY_COMPARE_WITH_TIMEOUT(Run(root(), "tar -xOJf r.tar.xz x.txt | tail -1 | grep -qx edited"),
                              0, kWaitMs);
    // The order y.txt then x.txt shows the old x.txt removed and the edited one appended at the
    // end.
    QCOMPARE(Run(root(), "test \"$(tar -tJf r.tar.xz | tr '\\n' ' ')\" = 'y.txt x.txt '"), 0);
  }

  // An archiver that refuses to take a member back (arj reads "[" in a name
  // as a wildcard): the user hears of it, also when sessions run in front,
  // and the edited copy stays for another try.
  void aRefreshTheArchiverRefusesIsSaid_data() {
    QTest::addColumn<bool>("foreground");
    // Each row says whether sessions run in front, in a terminal, or behind.
    QTest::newRow("in front") << true;
    QTest::newRow("behind") << false;
  }
  void aRefreshTheArchiverRefusesIsSaid() {
    QFETCH(bool, foreground);
    TheFrame().settings.useForeground = foreground;
    Boxes& boxes = *boxes_;
    // arj adds x[1].txt through the "*" wildcard, with its output thrown away.
    const std::string path = archive("r.arj", {"x[1].txt"}, "arj a -y {A} '*' >/dev/null");
    ContentsWindow* w = open(path, 1);
    QVERIFY(w);
    const fs::path copy = editMember(w, "x[1].txt", "x[1].txt");
    w->runCommand(ContentsWindow::kRefresh);
    // In both modes the refusal is told in a message box, not only in a terminal.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, kWaitMs);
    QVERIFY2(boxes.texts[0].startsWith(
                 QStringLiteral("\"x[1].txt\" was not put back into the archive: the archiver "
                                "ended with exit code ")),
             qPrintable(boxes.texts[0]));
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("left out: arj reads")),
             qPrintable(boxes.texts[0]));
    // The edited copy stays for another try.
    QCOMPARE(ReadFile(copy), std::string("edited\n"));
    boxes.answers = {QMessageBox::No};  // closing: let the copy go
  }

  // Asked first whether to put it back; No lets it go.
  void editingAnotherMemberLetsTheEarlierEditedCopyGo() {
    ContentsWindow* w = open(zip("edits.zip", {"a/readme", "b/readme", "c.txt"}), 3);
    QVERIFY(w);
    // a/readme is edited and its copy is windowDir/readme.
    const fs::path copy = editMember(w, "a/readme", "readme");
    w->runCommand(ContentsWindow::kUnmarkAll);
    click(w, "c.txt");
    // Editing c.txt asks about the earlier edit first; the queued No lets it go without putting it
    // back.
    boxes_->answers = {QMessageBox::No};
    w->runCommand(ContentsWindow::kEdit);
    QCOMPARE(boxes_->texts.size(), 1);
    // The archive still lacks the edit.
    QVERIFY(Run(root(), "unzip -p edits.zip a/readme | grep -qx edited") != 0);
    QCOMPARE(currentName(w), std::string("c.txt"));
    QVERIFY(!fs::exists(copy));
    w->runCommand(ContentsWindow::kUnmarkAll);
    click(w, "b/readme");
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    // The freed name now serves b/readme's extraction.
    QCOMPARE(ReadFile(copy), std::string("content of b/readme\n"));
  }

  // A link member would open, and on Save overwrite, the file it points at.
  void aLinkMemberIsNeitherViewedNorEdited() {
    // The file outside the archive that the link points at.
    box_->dir.write("secret.txt", "secret\n");
    // The archive holds only the link "pointer", stored as a link by "zip -y".
    const std::string path = archive("link.zip", {},
                                     "ln -s " + Word((root() / "secret.txt").string()) +
                                         " pointer && zip -q -y {A} pointer");
    ContentsWindow* w = open(path, 1);
    QVERIFY(w);
    click(w, "pointer");
    w->runCommand(ContentsWindow::kView);
    w->runCommand(ContentsWindow::kEdit);
    const QString refused = QStringLiteral(
        "\"pointer\" is a symbolic link in the archive; QX does not open links from an archive.");
    // View and Edit are each refused with the same message.
    QCOMPARE(boxes_->texts, QStringList({refused, refused}));
    QCOMPARE(Viewers().size(), 0);
    QVERIFY(editedPaths_.empty());
    QVERIFY(!w->record().edited);
    // symlink_status sees a link itself, so this also fails if the link was extracted but not
    // followed.
    QVERIFY(!fs::exists(fs::symlink_status(fs::path(w->record().windowDir) / "pointer")));
    // The file the link points at is unchanged.
    QCOMPARE(ReadFile(root() / "secret.txt"), std::string("secret\n"));
  }

  // Exec of a link member would run the file it points at.
  void aLinkMemberIsNotRun() {
    const fs::path mark = root() / "ran";
    box_->dir.write("outside.sh", "touch " + Word(mark.string()) + "\n");
    const std::string path = archive("run-link.zip", {},
                                     "ln -s " + Word((root() / "outside.sh").string()) +
                                         " run.sh && zip -q -y {A} run.sh");
    // Both folder settings are tried, each with its own window and a cleared message list.
    for (bool withDirs : {false, true}) {
      TheFrame().settings.extractWithDirectories = withDirs;
      ContentsWindow* w = open(path, 1);
      QVERIFY(w);
      click(w, "run.sh");
      boxes_->texts.clear();
      w->runCommand(ContentsWindow::kExec);
      QTRY_VERIFY(!w->record().busy);
      QCOMPARE(boxes_->texts,
               QStringList({QStringLiteral("\"run.sh\" is a symbolic link in the archive; QX "
                                           "does not open links from an archive.")}));
      // outside.sh never ran, so no mark was made.
      QVERIFY(!fs::exists(mark));
      w->close();
    }
  }

  void markAllMarksExactlyTheShownEntries() {
    ContentsWindow* w = open(zip("k.zip", {"a.txt", "b.c", "c.txt", "d.c"}), 4);
    QVERIFY(w);
    w->maskField()->setText(QStringLiteral("*.txt"));
    emit w->maskField()->textEdited(w->maskField()->text());
    leave(w->maskField());
    QTRY_COMPARE(w->record().shownCount(), std::size_t{2});
    w->runCommand(ContentsWindow::kMarkAll);
    // The marks are exactly the shown entries, leaving the hidden b.c and d.c unmarked.
    QCOMPARE(w->record().marked, w->record().shown);
    // The last shown entry, c.txt, becomes current.
    QCOMPARE(currentName(w), std::string("c.txt"));
    QCOMPARE(w->markedLabel()->text(), QStringLiteral("2"));
    QCOMPARE(w->memberList()->selectionModel()->selectedRows().size(), 2);
    w->runCommand(ContentsWindow::kUnmarkAll);
    QVERIFY(w->record().marked.empty());
    QVERIFY(!w->record().current);
    QCOMPARE(w->memberList()->selectionModel()->selectedRows().size(), 0);
  }

  void aNestedArchiveOpensInAWindowOwnedByTheFirst() {
    // inner.zip is made at root() first; the outer command copies it from the tree's parent into
    // its own tree.
    zip("inner.zip", {"x.txt"});
    const std::string outer = archive("outer.zip", {}, "cp ../inner.zip . && zip -q {A} inner.zip");
    ContentsWindow* w = open(outer, 1);
    QVERIFY(w);
    click(w, "inner.zip");
    w->runCommand(ContentsWindow::kView);
    ContentsWindow* nested = nullptr;
    // Viewing an archive member opens another contents window as a child of w.
    QTRY_VERIFY_WITH_TIMEOUT((nested = w->findChild<ContentsWindow*>()) != nullptr, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(nested->record().shownCount(), std::size_t{1}, kWaitMs);
    QCOMPARE(nested->parentWidget(), w);
    const std::string nestedDir = nested->record().windowDir;
    nested->close();
    // Closing the nested window removes its directory, while w and its directory stay.
    QTRY_VERIFY(!fs::exists(nestedDir));
    QVERIFY(w->isVisible());
    QVERIFY(fs::exists(w->record().windowDir));
  }

  void aPathHandedToTheMasterWindowOpensAsAnArchive() {
    const std::string path = zip("handed.zip", {"a.txt"});
    // The master window lives on the stack, so it and the windows it owns go when the case ends.
    MasterWindow master(MasterDoors{doors_.doors});
    // A relative name together with the directory it is relative to.
    master.openPath(QStringLiteral("handed.zip"), QString::fromStdString(root().string()));
    ContentsWindow* w = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((w = master.findChild<ContentsWindow*>()) != nullptr, kWaitMs);
    QCOMPARE(w->record().archivePath, path);
    // A missing file opens no second window and reports that it doesn't exist.
    master.openPath(QStringLiteral("no such.zip"), QString::fromStdString(root().string()));
    QCOMPARE(master.findChildren<ContentsWindow*>().size(), 1);
    QVERIFY(boxes_->texts.last().endsWith(QStringLiteral("no such.zip\" doesn't exist.")));
  }

  void aFileThatIsNoArchiveIsOfferedForViewing() {
    TheFrame().settings.confirmView = true;
    // Text is viewed at once; other bytes that no archiver lists are asked about.
    OpenRequest text;
    // A text file goes to a viewer without a question.
    text.path = box_->dir.write("notes.txt", "plain text\n").string();
    QVERIFY(qobject_cast<ViewerWindow*>(OpenArchive(doors_.doors, text, true)));
    QVERIFY(boxes_->texts.filter(QStringLiteral("may not be an archive")).isEmpty());
    // Deleting the viewer lets later counts start from zero.
    delete Viewers().value(0);
    const std::string path =
        box_->dir.write("notes.dat", std::string("\x01\x02\0\x03", 4)).string();
    boxes_->answers = {QMessageBox::No};
    OpenRequest request;
    request.path = path;
    // With No, OpenArchive returns null and no viewer opens.
    QVERIFY(!OpenArchive(doors_.doors, request, true));
    QVERIFY(boxes_->texts.contains(QString::fromStdString(path) +
                                   QStringLiteral(" may not be an archive.  View it?")));
    QCOMPARE(Viewers().size(), 0);
    boxes_->answers = {QMessageBox::Yes};
    QVERIFY(qobject_cast<ViewerWindow*>(OpenArchive(doors_.doors, request, true)));
  }

  void aChangedArchiveIsListedAgainAfterTheCommand() {
    const std::string path = zip("c.zip", {"a.txt", "b.txt"});
    ContentsWindow* w = open(path, 2);
    QVERIFY(w);
    box_->dir.write("tree-c.zip/c.txt", "new member\n");
    // c.txt is added to c.zip from outside while the window is open.
    QCOMPARE(Run(root() / "tree-c.zip", "zip -q ../c.zip c.txt"), 0);
    click(w, "a.txt");
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    // After View the window notices the change and lists the archive again with three entries.
    QTRY_COMPARE_WITH_TIMEOUT(w->record().shownCount(), std::size_t{3}, kWaitMs);
  }

  void keysFocusDoorsAndTheSavedSize() {
    ContentsWindow* w = open(zip("f.zip", {"a.txt", "b.txt"}), 2);
    QVERIFY(w);
    // "+" marks everything from the list, and is typed in a field.
    QTest::keyClick(w->memberList(), Qt::Key_Plus);
    QCOMPARE(w->record().markedCount(), std::size_t{2});
    // In the mask field "-" is typed text, not Unmark All: the marks stay and the mask reads "*-".
    QTest::keyClick(w->maskField(), Qt::Key_Minus);
    QCOMPARE(w->record().markedCount(), std::size_t{2});
    QCOMPARE(w->maskField()->text(), QStringLiteral("*-"));
    // Backspace takes the "-" away again, leaving "*".
    QTest::keyClick(w->maskField(), Qt::Key_Backspace);
    QTest::keyClick(w->memberList(), Qt::Key_Minus);
    QCOMPARE(w->record().markedCount(), std::size_t{0});
    // Tab goes list, extraction directory, mask, find, list; Shift+Tab back.
    const QWidget* order[] = {w->extractDirField(), w->maskField(), w->findField(),
                              w->memberList()};
    for (const QWidget* next : order) {
      w->runCommand(ContentsWindow::kNextControl);
      QCOMPARE(w->focusControl(), next);
    }
    w->runCommand(ContentsWindow::kPreviousControl);
    QCOMPARE(w->focusControl(), static_cast<QWidget*>(w->findField()));

    // Commands not yet available say so by name; Macro 3 is kMacro offset by 3.
    const std::pair<int, const char*> doors[] = {
        {ContentsWindow::kPrint, "Print"},
        {ContentsWindow::kProgSetup, "Prog Setup"},
        {ContentsWindow::kMacro + 3, "Macro 3"}};
    for (const auto& [command, name] : doors) {
      w->runCommand(command);
      QCOMPARE(boxes_->texts.last(),
               QStringLiteral("\"%1\" is not available in this version of QX yet.").arg(name));
    }
    // Copy Target Dir: a beep without a target, this window's field with one.
    w->runCommand(ContentsWindow::kCopyTargetDir);
    // Without a target the command only beeps.
    QCOMPARE(desktop_.tones, std::vector<int>{25});
    TheFrame().settings.targetPath = root().string();
    w->runCommand(ContentsWindow::kCopyTargetDir);
    QCOMPARE(w->extractDirField()->text(), QString::fromStdString(root().string()));
    // Copy Target Dir fills only this window's field; the process-wide extraction directory stays
    // out_.
    QCOMPARE(TheExtractDirectory(), out_.string());
    // A target longer than typing allows is shown whole, never cut.
    const std::string deep = root().string() + "/" + std::string(1100, 'd');
    TheFrame().settings.targetPath = deep;
    w->runCommand(ContentsWindow::kCopyTargetDir);
    QCOMPARE(w->extractDirField()->text(), QString::fromStdString(deep));

    // A saved size larger than the desktop (kept at another scale or on a
    // larger screen) shrinks to fit it, its edges meeting the desktop's.
    QVERIFY(TheFrame().profile.open((root() / "QX.INI").string()));
    w->resize(300, 200);
    w->runCommand(ContentsWindow::kSavePosition);
    // Saving may finish later, hence the wait before reading it back.
    QTRY_VERIFY(ReadFramePosition(TheFrame().profile, kContentsPosKey).has_value());
    FramePosition wide = *ReadFramePosition(TheFrame().profile, kContentsPosKey);
    QCOMPARE(wide.width, 300);
    const QRect screen = w->screen()->availableGeometry();
    // The stored size is made 40 wider and 30 taller than the available desktop.
    wide.width = screen.width() + 40;
    wide.height = screen.height() + 30;
    WriteFramePosition(TheFrame().profile, kContentsPosKey, wide);
    ContentsWindow* second = open(zip("g.zip", {"a.txt"}), 1);
    QVERIFY(second);
    const QSize fitted = second->size();
    // The next window opened is smaller than the stored size in both directions.
    QVERIFY(fitted.width() < wide.width && fitted.height() < wide.height);
    // Within the frame's border, which the platform may add on showing.
    const int border = 4;
    QVERIFY(qAbs(second->geometry().left() - screen.left()) <= border);
    QVERIFY(qAbs(second->geometry().top() - screen.top()) <= border);
    QVERIFY(qAbs(second->geometry().right() - screen.right()) <= border);
    QVERIFY(qAbs(second->geometry().bottom() - screen.bottom()) <= border);
    // A maximised window keeps the saved size as it was.
    second->showMaximized();
    second->runCommand(ContentsWindow::kSavePosition);
    test::SettleEvents();
    // Saving while maximised left the stored width at wide.width.
    QCOMPARE(ReadFramePosition(TheFrame().profile, kContentsPosKey)->width, wide.width);
    TheFrame().profile.close();
  }

  // Set Extract Dir chooses in Select Path, starting at the extraction
  // directory: Okay makes the path chosen the extraction directory of the
  // process and of the window, Cancel changes nothing.
  void setExtractDirChoosesAPath() {
    ContentsWindow* w = open(zip("x.zip", {"a.txt"}), 1);
    QVERIFY(w);
    const fs::path picked = root() / "picked";
    fs::create_directories(picked);
    QString title, startPath;
    // The driver is set before the command that shows the dialog; it reads the title and starting
    // path, types the chosen path and presses Okay.
    test::DriveDialogs<CopyMoveDialog>([&](CopyMoveDialog& d) {
      title = d.windowTitle();
      startPath = d.pathField()->text();
      d.pathField()->setText(QString::fromStdString(picked.string()));
      d.okayButton()->click();
    });
    w->runCommand(ContentsWindow::kSetExtractDir);
    QCOMPARE(title, QStringLiteral("QX: Select Path"));
    QCOMPARE(startPath, QString::fromStdString(out_.string()));
    QCOMPARE(TheExtractDirectory(), picked.string());
    // Okay changed the process-wide extraction directory and this window's field alike.
    QCOMPARE(w->extractDirField()->text(), QString::fromStdString(picked.string()));

    // A second driver presses Cancel; the last call hands nullptr instead of a driver.
    test::DriveDialogs<CopyMoveDialog>([](CopyMoveDialog& d) { d.cancelButton()->click(); });
    w->runCommand(ContentsWindow::kSetExtractDir);
    QCOMPARE(TheExtractDirectory(), picked.string());
    test::DriveDialogs<CopyMoveDialog>(nullptr);
  }

  void theExtractionDirectoryFieldChecksWhatIsTyped() {
    Boxes& boxes = *boxes_;
    ContentsWindow* w = open(zip("x.zip", {"a.txt"}), 1);
    QVERIFY(w);
    auto type = [&](const QString& text) {
      w->extractDirField()->setText(text);
      emit w->extractDirField()->textEdited(text);
      leave(w->extractDirField());
    };
    // An empty field stands for ".": window, process and field all take it, with no question.
    type(QString());
    QCOMPARE(w->record().extractDir, std::string("."));
    QCOMPARE(TheExtractDirectory(), std::string("."));
    QCOMPARE(w->extractDirField()->text(), QStringLiteral("."));
    QVERIFY(boxes.texts.isEmpty());

    // A relative name: created after asking, then the warning.
    boxes.answers = {QMessageBox::Yes};
    // A missing relative name: Yes creates it, here under root(), and the drive warning follows.
    type(QStringLiteral("TEMP"));
    QCOMPARE(boxes.texts, (QStringList{QStringLiteral("Directory \"TEMP\" doesn't exist.  Create it?"),
                                       QStringLiteral("Warning:  it's a good idea to specify the drive.")}));
    QVERIFY(fs::is_directory(root() / "TEMP"));
    QCOMPARE(w->record().extractDir, std::string("TEMP"));
    QCOMPARE(TheExtractDirectory(), std::string("TEMP"));

    // Absolute, home-relative and "."-relative paths are not warned about.
    boxes.texts.clear();
    // Each is taken with "~" expanded by ExpandHome; after the loop the directory is "./TEMP".
    for (const QString& ok : {QString::fromStdString(out_.string()), QStringLiteral("~"),
                              QStringLiteral("./TEMP")}) {
      type(ok);
      QCOMPARE(TheExtractDirectory(), ExpandHome(ok.toStdString()));
    }
    QVERIFY(boxes.texts.isEmpty());

    // A file in the way: the field keeps its text, nothing else changes.
    const std::string file = box_->dir.write("plain", "x").string();
    // A plain file in place of a directory: the message names it and the extraction directory
    // stays "./TEMP".
    type(QString::fromStdString(file));
    QCOMPARE(boxes.texts.value(0), QStringLiteral("\"%1\" exists and isn't a directory.")
                                       .arg(QString::fromStdString(file)));
    QCOMPARE(TheExtractDirectory(), std::string("./TEMP"));
    QCOMPARE(w->record().extractDir, std::string("./TEMP"));
    QCOMPARE(w->extractDirField()->text(), QString::fromStdString(file));
  }

  void menusPopupAndTheExitMenu() {
    ContentsWindow* w = open(zip("u.zip", {"a.txt"}), 1);
    QVERIFY(w);
    QStringList bar;
    // Flattens the bar: each submenu title, then its items indented by two spaces, "-" for
    // separators, shortcuts after a tab.
    for (QAction* submenu : w->menuBar()->actions()) {
      bar << submenu->text();
      for (QAction* item : submenu->menu()->actions())
        bar << (item->isSeparator() ? QStringLiteral("-") : QStringLiteral("  ") + item->text());
    }
    const QStringList expected = {
        "&Files", "  &View+\tCtrl+V", "  V&iew\tF4", "  &Extract\tF6", "  Extract &w/Dirs",
        "  Edi&t\tF5", "  &Print", "  &Refresh", "  E&xec", "  &Delete\tCtrl+D", "-",
        "  Mark &All\tCtrl+End", "  &Unmark All\tCtrl+Home",
        "&Archive", "  &Convert", "  &Test", "  &Rescan\tF2",
        "M&isc", "  &Prog Setup\tF10", "  &Set Extract Dir\tAlt+F10",
        "  Copy Target Dir to &Extract Dir", "  Edit &Arc", "  Sa&ve Position",
        "E&xit", "  E&xit\tF3", "  &Resume"};
    QCOMPARE(bar, expected);
    // View+ shows in bold among the Files items.
    QVERIFY(w->menuItem(ContentsWindow::kViewPlus)->font().bold());
    // "F1=Help" at the right end of the bar.
    QWidget* corner = w->menuBar()->cornerWidget(Qt::TopRightCorner);
    QVERIFY(corner);
    QCOMPARE(w->menuItem(ContentsWindow::kHelp)->text(), QStringLiteral("F1=Help"));
    QVERIFY(corner->actions().contains(w->menuItem(ContentsWindow::kHelp)));

    QStringList popup;
    for (QAction* item : w->popupMenu()->actions()) popup << item->text();
    QCOMPARE(popup, (QStringList{"&View+", "V&iew", "&Extract", "Extract &w/Dirs", "Edi&t",
                                 "&Print", "&Refresh", "E&xec", "&Delete", "&Set Extract Dir",
                                 "Pr&og Setup"}));
    // The pop-up's lower left corner: 10 left of and 128 below the pointer.
    QCursor::setPos(300, 200);
    emit w->memberList()->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(w->popupMenu()->isVisible());
    QVERIFY(w->record().popupOpen);
    // The pointer is at (300, 200): the left edge is 300 - 10 = 290 and the bottom row 200 + 128 -
    // 1 = 327, since a rectangle's bottom is inclusive.
    QCOMPARE(w->popupMenu()->geometry().bottomLeft(), QPoint(290, 200 + 128 - 1));
    w->popupMenu()->close();
    QTRY_VERIFY(!w->record().popupOpen);

    // With "Don't Confirm Exit" reaching the Exit menu closes the window.
    QPointer<ContentsWindow> guard(w);
    // The fourth entry of the bar is the Exit menu.
    QMenu* exitMenu = w->menuBar()->actions()[3]->menu();
    emit exitMenu->aboutToShow();
    test::SettleEvents();
    // Without Don't Confirm Exit the window stays open when the menu is about to show.
    QVERIFY(guard);
    TheFrame().settings.dontConfirmExit = true;
    emit exitMenu->aboutToShow();
    QTRY_VERIFY(!guard);
  }

  void aRescanThatFindsNoArchiveViewsTheFileAndCloses() {
    TheFrame().settings.confirmView = true;
    const std::string path = (root() / "gone.zip").string();
    std::vector<std::string> viewed;
    // Captures `viewed` by reference, replacing init's recorder for this case.
    doors_.launch.onViewer = [&](const std::string& file, bool) {
      viewed.push_back(file);
    };
    // No, then Yes; each round makes a fresh archive and window.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      fs::remove(path);
      zip("gone.zip", {"a.txt", "b.txt"});
      QPointer<ContentsWindow> w = open(path, 2);
      QVERIFY(w);
      const std::string dir = w->record().windowDir;
      // Overwriting the archive with text leaves the rescan nothing to list.
      box_->dir.write("gone.zip", "no longer an archive\n");
      boxes_->texts.clear();
      boxes_->answers = {answer};
      w->runCommand(ContentsWindow::kRescan);
      // Either answer closes the window and removes its directory; only Yes hands the file to a
      // viewer.
      QTRY_VERIFY_WITH_TIMEOUT(!w, kWaitMs);
      QVERIFY(!fs::exists(dir));
      QVERIFY(boxes_->texts.contains(QString::fromStdString(path) +
                                     QStringLiteral(" may not be an archive.  View it?")));
      QCOMPARE(viewed.size(), answer == QMessageBox::Yes ? 1u : 0u);
    }
    QCOMPARE(viewed, std::vector<std::string>{path});
  }

  void aMemberNamedLikeACommandStaysAName() {
    // Two member names written as shell command substitutions, plus an ordinary one.
    const std::string path = zip("p.zip", {"$(touch pwned)", "`touch pwned`", "ok.txt"});
    ContentsWindow* w = open(path, 3);
    QVERIFY(w);
    click(w, "$(touch pwned)");
    click(w, "`touch pwned`");
    // Extract, View and Delete each hand these names to an archiver.
    w->runCommand(ContentsWindow::kExtract);
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(out_ / "$(touch pwned)") && fs::exists(out_ / "`touch pwned`"),
                             kWaitMs);
    w->runCommand(ContentsWindow::kUnmarkAll);
    click(w, "$(touch pwned)");
    w->runCommand(ContentsWindow::kView);
    QTRY_COMPARE_WITH_TIMEOUT(Viewers().size(), 1, kWaitMs);
    w->runCommand(ContentsWindow::kDelete);
    QTRY_COMPARE_WITH_TIMEOUT(w->record().shownCount(), std::size_t{2}, kWaitMs);
    // No file named "pwned" appears in the sandbox or in the current directory.
    QVERIFY(FindNamed(root(), "pwned").empty());
    QVERIFY(!fs::exists("pwned"));
  }

  void escapingMembersStayInTheExtractionDirectory_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("withDirs");
    QTest::newRow("zip") << "zip" << false;
    QTest::newRow("zip with dirs") << "zip" << true;
    QTest::newRow("tar") << "tar" << false;
    QTest::newRow("tar with dirs") << "tar" << true;
  }
  void escapingMembersStayInTheExtractionDirectory() {
    QFETCH(QString, kind);
    QFETCH(bool, withDirs);
    // "../../evil" from the extraction directory would land in deep/; the
    // absolute member names a place of its own that must stay empty. Both are
    // made from src/from, where "../../evil" is src-root/evil.
    const fs::path absolute = root() / "abs/evil";
    const fs::path work = root() / "src-root/src/from";
    fs::create_directories(work);
    box_->dir.write("src-root/evil", "dotdot\n");
    std::string path;
    if (kind == "zip") {
      // zip drops the "/" of an absolute name: the name is written over a
      // relative one of the same length.
      const std::string stand = "x" + absolute.string().substr(1);
      box_->dir.write("src-root/src/from/" + stand, "absolute\n");
      path = (root() / "evil.zip").string();
      QCOMPARE(Run(work, "zip -q " + Word(path) + " ../../evil " + Word(stand)), 0);
      std::string bytes = ReadFile(path);
      // Every occurrence is replaced, since a zip holds each name in the local header and again in
      // the central directory.
      for (std::size_t at = bytes.find(stand); at != std::string::npos; at = bytes.find(stand))
        bytes.replace(at, stand.size(), absolute.string());
      box_->dir.write("evil.zip", bytes);
    } else {
      box_->dir.write("abs/evil", "absolute\n");
      path = (root() / "evil.tar").string();
      // "-P" keeps the leading "/" and the "../" in the names tar stores.
      QCOMPARE(Run(work, "tar -cPf " + Word(path) + " ../../evil " +
                             Word(absolute.string())),
               0);
      // abs/ is removed, so its absence afterwards shows nothing was written there.
      fs::remove_all(root() / "abs");
    }
    ContentsWindow* w = open(path, 2);
    QVERIFY(w);
    w->runCommand(ContentsWindow::kMarkAll);
    w->runCommand(withDirs ? ContentsWindow::kExtractDirs : ContentsWindow::kExtract);
    // With folders the absolute member lands under out_ by its path without the root; without
    // folders it lands flat as out_/evil.
    const fs::path inside = withDirs ? out_ / absolute.relative_path() : out_ / "evil";
    // The absolute member comes last: once it is out, the archiver is done.
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(inside), std::string("absolute\n"), kWaitMs);
    QVERIFY(!fs::exists(absolute));
    // Nothing landed in root()/deep, where "../../evil" from out_ would point.
    QVERIFY(!fs::exists(root() / "deep/evil"));
    QVERIFY(!fs::exists(root() / "evil"));
  }
};

}  // namespace qx

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(qx::ContentsWindowTest)
#include "contents_window_uitest.moc"
