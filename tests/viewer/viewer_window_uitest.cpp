// The viewer/editor window driven as a user would: keys, menus, dialogs and
// message boxes, with real files in a sandbox.
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "frame/frame_state.h"
#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "support/message_box_answers.h"
#include "support/ordinary_user.h"
#include "support/qt_dialog_driver.h"
#include "support/recording_desktop.h"
#include "support/temp_dir.h"
#include "viewer/in_place_save.h"
#include "viewer/qt_byte_editor.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/search_replace_dialog.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Answers message boxes from a queue (Enter or Ok when it runs dry) and keeps
// their texts.
using Boxes = test::MessageBoxAnswers;

// Answers file dialogs from a queue of names; an empty name cancels.
struct FileDialogs {
  FileDialogs() {
    test::DriveDialogs<QFileDialog>([this](QFileDialog& dialog) {
      titles << dialog.windowTitle();
      const QString name = names.empty() ? QString() : names.front();
      if (!names.empty()) names.pop_front();
      if (name.isEmpty()) return dialog.reject();
      dialog.selectFile(name);
      static_cast<QDialog&>(dialog).accept();
    });
  }
  ~FileDialogs() { test::DriveDialogs<QFileDialog>(nullptr); }
  std::deque<QString> names;
  QStringList titles;
};

// Answers String Entry dialogs from a queue; nothing left cancels.
struct Entries {
  Entries() {
    test::DriveDialogs<StringEntryDialog>([this](StringEntryDialog& dialog) {
      prompts << dialog.promptLabel()->text();
      if (answers.empty()) return dialog.cancelButton()->click();
      dialog.entry()->insert(answers.front());
      answers.pop_front();
      dialog.okayButton()->click();
    });
  }
  ~Entries() { test::DriveDialogs<StringEntryDialog>(nullptr); }
  std::deque<QString> answers;
  QStringList prompts;
};

ViewerWindow* Open(Desktop& desktop, WindowFeatures& features, const std::string& name,
                   unsigned options) {
  return qobject_cast<ViewerWindow*>(OpenViewerWindow(desktop, features, name, options));
}

QString Text(ViewerWindow* w) { return w->editor()->text(); }

// Types characters that no key of a US keyboard gives.
void TypeText(QWidget* control, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(control, &press);
  }
}

// About 10 MB of numbered lines: more than a viewer reads before it first
// shows a file, and more than one piece of every piecewise step.
std::string LargeText() {
  std::string text;
  for (int i = 0; text.size() < (10 << 20); ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// The lines the viewer knows of so far, as Jump would offer them.
std::size_t LineCount(ViewerWindow* w) {
  return w->pager()->verticalScrollBar()->maximum() + 1;
}

}  // namespace

class ViewerWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> sandbox_;
  test::RecordingDesktop desktop_;
  WindowFeatures features_{desktop_};

  std::string file(const std::string& name, const std::string& content) {
    return sandbox_->dir.write(name, content).string();
  }

 private slots:
  void init() {
    sandbox_ = std::make_unique<test::Sandbox>();
    sandbox_->env.unset("XDG_STATE_HOME");  // the saves' backups stay in its home
    TheFrame().settings = Settings();
    TheFrame().profile.open(sandbox_->dir.str() + "/QX.INI");
    desktop_.tones.clear();
    desktop_.panels.clear();
  }
  void cleanup() {
    QList<QPointer<ViewerWindow>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* viewer = qobject_cast<ViewerWindow*>(w)) windows << viewer;
    qDeleteAll(windows);
    test::StopDrivingDialogs();
    TheFrame().profile.close();
    sandbox_.reset();
  }

  void viewingModeShowsTheFileWithEditingItemsDisabled() {
    const std::string path = file("view.txt", "first\nsecond\n");
    QPointer<ViewerWindow> w = Open(desktop_, features_, path, 0);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString::fromStdString("QX:  " + path));
    QCOMPARE(w->statusField(0)->text(), QString());
    QCOMPARE(w->statusField(1)->text(), QStringLiteral(" Viewing"));
    QCOMPARE(w->statusField(2)->text(), QStringLiteral(" Wrap"));
    QCOMPARE(w->textControl(), static_cast<QWidget*>(w->pager()));
    for (int c : {ViewerWindow::kNew, ViewerWindow::kLoad, ViewerWindow::kOpen,
                  ViewerWindow::kImport, ViewerWindow::kSave, ViewerWindow::kSaveAs,
                  ViewerWindow::kChangeName, ViewerWindow::kUndo, ViewerWindow::kCut,
                  ViewerWindow::kPaste, ViewerWindow::kDeleteLine, ViewerWindow::kClear})
      QVERIFY2(!w->menuItem(c)->isEnabled(), qPrintable(w->menuItem(c)->text()));
    QVERIFY(w->menuItem(ViewerWindow::kCopy)->isEnabled());
    QVERIFY(w->menuItem(ViewerWindow::kExport)->isEnabled());
    QVERIFY(w->menuItem(ViewerWindow::kGrep)->isEnabled());  // no password is set
    QVERIFY(w->menuItem(ViewerWindow::kReadOnly)->isChecked());
    QCOMPARE(w->menuItem(ViewerWindow::kExit)->text(), QStringLiteral("E&xit\tF3"));
    // An editing command by key only beeps; Esc closes.
    QTest::keyClick(w->pager(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(desktop_.tones, std::vector<int>{25});
    QTest::keyClick(w->pager(), Qt::Key_F1);
    QTest::keyClick(w->pager(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(desktop_.panels, std::vector<int>({56, 9}));
    QTest::keyClick(w->pager(), Qt::Key_Escape);
    QTRY_VERIFY(!w);
  }

  void editingModeAsksBeforeLosingChanges() {
    const std::string path = file("edit.txt", "text\n");
    QPointer<ViewerWindow> w = Open(desktop_, features_, path, kViewerEdit);
    QCOMPARE(w->statusField(1)->text(), QStringLiteral(" Editting"));
    QCOMPARE(w->menuItem(ViewerWindow::kExit)->text(), QStringLiteral("E&xit\tF3"));
    QVERIFY(w->menuItem(ViewerWindow::kSave)->isEnabled());
    QCOMPARE(w->statusField(0)->text(), QString());
    QTest::keyClicks(w->editor(), "more ");
    QCOMPARE(w->statusField(0)->text(), QStringLiteral(" Changed"));
    QTest::keyClick(w->editor(), Qt::Key_Escape);  // deselects only
    QVERIFY(w);
    // Delete line takes the whole line and leaves the clipboard alone.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    QTest::keyClick(w->editor(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Text(w), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
    QTest::keyClick(w->editor(), Qt::Key_F7);
    QCOMPARE(w->statusField(2)->text(), QString());
    QVERIFY(!w->menuItem(ViewerWindow::kWrap)->isChecked());
    Boxes boxes;
    boxes.answers = {QMessageBox::No};
    QTest::keyClick(w->editor(), Qt::Key_F3);
    QTRY_VERIFY(!w);
    QCOMPARE(boxes.texts, QStringList{"Current file has changed.  Save changes?"});
    QCOMPARE(ReadFile(path), std::string("text\n"));
  }

  // The text is typed on at once: New, which asks nothing of an unchanged
  // text, leaves the keys with the editor.
  void newKeepsTheKeysWithTheEditor() {
    QPointer<ViewerWindow> w = Open(desktop_, features_, file("new.txt", "text\n"), kViewerEdit);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_COMPARE(QApplication::focusWidget(), w->textControl());
    w->menuItem(ViewerWindow::kNew)->trigger();
    QCOMPARE(QApplication::focusWidget(), w->textControl());
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QCOMPARE(Text(w), QStringLiteral("typed"));
  }

  // In the editor the desktop's clipboard and undo keys work, and the menu
  // names them; a menu closed with Escape hands the keys back to the editor.
  void clipboardAndUndoKeysAndTheFocusAfterAMenu() {
    QPointer<ViewerWindow> w = Open(desktop_, features_, file("keys.txt", "one two"), kViewerEdit);
    QVERIFY(w);
    QCOMPARE(w->menuItem(ViewerWindow::kUndo)->text(), QStringLiteral("&Undo\tCtrl+Z"));
    QCOMPARE(w->menuItem(ViewerWindow::kRedo)->text(), QStringLiteral("&Redo\tCtrl+Y"));
    QWidget* editor = w->editor();
    QApplication::clipboard()->clear();
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one"));
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral(" two"));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral(" twoone"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral(" two"));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral(" twoone"));

    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_COMPARE(QApplication::focusWidget(), w->textControl());
    auto* edit = qobject_cast<QMenu*>(w->menuItem(ViewerWindow::kUndo)->parent());
    QVERIFY(edit);
    w->menuBar()->setActiveAction(edit->menuAction());
    QTRY_VERIFY(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!edit->isVisible());
    QTRY_COMPARE(w->focusWidget(), w->textControl());
    QTest::keyClicks(w->focusWidget(), "!");
    QCOMPARE(Text(w), QStringLiteral(" twoone!"));
  }

  // With "Classic Keys" on, Ctrl+X exports, Ctrl+C changes the name and
  // Ctrl+Y deletes the line, the clipboard is on Ctrl+Ins and Shift+Del, and
  // the menu says so; a window open when the toggle changes takes the new
  // keys once it is active again.
  void classicKeysFollowTheToggle() {
    using V = ViewerWindow;
    auto keyText = [](V* w, int command) {
      return w->menuItem(command)->text().section('\t', 1);
    };
    TheFrame().settings.classicKeys = true;
    const std::string path = file("a.txt", "one two");
    const std::string other = file("b.txt", "beta");
    QPointer<V> w = Open(desktop_, features_, path, kViewerEdit);
    QVERIFY(w);
    const std::pair<int, const char*> classic[] = {
        {V::kExport, "Ctrl+X"}, {V::kChangeName, "Ctrl+C"}, {V::kDeleteLine, "Ctrl+Y"},
        {V::kCopy, "Ctrl+Ins"}, {V::kCut, "Shift+Del"},     {V::kRedo, "Ctrl+Shift+Z"},
        {V::kUndo, "Ctrl+Z"},   {V::kPaste, "Ctrl+V"}};
    for (const auto& [command, key] : classic) QCOMPARE(keyText(w, command), QString(key));

    QWidget* editor = w->editor();
    Boxes boxes;
    FileDialogs dialogs;
    QApplication::clipboard()->clear();
    dialogs.names = {QString::fromStdString(sandbox_->dir.str() + "/out.txt")};
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!boxes.texts.isEmpty());
    QCOMPARE(boxes.texts.last(), QStringLiteral("No text in selection."));
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one"));
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(Text(w), QStringLiteral(" two"));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Text(w), QString());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral(" two"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Text(w), QString());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral(" two"));
    dialogs.names = {QString::fromStdString(other)};
    boxes.answers = {QMessageBox::Yes};
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(w->record().name, other);

    // Off again: a window made now and the one made before have the usual keys.
    TheFrame().settings.classicKeys = false;
    QPointer<V> later = Open(desktop_, features_, file("c.txt", "x"), kViewerEdit);
    QVERIFY(later);
    QCOMPARE(keyText(later, V::kCopy), QStringLiteral("Ctrl+C"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(keyText(w, V::kCopy), QStringLiteral("Ctrl+C"));
    QCOMPARE(keyText(w, V::kExport), QStringLiteral("Ctrl+Shift+E"));
    QCOMPARE(keyText(w, V::kRedo), QStringLiteral("Ctrl+Y"));
    QTest::keyClick(editor, Qt::Key_F8);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" two"));
    QCOMPARE(w->record().name, other);
  }

  void editsCarriedIntoViewingModeAreNotLostOnClose() {
    const std::string path = file("carried.txt", "text\n");
    QPointer<ViewerWindow> w = Open(desktop_, features_, path, kViewerEdit);
    QTest::keyClicks(w->editor(), "more ");
    w->menuItem(ViewerWindow::kReadOnly)->trigger();
    QCOMPARE(w->statusField(0)->text(), QString());
    QCOMPARE(w->statusField(1)->text(), QStringLiteral(" Viewing"));
    Boxes boxes;
    boxes.answers = {QMessageBox::Yes};
    QTest::keyClick(w->pager(), Qt::Key_Escape);
    QTRY_VERIFY(!w);
    QCOMPARE(boxes.texts, QStringList{"Current file has changed.  Save changes?"});
    QCOMPARE(ReadFile(path), std::string("more text\n"));
  }

  void openingRules() {
    Boxes boxes;
    FileDialogs dialogs;
    QVERIFY(!Open(desktop_, features_, "missing.txt", kViewerMustExist));
    QCOMPARE(boxes.texts, QStringList{"Can't find or open \"missing.txt\""});
    // No name: the file dialog asks; cancelled, a viewer does not open, an editor
    // opens untitled.
    QVERIFY(!Open(desktop_, features_, "", 0));
    ViewerWindow* w = Open(desktop_, features_, "", kViewerEdit);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("QX:  <Untitled>"));
    QCOMPARE(dialogs.titles, QStringList({"QX:  Enter filename", "QX:  Enter filename"}));
    // A file whose name holds "?" or "*" opens as it is; a pattern asks.
    const std::string odd = file("what?*.txt", "odd");
    ViewerWindow* named = Open(desktop_, features_, odd, 0);
    QVERIFY(named);
    QCOMPARE(named->record().name, odd);
    QCOMPARE(named->textBytes(), std::string("odd"));
    QCOMPARE(dialogs.titles.size(), 2);
    QVERIFY(!Open(desktop_, features_, sandbox_->dir.str() + "/*.none", 0));
    QCOMPARE(dialogs.titles.size(), 3);
    // Locked: viewing for good, and no macros.
    const std::string path = file("locked.txt", "x");
    ViewerWindow* locked = Open(desktop_, features_, path, kViewerEdit | kViewerLocked);
    QVERIFY(locked->record().readOnly);
    locked->runCommand(ViewerWindow::kReadOnly);
    QVERIFY(locked->record().readOnly);
    QTest::keyClick(locked->pager(), Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(boxes.texts.size(), 1);
    QTest::keyClick(w->editor(), Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(boxes.texts.last(), QStringLiteral("\"Macro 0\" is not available in this version of QX yet."));
  }

  // A file we may not read opens nothing and says so, in either mode: an empty
  // editor saved would replace it by nothing.
  void anUnreadableFileSaysSoAndOpensNothing() {
    const std::string path = file("secret.txt", "hidden\n");
    test::HandOver({sandbox_->dir.path()});
    chmod(path.c_str(), 0);
    Boxes boxes;
    QVERIFY(test::RunAsOrdinaryUser([&] {
      QVERIFY(!Open(desktop_, features_, path, 0));
      QVERIFY(!Open(desktop_, features_, path, kViewerEdit));
    }));
    const QString said = QString::fromStdString("Can't open file \"" + path + "\"");
    QCOMPARE(boxes.texts, QStringList({said, said}));
  }

  // Files that are not UTF-8, hold NUL bytes or CR LF line ends are written
  // back byte for byte when unchanged, and keep their encoding and line ends
  // when edited.
  void bytesRoundTrip_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("edited");  // after typing "X" at the start
    QTest::newRow("latin-1 crlf") << QByteArray("gr\xFC\xDF\r\nline\r\n")
                                  << QByteArray("Xgr\xFC\xDF\r\nline\r\n");
    QTest::newRow("utf-8 crlf") << QByteArray("\xC3\xA4\r\n\xE2\x82\xAC\r\n")
                                << QByteArray("X\xC3\xA4\r\n\xE2\x82\xAC\r\n");
    QTest::newRow("nul and junk") << QByteArray("a\0b\xFF\xFE\n", 7)
                                  << QByteArray("Xa\0b\xFF\xFE\n", 8);
    QTest::newRow("no-break space") << QByteArray("a\xA0" "b\n") << QByteArray("Xa\xA0" "b\n");
    QTest::newRow("mixed ends") << QByteArray("a\r\nb\nc\rd\r\n")
                                << QByteArray("Xa\r\nb\nc\rd\r\n");
    QTest::newRow("binary, lone CRs") << QByteArray("\x01\r\0\x02\xFF\r\r\n\x7F\x80\x9B\rend\r", 16)
                                      << QByteArray("X\x01\r\0\x02\xFF\r\r\n\x7F\x80\x9B\rend\r", 17);
  }

  void bytesRoundTrip() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, edited);
    const std::string original = content.toStdString();
    const std::string path = file("bytes.txt", original);
    ViewerWindow* w = Open(desktop_, features_, path, kViewerEdit);
    // Through viewing mode and back, then saved unchanged.
    w->runCommand(ViewerWindow::kReadOnly);
    QVERIFY(w->record().readOnly);
    w->runCommand(ViewerWindow::kReadOnly);
    QVERIFY(!w->record().readOnly);
    w->runCommand(ViewerWindow::kSave);
    QCOMPARE(ReadFile(path), original);
    if (edited.isEmpty()) return;
    QTest::keyClick(w->editor(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(w->editor(), "X");
    w->runCommand(ViewerWindow::kSave);
    QCOMPARE(ReadFile(path), edited.toStdString());
    QCOMPARE(w->statusField(0)->text(), QString());
  }

  // Another writer appended to the file while it was open: Save asks, Cancel
  // leaves the other writer's text, Reload takes it in, Overwrite writes this
  // text.
  void aFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSays_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("inEditor");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "one\ntwo\n" << "Xone\n";
    QTest::newRow("reload") << int(QMessageBox::Reset) << "one\ntwo\n" << "one\ntwo\n";
    QTest::newRow("overwrite") << int(QMessageBox::Save) << "Xone\n" << "Xone\n";
  }
  void aFileChangedOnDiskIsOverwrittenOnlyWhenTheUserSays() {
    QFETCH(int, answer);
    QFETCH(QString, onDisk);
    QFETCH(QString, inEditor);
    const std::string path = file("log.txt", "one\n");
    ViewerWindow* w = Open(desktop_, features_, path, kViewerEdit);
    TypeText(w->editor(), QStringLiteral("X"));
    std::ofstream(path, std::ios::app) << "two\n";
    Boxes boxes;
    boxes.answers = {QMessageBox::StandardButton(answer)};
    w->runCommand(ViewerWindow::kSave);
    QCOMPARE(boxes.texts,
             QStringList{QString::fromStdString(
                 "\"" + path + "\" was changed on disk since it was opened or saved here.  "
                 "Overwrite it with this text, reload it from the disk (this text's changes are "
                 "lost), or cancel?")});
    QCOMPARE(ReadFile(path), onDisk.toStdString());
    QCOMPARE(w->textBytes(), inEditor.toStdString());
    // Saved or reloaded, the file is this text's again: no more questions.
    w->runCommand(ViewerWindow::kSave);
    QCOMPARE(boxes.texts.size(), answer == QMessageBox::Cancel ? 2 : 1);
  }

  // An automatic save never overwrites a file another writer changed: it goes
  // beside it and says so once. Viewing offers Reload for a file that grew.
  void anAutosaveGoesBesideAChangedFile() {
    TheFrame().settings.editorSaveInterval = 20;
    const std::string path = file("grow.txt", "one\n");
    ViewerWindow* w = Open(desktop_, features_, path, kViewerEdit);
    std::ofstream(path, std::ios::app) << "two\n";
    Boxes boxes;
    TypeText(w->editor(), QStringLiteral("X"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(path + ".autosave"), std::string("Xone\n"), 5000);
    QCOMPARE(ReadFile(path), std::string("one\ntwo\n"));
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts[0].contains(QStringLiteral("so the automatic save went to")));
    TheFrame().settings.editorSaveInterval = 0;
    w->saveTimer()->stop();
    boxes.answers = {QMessageBox::Yes};  // lose the changes
    w->runCommand(ViewerWindow::kReadOnly);
    std::ofstream(path, std::ios::app) << "three\n";
    w->runCommand(ViewerWindow::kReload);
    QCOMPARE(w->textBytes(), std::string("one\ntwo\nthree\n"));
  }

  // A link planted where the automatic save of a changed file would go is not
  // written through: nothing is saved, and the user hears of it once.
  void anAutosaveDoesNotFollowAPlantedLink() {
    TheFrame().settings.editorSaveInterval = 20;
    const std::string path = file("planted.txt", "one\n");
    const std::string victim = file("victim.txt", "mine\n");
    ViewerWindow* w = Open(desktop_, features_, path, kViewerEdit);
    std::ofstream(path, std::ios::app) << "two\n";
    std::filesystem::create_symlink(victim, path + ".autosave");
    Boxes boxes;
    TypeText(w->editor(), QStringLiteral("X"));
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts[0].contains(QStringLiteral("is a link or not a file of yours")));
    TheFrame().settings.editorSaveInterval = 0;
    w->saveTimer()->stop();
    QCOMPARE(ReadFile(victim), std::string("mine\n"));
    QCOMPARE(ReadFile(path), std::string("one\ntwo\n"));
  }

  // A file that an interrupted save left a backup of: opening it says where
  // the backup is and offers its text; saved, that text is the file's.
  void anInterruptedSavesBackupIsOfferedWhenTheFileIsOpened() {
    const std::string path = file("half.txt", "half new");
    const std::string backup = BackupPath(BackupDirectory(), path);
    fs::create_directories(BackupDirectory());
    std::ofstream(backup) << "whole old text";
    Boxes boxes;
    boxes.answers = {QMessageBox::Yes};
    ViewerWindow* w = Open(desktop_, features_, path, kViewerEdit);
    QCOMPARE(boxes.texts,
             QStringList{QString::fromStdString("A save of \"" + path + "\" was interrupted; its "
                                                "old contents are in \"" + backup + "\".  Open "
                                                "that text instead, to save it back?")});
    QCOMPARE(w->textBytes(), std::string("whole old text"));
    QCOMPARE(ReadFile(path), std::string("half new"));
    w->runCommand(ViewerWindow::kSave);
    QCOMPARE(ReadFile(path), std::string("whole old text"));
    QVERIFY(!fs::exists(backup));
  }

  // A new line takes the line end of the file's first line.
  void aNewLineTakesTheFirstLinesEnd() {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\n", "a\r\nb\n\r\nc"}, {"a\rb", "a\rb\rc"}, {"a\nb\r\n", "a\nb\r\n\nc"}};
    for (const auto& [content, saved] : cases) {
      const std::string path = file("ends.txt", content);
      ViewerWindow* w = Open(desktop_, features_, path, kViewerEdit);
      QTest::keyClick(w->editor(), Qt::Key_End, Qt::ControlModifier);
      QTest::keyClick(w->editor(), Qt::Key_Return);
      QTest::keyClicks(w->editor(), "c");
      w->runCommand(ViewerWindow::kSave);
      QCOMPARE(ReadFile(path), saved);
      delete w;
    }
  }

  // A Latin-1 file is never written as a mix of Latin-1 and UTF-8: a
  // character Latin-1 cannot hold makes the save ask whether to convert.
  void aTextLatin1CannotHoldIsSavedAsUtf8OnlyWhenTheUserAgrees() {
    const std::string path = file("latin.txt", "gr\xFC\xDF\n");
    QPointer<ViewerWindow> w = Open(desktop_, features_, path, kViewerEdit);
    TypeText(w->editor(), QStringLiteral("\u00E9"));
    Boxes boxes;
    QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(path), std::string("\xE9gr\xFC\xDF\n"));
    QCOMPARE(boxes.texts, QStringList());
    TypeText(w->editor(), QStringLiteral("\u20AC"));
    boxes.answers = {QMessageBox::Cancel};
    QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.texts, QStringList{"The text holds characters that Latin-1, the file's encoding, "
                                      "cannot hold.\n\nOK saves it as UTF-8, converting the whole "
                                      "text; Cancel saves nothing."});
    QCOMPARE(ReadFile(path), std::string("\xE9gr\xFC\xDF\n"));
    QCOMPARE(w->statusField(0)->text(), QStringLiteral(" Changed"));
    boxes.answers = {QMessageBox::Ok};
    QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier);
    const std::string utf8 = "\xC3\xA9\xE2\x82\xACgr\xC3\xBC\xC3\x9F\n";
    QCOMPARE(ReadFile(path), utf8);
    // UTF-8 from now on: no more questions, also through viewing mode.
    w->runCommand(ViewerWindow::kReadOnly);
    QCOMPARE(w->textBytes(), utf8);
    w->runCommand(ViewerWindow::kReadOnly);
    QTest::keyClick(w->editor(), Qt::Key_Home, Qt::ControlModifier);
    TypeText(w->editor(), QStringLiteral("\u00E9"));
    QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(ReadFile(path), "\xC3\xA9" + utf8);
  }

  void saveAsksForANameAndOverwritesOrAppends() {
    Boxes boxes;
    FileDialogs dialogs;
    const std::string target = sandbox_->dir.str() + "/new.txt";
    dialogs.names = {QString()};
    ViewerWindow* w = Open(desktop_, features_, "", kViewerEdit);
    QTest::keyClicks(w->editor(), "hello");
    // Save of an untitled text asks, and the name is kept.
    dialogs.names = {QString::fromStdString(target)};
    QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(target), std::string("hello"));
    QCOMPARE(w->record().name, target);
    QCOMPARE(w->windowTitle(), QString::fromStdString("QX:  " + target));
    QCOMPARE(w->statusField(0)->text(), QString());
    // Save As to an existing file: No appends, Yes overwrites, Cancel writes
    // nothing; the name stays.
    const std::string other = file("other.txt", "old ");
    for (auto [answer, expected] :
         {std::pair{QMessageBox::No, "old hello"}, std::pair{QMessageBox::Yes, "hello"},
          std::pair{QMessageBox::Cancel, "hello"}}) {
      dialogs.names = {QString::fromStdString(other)};
      boxes.answers = {answer};
      QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(ReadFile(other), std::string(expected));
      QCOMPARE(boxes.texts.last(), QString::fromStdString(
                                       "File \"" + other +
                                       "\" exists.\n\nOverwrite = Yes\n\nAppend = No\n\nOverwrite?"));
    }
    QCOMPARE(w->record().name, target);
    // Export: an empty selection writes nothing; a selection is appended on No.
    dialogs.names = {QString::fromStdString(other)};
    boxes.answers = {QMessageBox::No};
    QTest::keyClick(w->editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(boxes.texts.last(), QStringLiteral("No text in selection."));
    QCOMPARE(ReadFile(other), std::string("hello"));
    boxes.answers.clear();
    QTest::keyClick(w->editor(), Qt::Key_Home);
    QTest::keyClick(w->editor(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w->editor(), Qt::Key_Right, Qt::ShiftModifier);
    dialogs.names = {QString::fromStdString(other)};
    boxes.answers = {QMessageBox::No};
    QTest::keyClick(w->editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ReadFile(other), std::string("hellohe"));
    QCOMPARE(w->record().name, target);
  }

  void aReadOnlyFileIsNotSavedAndTheTextStays() {
    const std::string path = file("ro.txt", "original\n");
    chmod(path.c_str(), 0444);
    QPointer<ViewerWindow> w = Open(desktop_, features_, path, kViewerEdit);
    QTest::keyClicks(w->editor(), "edit ");
    Boxes boxes;
    QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.texts,
             QStringList{QString::fromStdString("Unable to open file \"" + path + "\" for output.")});
    QCOMPARE(ReadFile(path), std::string("original\n"));
    QCOMPARE(Text(w), QStringLiteral("edit original\n"));
    QCOMPARE(w->statusField(0)->text(), QStringLiteral(" Changed"));
    // Closing with Yes tries again; the failure keeps the window and its text.
    boxes.answers = {QMessageBox::Yes};
    w->close();
    QVERIFY(w);
    QCOMPARE(Text(w), QStringLiteral("edit original\n"));
  }

  void changeNameAsksAndMarksTheTextChanged() {
    Boxes boxes;
    FileDialogs dialogs;
    const std::string path = file("a.txt", "alpha");
    const std::string other = file("b.txt", "beta");
    QPointer<ViewerWindow> w = Open(desktop_, features_, path, kViewerEdit);
    dialogs.names = {QString::fromStdString(other)};
    boxes.answers = {QMessageBox::No};
    QTest::keyClick(w->editor(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w->record().name, path);
    dialogs.names = {QString::fromStdString(other)};
    boxes.answers = {QMessageBox::Yes};
    QTest::keyClick(w->editor(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(boxes.texts.last(),
             QString::fromStdString("File \"" + other + "\" exists.\n\nOverwrite?"));
    QCOMPARE(w->record().name, other);
    QCOMPARE(w->statusField(0)->text(), QStringLiteral(" Changed"));
    QCOMPARE(ReadFile(other), std::string("beta"));
    boxes.answers = {QMessageBox::Yes};
    w->close();
    QTRY_VERIFY(!w);
    QCOMPARE(ReadFile(other), std::string("alpha"));
    QCOMPARE(ReadFile(path), std::string("alpha"));
  }

  void loadAndNew() {
    Boxes boxes;
    FileDialogs dialogs;
    const std::string path = file("load.txt", "loaded");
    ViewerWindow* w = Open(desktop_, features_, file("start.txt", "start"), kViewerEdit);
    dialogs.names = {QString::fromStdString(path)};
    QTest::keyClick(w->editor(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral("loaded"));
    QCOMPARE(w->record().name, path);
    // Import inserts at the cursor without touching the name.
    dialogs.names = {QString::fromStdString(path)};
    QTest::keyClick(w->editor(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(Text(w), QStringLiteral("loadedloaded"));
    QCOMPARE(w->record().name, path);
    // New asks first when the text changed.
    boxes.answers = {QMessageBox::Yes};
    QTest::keyClick(w->editor(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(boxes.texts, QStringList{"Wipe current file?"});
    QCOMPARE(Text(w), QString());
    QCOMPARE(w->windowTitle(), QStringLiteral("QX:  <Untitled>"));
    // Load cancelled: empty and untitled.
    dialogs.names = {QString()};
    QTest::keyClick(w->editor(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(w->record().name, std::string());
  }

  void searchAndReplace() {
    Boxes boxes;
    const std::string path = file("s.txt", "one two one two one");
    ViewerWindow* w = Open(desktop_, features_, path, kViewerEdit);
    auto dialogAnswer = [](const char* find, const char* replace, bool ask, bool all) {
      test::DriveDialogs<SearchReplaceDialog>([=](SearchReplaceDialog& d) {
        d.searchField()->setText(find);
        d.replaceField()->setText(replace);
        d.searchAndReplaceBox()->setChecked(ask);
        d.replaceAllBox()->setChecked(all);
        d.okayButton()->click();
      });
    };
    // Step by step: Yes replaces, No skips, the end says not found.
    dialogAnswer("one", "1", true, false);
    boxes.answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes};
    QTest::keyClick(w->editor(), Qt::Key_F4);
    QCOMPARE(Text(w), QStringLiteral("1 two one two 1"));
    QCOMPARE(boxes.texts, QStringList({"Replace with \"1\"?", "Replace with \"1\"?",
                                       "Replace with \"1\"?", "\"one\" not found."}));
    // A replacement holding the search string is not found again.
    QTest::keyClick(w->editor(), Qt::Key_Home, Qt::ControlModifier);
    dialogAnswer("two", "two two", true, false);
    boxes.answers = {QMessageBox::Yes, QMessageBox::Yes};
    boxes.texts.clear();
    QTest::keyClick(w->editor(), Qt::Key_F4);
    QCOMPARE(Text(w), QStringLiteral("1 two two one two two 1"));
    QCOMPARE(boxes.texts.size(), 3);
    // Replace All from the cursor on, asking nothing; case by Insensitive.
    QTest::keyClick(w->editor(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w->editor(), Qt::Key_Right);
    dialogAnswer("TWO", "2", false, true);
    boxes.texts.clear();
    QTest::keyClick(w->editor(), Qt::Key_F4);
    QCOMPARE(Text(w), QStringLiteral("1 2 2 one 2 2 1"));
    QVERIFY(boxes.texts.isEmpty());
    // Find next goes on replacing all, with or without Search&Replace.
    QTest::keyClick(w->editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->editor(), " two");
    QTest::keyClick(w->editor(), Qt::Key_F5);
    QCOMPARE(Text(w), QStringLiteral("1 2 2 one 2 2 1 2"));
    QVERIFY(boxes.texts.isEmpty());
    QTest::keyClick(w->editor(), Qt::Key_F6);
    QVERIFY(!w->record().insensitive);
    QTest::keyClick(w->editor(), Qt::Key_Home, Qt::ControlModifier);
    dialogAnswer("ONE", "", false, false);
    QTest::keyClick(w->editor(), Qt::Key_F4);
    QCOMPARE(boxes.texts, QStringList{"\"ONE\" not found."});
    test::DriveDialogs<SearchReplaceDialog>(nullptr);
  }

  // Replace All set earlier replaces with the replace string, even after a
  // search in viewing mode, which has no replacement of its own.
  void replaceAllAfterAViewingSearch() {
    Boxes boxes;
    Entries entries;
    ViewerWindow* w = Open(desktop_, features_, file("r.txt", "a foo b foo"), kViewerEdit);
    QTest::keyClick(w->editor(), Qt::Key_End, Qt::ControlModifier);
    test::DriveDialogs<SearchReplaceDialog>([](SearchReplaceDialog& d) {
      d.searchField()->setText("foo");
      d.replaceField()->setText("X");
      d.replaceAllBox()->setChecked(true);
      d.okayButton()->click();
    });
    QTest::keyClick(w->editor(), Qt::Key_F4);
    test::DriveDialogs<SearchReplaceDialog>(nullptr);
    QCOMPARE(boxes.texts, QStringList{"\"foo\" not found."});
    w->runCommand(ViewerWindow::kReadOnly);
    QTest::keyClick(w->pager(), Qt::Key_Home, Qt::ControlModifier);
    entries.answers = {"foo"};
    QTest::keyClick(w->pager(), Qt::Key_F4);
    QCOMPARE(w->pager()->anchorPosition(), 2u);
    w->runCommand(ViewerWindow::kReadOnly);
    QTest::keyClick(w->editor(), Qt::Key_F5);
    QCOMPARE(Text(w), QStringLiteral("a foo b X"));
  }

  void viewingSearchUsesTheStringEntry() {
    Boxes boxes;
    Entries entries;
    const std::string path = file("v.txt", "alpha\r\nBeta\r\nbeta\r\n");
    ViewerWindow* w = Open(desktop_, features_, path, 0);
    // Find next with no search string asks like Find first.
    entries.answers = {"beta"};
    QTest::keyClick(w->pager(), Qt::Key_F5);
    QCOMPARE(entries.prompts, QStringList{"Enter string for which to search:"});
    QCOMPARE(w->pager()->selectedBytes(), std::string("Beta"));
    QTest::keyClick(w->pager(), Qt::Key_F5);
    QCOMPARE(w->pager()->anchorPosition(), 13u);
    QTest::keyClick(w->pager(), Qt::Key_F5);
    QCOMPARE(boxes.texts, QStringList{"\"beta\" not found."});
    // In a Latin-1 text a letter is found by its one byte; a character
    // beyond Latin-1 is not taken for a "?".
    ViewerWindow* latin = Open(desktop_, features_, file("l.txt", "? gr\xFC\xDF\n"), 0);
    entries.answers = {"\u00FC", "\u20AC"};
    QTest::keyClick(latin->pager(), Qt::Key_F4);
    QCOMPARE(latin->pager()->selectedBytes(), std::string("\xFC"));
    QTest::keyClick(latin->pager(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(latin->pager(), Qt::Key_F4);
    QCOMPARE(boxes.texts.last(), QStringLiteral("\"\u20AC\" not found."));
    // Without regard to case an accented capital finds its small letter.
    entries.answers = {"GR\u00DC"};
    QTest::keyClick(latin->pager(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(latin->pager(), Qt::Key_F4);
    QCOMPARE(latin->pager()->selectedBytes(), std::string("gr\xFC"));
  }

  void bookmarksAndJumpToLine() {
    Entries entries;
    std::string content;
    for (int i = 1; i <= 300; ++i) content += "line " + std::to_string(i) + "\r\n";
    ViewerWindow* w = Open(desktop_, features_, file("lines.txt", content), kViewerEdit);
    w->resize(400, 300);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (bool viewing : {false, true}) {
      if (viewing) w->runCommand(ViewerWindow::kReadOnly);
      QWidget* control = w->textControl();
      entries.answers = {"120"};
      QTest::keyClick(control, Qt::Key_J, Qt::ControlModifier);
      QCOMPARE(entries.prompts.last(), QStringLiteral("Jump to which line # (1-301)?"));
      QCOMPARE(w->firstVisibleLine(), 119u);
      const long line120 = w->cursorPosition();
      // 0, past the end, or nothing typed change nothing.
      for (const char* answer : {"0", "302", ""}) {
        entries.answers = {answer};
        if (!*answer) entries.answers.clear();
        QTest::keyClick(control, Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(w->cursorPosition(), line120);
      }
      QTest::keyClick(control, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
      QTest::keyClick(control, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClick(control, Qt::Key_5, Qt::ControlModifier);  // never set
      QCOMPARE(w->cursorPosition(), 0L);
      QTest::keyClick(control, Qt::Key_3, Qt::ControlModifier);
      QCOMPARE(w->cursorPosition(), line120);
      QCOMPARE(w->firstVisibleLine(), 119u);
      QTest::keyClick(control, Qt::Key_Home, Qt::ControlModifier);
    }
    // A bookmark set while viewing points at the same place when editing.
    w->runCommand(ViewerWindow::kReadOnly);
    QTest::keyClick(w->editor(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(Text(w).left(int(w->cursorPosition())).count('\n'), 119);
    QCOMPARE(w->editor()->lineStart(w->editor()->lineOf(w->cursorPosition())), w->cursorPosition());
    // The Restore menu offers only the bookmarks that are set.
    auto* restore = qobject_cast<QMenu*>(w->menuItem(ViewerWindow::kBookmarkRestore)->parent());
    QVERIFY(restore);
    emit restore->aboutToShow();
    QVERIFY(w->menuItem(ViewerWindow::kBookmarkRestore + 2)->isEnabled());
    QVERIFY(!w->menuItem(ViewerWindow::kBookmarkRestore + 4)->isEnabled());
  }

  // A large file shows its first screen while the rest is read: more lines
  // come in, Ctrl+End pressed meanwhile ends at the real end, and a byte that
  // is not UTF-8 at the very end turns the whole text to Latin-1.
  void aLargeFileShowsItsFirstScreenWhileTheRestIsRead() {
    std::string content = LargeText();
    content += "\xE9t\xE9";
    const std::string path = file("big.txt", content);
    ViewerWindow* w = Open(desktop_, features_, path, 0);
    w->resize(400, 300);
    TextPageView* pager = w->pager();
    const std::size_t firstLines = LineCount(w);
    QVERIFY(firstLines > 20 && firstLines < 200'000);
    QVERIFY(w->statusField(1)->text().startsWith(QStringLiteral(" Viewing (reading ")));
    QVERIFY(!pager->viewport()->grab().isNull());
    QTest::keyClick(pager, Qt::Key_End, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(w->statusField(1)->text(), QStringLiteral(" Viewing"), 20000);
    QCOMPARE(w->textBytes(), content);
    QCOMPARE(pager->cursorPosition(), content.size());
    QVERIFY(w->firstVisibleLine() > firstLines);
    QTest::keyClick(pager, Qt::Key_Home, Qt::ShiftModifier);
    QApplication::clipboard()->clear();
    w->runCommand(ViewerWindow::kCopy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\u00E9t\u00E9"));
    // Reload keeps the place far into the file.
    std::ofstream(path, std::ios::app) << "\nmore";
    w->runCommand(ViewerWindow::kReload);
    QCOMPARE(pager->cursorPosition(), content.size() - 3);
    QTRY_COMPARE_WITH_TIMEOUT(w->textBytes(), content + "\nmore", 20000);
    // A viewer closed while it reads stops reading.
    delete Open(desktop_, features_, path, 0);
  }

  // Jump, search and the switch to editing need the whole text: given while
  // it is still read, they wait for it.
  void commandsThatNeedTheWholeTextWaitForIt() {
    Entries entries;
    const std::string content = LargeText() + "needle\n";
    const std::string path = file("big.txt", content);
    const std::size_t lines = std::count(content.begin(), content.end(), '\n') + 1;
    ViewerWindow* w = Open(desktop_, features_, path, 0);
    entries.answers = {QString::number(lines - 1)};
    w->runCommand(ViewerWindow::kJump);
    QCOMPARE(entries.prompts.last(),
             QStringLiteral("Jump to which line # (1-%1)?").arg(lines));
    QCOMPARE(w->cursorPosition(), long(content.size() - 7));
    delete w;
    w = Open(desktop_, features_, path, 0);
    entries.answers = {"needle"};
    w->runCommand(ViewerWindow::kFindFirst);
    QCOMPARE(w->pager()->anchorPosition(), content.size() - 7);
    delete w;
    w = Open(desktop_, features_, path, 0);
    w->runCommand(ViewerWindow::kReadOnly);
    QCOMPARE(w->statusField(1)->text(), QStringLiteral(" Editting"));
    QCOMPARE(w->editor()->bytes(), content);
  }

  // The switch from editing back to viewing lets the windows run between its
  // pieces, the text staying as it is meanwhile.
  void switchingBackToViewingKeepsTakingEvents() {
    const std::string content = LargeText();
    ViewerWindow* w = Open(desktop_, features_, file("big.txt", content), kViewerEdit);
    QCOMPARE(w->editor()->bytes(), content);
    bool ranWhileSwitching = false;
    QTimer::singleShot(0, w, [&] {
      ranWhileSwitching = !w->record().readOnly && w->editor()->isReadOnly();
    });
    w->runCommand(ViewerWindow::kReadOnly);
    QVERIFY(ranWhileSwitching);
    QCOMPARE(w->statusField(1)->text(), QStringLiteral(" Viewing"));
    QCOMPARE(w->textBytes(), content);
  }

  void autosaveTimerSavesNamedChangedTexts() {
    FileDialogs dialogs;
    TheFrame().settings.editorSaveInterval = 50;
    const std::string path = file("auto.txt", "abc");
    ViewerWindow* named = Open(desktop_, features_, path, kViewerEdit);
    QVERIFY(named->saveTimer()->isActive());
    QCOMPARE(named->saveTimer()->interval(), 50);
    dialogs.names = {QString()};
    ViewerWindow* untitled = Open(desktop_, features_, "", kViewerEdit);
    QTest::keyClicks(untitled->editor(), "nobody saves me");
    QTest::keyClicks(named->editor(), "x");
    QTRY_COMPARE(ReadFile(path), std::string("xabc"));
    QTRY_COMPARE(named->statusField(0)->text(), QString());
    QSignalSpy ticks(untitled->saveTimer(), &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 2);  // the untitled text's timer went off, and asked nothing
    QCOMPARE(dialogs.titles.size(), 1);  // only the one at opening
  }

  void savedPositionIsTakenByViewers() {
    FramePosition saved;
    saved.x = 40, saved.y = 60, saved.width = 500, saved.height = 350;
    WriteFramePosition(TheFrame().profile, kViewPosKey, saved);
    ViewerWindow* w = Open(desktop_, features_, file("p.txt", "p"), 0);
    QCOMPARE(w->size(), QSize(500, 350));
    QCOMPARE(w->geometry().topLeft(), QPoint(40, 60));
    // Editing, or keeping its place: the saved size only.
    for (unsigned options : {unsigned(kViewerEdit), unsigned(kViewerKeepPlace)}) {
      ViewerWindow* other = Open(desktop_, features_, file("q.txt", "q"), options);
      QCOMPARE(other->size(), QSize(500, 350));
      QVERIFY(other->geometry().topLeft() != QPoint(40, 60));
    }
    w->resize(420, 300);
    w->runCommand(ViewerWindow::kSavePos);
    const auto stored = ReadFramePosition(TheFrame().profile, kViewPosKey);
    QVERIFY(stored);
    QCOMPARE(QSize(stored->width, stored->height), QSize(420, 300));
  }
};

}  // namespace qx

QTEST_MAIN(qx::ViewerWindowTest)
#include "viewer_window_uitest.moc"
