// The grep window driven as a user would, searching real files in a sandbox.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "frame/frame_state.h"
#include "grep/grep_window.h"
#include "grep/qt_grep_list_model.h"
#include "support/launch_windows_double.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {

namespace {

// Collects the display text of every row of a list model, in row order.
QStringList Texts(const GrepListModel* model) {
  QStringList texts;
  for (int row = 0; row < model->rowCount(); ++row)
    texts << model->data(model->index(row), Qt::DisplayRole).toString();
  return texts;
}

}  // namespace

class GrepWindowTest : public QObject {
  Q_OBJECT

 private:
  // Every test builds a fresh sandbox in init(). The window_ pointer becomes null once the window
  // is destroyed, which is how tests see that Exit or Escape closed it.
  std::unique_ptr<test::Sandbox> sandbox_;
  test::ScriptedDesktop desktop_;
  test::LaunchWindowsDouble launch_;
  QPointer<GrepWindow> window_;

  QString at(const std::string& relative) const {
    return QString::fromStdString((sandbox_->dir.path() / relative).string());
  }
  GrepWindow* open() {
    window_ = OpenGrepWindow(desktop_, launch_, sandbox_->dir.str());
    return window_;
  }
  void startSearch(const QString& masks, const QString& pattern) {
    // Fills both fields and clicks Search, as a user would.
    window_->fileField()->setText(masks);
    window_->searchField()->setText(pattern);
    window_->button(GrepWindow::kSearch)->click();
  }
  // The pitches of the tones sounded, each 100 ms long.
  std::vector<int> tones() const {
    std::vector<int> pitches;
    // A tone of any length other than 100 ms is recorded as -1, so a wrong length shows up as a
    // mismatch.
    for (const auto& tone : desktop_.tones) pitches.push_back(tone.ms == 100 ? tone.hz : -1);
    return pitches;
  }
  // Keeps the event loop running for up to 20 s, since the end of a search reaches the window only
  // through that loop.
  bool waitForEnd() { return QTest::qWaitFor([this] { return !window_->running(); }, 20000); }
  // Searches 400 files of 200 matching lines each, all of the sandbox.
  void startSearchOfManyFiles() {
    // Each line is 205 bytes, so 400 files of 200 lines give the tests time to act while the
    // search is still running.
    const std::string text(200, 'x');
    std::string content;
    for (int i = 0; i < 200; ++i) content += text + " hit\n";
    for (int i = 0; i < 400; ++i) sandbox_->dir.write("many/f" + std::to_string(i) + ".txt", content);
    open();
    window_->absoluteBox()->setChecked(true);
    window_->subdirectoriesBox()->setChecked(true);
    startSearch(QStringLiteral("*"), QStringLiteral("hit"));
  }

 private slots:
  void init() {
    sandbox_ = std::make_unique<test::Sandbox>();
    // The shared frame settings are reset so that options chosen in one test do not carry into the
    // next.
    TheFrame().settings = Settings();
    desktop_.tones.clear();
    desktop_.helpPanels.clear();
    launch_.opened.clear();
  }
  void cleanup() {
    // Any running search is stopped and waited for before the window is deleted.
    if (window_) {
      window_->runCommand(GrepWindow::kStop);
      waitForEnd();
      delete window_;
    }
    sandbox_.reset();
  }

  void oneWindowPerProcess() {
    GrepWindow* first = open();
    QCOMPARE(first->windowTitle(), QStringLiteral("QX:  Grep"));
    // A second open returns the same window and keeps its first directory.
    QCOMPARE(OpenGrepWindow(desktop_, launch_, "/elsewhere"), first);
    QCOMPARE(first->directory(), sandbox_->dir.str());
    first->runCommand(GrepWindow::kExit);
    // Exit deletes the window, which QTRY_VERIFY sees as window_ turning null. A reopened window
    // starts with empty lists.
    QTRY_VERIFY(!window_);
    QVERIFY(open() != nullptr);
    QCOMPARE(window_->filesModel()->rowCount(), 0);
  }

  // A plain word is found with the options as the window comes.
  void aPlainWordIsFoundWithTheDefaultOptions() {
    sandbox_->dir.write("notes.txt", "a line with a word in it\n");
    open();
    QVERIFY(window_->absoluteBox()->isChecked());
    startSearch(QStringLiteral("*.txt"), QStringLiteral("word"));
    QVERIFY(waitForEnd());
    QCOMPARE(window_->filesModel()->rowCount(), 1);
  }

  void emptyFieldsBeepLowAndStayIdle() {
    open();
    // Masks of only blanks and an empty pattern each give a 25 Hz tone and start no search.
    startSearch(QStringLiteral("  \t"), QStringLiteral("x"));
    startSearch(QStringLiteral("*.txt"), QString());
    QCOMPARE(tones(), (std::vector<int>{25, 25}));
    QVERIFY(!window_->running());
  }

  void searchShowsFilesLinesAndCounts() {
    sandbox_->dir.write("b.txt", "one hit\nnone\nHIT two\n");
    sandbox_->dir.write("A.txt", "hit\n");
    sandbox_->dir.write("sub/c.txt", "hit in sub\n");
    sandbox_->dir.write("d.log", "hit\n");
    open();
    window_->absoluteBox()->setChecked(true);
    window_->subdirectoriesBox()->setChecked(true);
    startSearch(QStringLiteral("  *.txt;~/nothing/*  "), QStringLiteral("hit"));
    // The masks are trimmed and completed before searching: the relative mask gets the sandbox
    // path, and "~" becomes HOME.
    QCOMPARE(window_->fileField()->text(),
             at("*.txt") + ";" + qEnvironmentVariable("HOME") + "/nothing/*");
    QVERIFY(window_->running());
    QVERIFY(waitForEnd());
    // The files list is sorted, unlike the search order. d.log falls outside the mask, and the
    // missing directory adds nothing.
    QCOMPARE(Texts(window_->filesModel()), (QStringList{at("A.txt"), at("b.txt"), at("sub/c.txt")}));
    // The subdirectory first; the files of one directory in the order it lists them.
    const QStringList lines = Texts(window_->linesModel());
    // Seven lines: three file headers plus four matches. Found counts only the four matches, and
    // completion sounds a single 1000 Hz tone.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.mid(0, 2), (QStringList{"  **File: \"" + at("sub/c.txt") + "\"", "1: hit in sub"}));
    const qsizetype b = lines.indexOf("  **File: \"" + at("b.txt") + "\"");
    QCOMPARE(lines.mid(b, 3), (QStringList{lines[b], "1: one hit", "3: HIT two"}));
    QVERIFY(lines.contains("  **File: \"" + at("A.txt") + "\""));
    QCOMPARE(window_->statusField()->text(), QStringLiteral("Search complete."));
    QCOMPARE(window_->filesValue()->text(), QStringLiteral("3"));
    QCOMPARE(window_->foundValue()->text(), QStringLiteral("4"));
    QCOMPARE(tones(), std::vector<int>{1000});
  }

  void listsSortFilesAcrossBatchesAndShowLinesReadably() {
    // The model sorts ignoring case and across separate add calls, so "/a/y" comes before "/a/Z"
    // whatever batch each came in. text() returns the stored string.
    GrepListModel files(true);
    files.add({"/b/x", "/a/Z", "/a/b/c"});
    files.add({"/c", "/a/y", "/A/a", "/0"});
    QCOMPARE(Texts(&files), (QStringList{"/0", "/A/a", "/a/b/c", "/a/y", "/a/Z", "/b/x", "/c"}));
    QCOMPARE(files.text(1), std::string("/A/a"));

    // The line holds NUL, a tab, 0x01, 0xff and a CRLF ending. In display, NUL, 0x01 and 0xff each
    // become U+FFFD, the tab stays, and the CR is dropped; value(1) is the line after the file
    // header.
    sandbox_->dir.write("data.bin", std::string("a\0b\tc hit\x01\xff\r\n", 13));
    open();
    window_->absoluteBox()->setChecked(true);
    startSearch(QStringLiteral("*.bin"), QStringLiteral("hit"));
    QVERIFY(waitForEnd());
    const QString replaced(QChar::ReplacementCharacter);
    QCOMPARE(Texts(window_->linesModel()).value(1), "1: a" + replaced + "b\tc hit" + replaced + replaced);
  }

  void runningSearchRefusesSearchClearAndExit() {
    startSearchOfManyFiles();
    QVERIFY(window_->running());
    QVERIFY(window_->button(GrepWindow::kStop)->isEnabled());
    // The end of a search reaches the window only through its event loop, so
    // the search still counts as running here.
    window_->button(GrepWindow::kSearch)->click();
    // Search, Clear, Exit, closing the window and Return each sound a 50 Hz tone while the search
    // runs. The window stays open, and the search still completes all 400 files.
    window_->button(GrepWindow::kClear)->click();
    window_->button(GrepWindow::kExit)->click();
    QVERIFY(!window_->close());
    QTest::keyClick(window_->fileField(), Qt::Key_Return);
    QCOMPARE(tones(), (std::vector<int>{50, 50, 50, 50, 50}));
    QVERIFY(window_->isVisible());
    QVERIFY(waitForEnd());
    QCOMPARE(window_->filesModel()->rowCount(), 400);
    QVERIFY(!window_->button(GrepWindow::kStop)->isEnabled());
  }

  void stopEndsTheSearchAndKeepsItsResults() {
    startSearchOfManyFiles();
    // Escape in the lines list stops the search. The found count then equals the line rows minus
    // one header per file, and no 1000 Hz completion tone sounds.
    QTest::keyClick(window_->linesList(), Qt::Key_Escape);
    QVERIFY(waitForEnd());
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->statusField()->text(), QStringLiteral("Search stopped."));
    const int files = window_->filesModel()->rowCount();
    QCOMPARE(window_->foundValue()->text(),
             QString::number(window_->linesModel()->rowCount() - files));
    const std::vector<int> sounded = tones();
    QVERIFY(std::find(sounded.begin(), sounded.end(), 1000) == sounded.end());
    // Escape with no search running closes the window.
    QTest::keyClick(window_->linesList(), Qt::Key_Escape);
    QTRY_VERIFY(!window_);
  }

  void enterOpensAFileFromTheFilesListAndSearchesElsewhere() {
    sandbox_->dir.write("a.txt", "hit\n");
    sandbox_->dir.write("b.txt", "hit\n");
    open();
    window_->absoluteBox()->setChecked(true);
    startSearch(QStringLiteral("*.txt"), QStringLiteral("hit"));
    QVERIFY(waitForEnd());
    window_->filesList()->setFocus();
    window_->filesList()->setCurrentIndex(window_->filesModel()->index(1));
    // Return in the files list opens the selected file through the launcher and starts no search.
    QTest::keyClick(window_->filesList(), Qt::Key_Return);
    QCOMPARE(launch_.opened.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(launch_.opened[0].first), at("b.txt"));
    QVERIFY(launch_.opened[0].second);
    QVERIFY(!window_->running());

    const QModelIndex first = window_->filesModel()->index(0);
    const QPoint centre = window_->filesList()->visualRect(first).center();
    // The view takes a double click as one after a press on the same entry.
    QTest::mousePress(window_->filesList()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(window_->filesList()->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(launch_.opened.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(launch_.opened[1].first), at("a.txt"));

    window_->linesList()->setFocus();
    // Return in the lines list starts a new search instead of opening a file. The lines list
    // empties at once, then refills with two headers and two matches.
    QTest::keyClick(window_->linesList(), Qt::Key_Return);
    QVERIFY(window_->running());
    QCOMPARE(window_->linesModel()->rowCount(), 0);
    QVERIFY(waitForEnd());
    QCOMPARE(window_->linesModel()->rowCount(), 4);
    QCOMPARE(launch_.opened.size(), std::size_t(2));
  }

  void keysMoveTheFocusInOrderAndItComesBackAfterCommands() {
    open();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    // Focus starts in the file field. Two Backtabs from the search field pass the file field and
    // wrap around to the lines list.
    QCOMPARE(QApplication::focusWidget(), window_->fileField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->searchField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window_->linesList());
    window_->caseBox()->setFocus();
    // Help shows panel 61, and focus returns to the widget that held it before.
    window_->button(GrepWindow::kHelp)->click();
    QCOMPARE(desktop_.helpPanels, std::vector<int>{61});
    QCOMPARE(QApplication::focusWidget(), window_->caseBox());
  }
};

}  // namespace qx

QTEST_MAIN(qx::GrepWindowTest)
#include "grep_window_uitest.moc"
