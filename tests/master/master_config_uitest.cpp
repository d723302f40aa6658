// The master window's Config toggles, Save Everything, Restore defaults,
// About, End and Escape, driven as a user would in a sandbox.
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "frame/frame_state.h"
#include "frame/qt_command_table.h"
#include "launch/secure_mode.h"
#include "launch/secure_mode_state.h"
#include "master/about_dialog.h"
#include "master/master_window.h"
#include "support/contents_windows.h"
#include "support/master_windows.h"
#include "support/message_box_answers.h"
#include "support/qt_dialog_driver.h"
#include "support/recording_desktop.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"

namespace qx {

namespace {
namespace fs = std::filesystem;
using M = MasterWindow;
constexpr int kWaitMs = 20000;
}  // namespace

class MasterConfigTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> box_;
  test::RecordingDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  std::unique_ptr<test::MessageBoxAnswers> boxes_;
  QPointer<MasterWindow> main_;

  fs::path dir() const { return box_->dir.path() / "w"; }

  MasterWindow* open() {
    fs::current_path(dir());
    auto* window = new MasterWindow(MasterDoors{doors_.doors});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return nullptr;
    if (!QTest::qWaitFor([&] { return !window->filling(); }, kWaitMs)) return nullptr;
    return window;
  }
  bool refilled(MasterWindow& w) {
    test::SettleEvents();  // a posted fill is under way
    return QTest::qWaitFor([&] { return !w.filling(); }, kWaitMs);
  }
  std::string stored(const std::string& key) {
    return TheFrame().profile.readText(key, "<absent>", std::string::npos).value_or("<closed>");
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    QVERIFY(test::PrepareMasterWork(*box_, desktop_, dir()));
    QVERIFY(OpenProfile(TheFrame().profile));
    boxes_ = std::make_unique<test::MessageBoxAnswers>(QMessageBox::Yes, QMessageBox::Ok);
    if (!main_) main_ = open();  // the first window made is the main window
    QVERIFY(main_);
  }

  void cleanup() {
    for (MasterWindow* w : findChildrenOfApp())
      if (w != main_) w->close();
    test::SettleEvents();
    CloseProfile(TheFrame().profile);
    boxes_.reset();
    TheFrame().RunningAsShell = false;
    box_.reset();
  }

  // With AutoSave off a toggle acts at once but the profile keeps its value
  // until Save Everything; Restore defaults brings back what it holds, and is
  // enabled only while AutoSave is off.
  void toggleSaveEverythingAndRestoreDefaults() {
    box_->dir.write("w/.hidden", "x");
    box_->dir.write("w/seen", "x");
    main_->runCommand(M::kRescan);
    QVERIFY(refilled(*main_));
    QCOMPARE(main_->listedNames(), std::vector<std::string>{"seen"});
    TheFrame().profile.writeSwitch("Hidden", false);

    main_->menuItem(M::kHidden)->trigger();
    QVERIFY(refilled(*main_));
    QCOMPARE(main_->listedNames(), (std::vector<std::string>{".hidden", "seen"}));
    QVERIFY(main_->menuItem(M::kHidden)->isChecked());
    QCOMPARE(stored("Hidden"), std::string("0"));

    main_->runCommand(M::kRestoreDefaults);
    QVERIFY(refilled(*main_));
    QVERIFY(!TheFrame().settings.showHidden);
    QVERIFY(!main_->menuItem(M::kHidden)->isChecked());
    QCOMPARE(main_->listedNames(), std::vector<std::string>{"seen"});

    main_->runCommand(M::kHidden);
    TheFrame().settings.masks[0] = "*.zip";
    main_->runCommand(M::kSaveEverything);
    QCOMPARE(stored("Hidden"), std::string("1"));
    QCOMPARE(stored("Mask#0"), std::string("*.zip"));

    main_->runCommand(M::kAutosave);
    QVERIFY(!main_->menuItem(M::kRestoreDefaults)->isEnabled());
    QCOMPARE(stored("AutoSave"), std::string("1"));
    main_->runCommand(M::kHidden);
    QCOMPARE(stored("Hidden"), std::string("0"));
    main_->runCommand(M::kAutosave);
    QVERIFY(main_->menuItem(M::kRestoreDefaults)->isEnabled());
    QVERIFY(refilled(*main_));
  }

  // "Classic Keys" gives F2 back to Rescan in the lists (Rename keeps
  // Ctrl+Shift+R) and Ctrl+Z to the command prompt (Undo last delete keeps
  // Alt+Backspace), and the menus show it; off again, F2 renames and Ctrl+Z
  // undoes the delete. The toggle is kept in the profile.
  void classicKeysGiveF2ToRescanAndCtrlZToTheCommandPrompt() {
    KeyDispatcher* keys = nullptr;
    for (QObject* child : main_->children())
      if ((keys = dynamic_cast<KeyDispatcher*>(child))) break;
    QVERIFY(keys);
    QListView* list = main_->fileList();
    auto commandOfF2 = [&] {
      QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
      return keys->commandFor(f2, list);
    };
    auto commandOfCtrlZ = [&] {
      QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
      return keys->commandFor(z, list);
    };
    auto keyText = [&](int command) {
      return main_->menuItem(command)->text().section('\t', 1);
    };
    TheFrame().settings.autoSave = true;
    QCOMPARE(commandOfF2(), std::optional<int>(M::kRename));
    QCOMPARE(keyText(M::kRename), QStringLiteral("F2"));
    QCOMPARE(keyText(M::kRescan), QStringLiteral("Ctrl+R"));
    QCOMPARE(commandOfCtrlZ(), std::optional<int>(M::kUndoDelete));
    QCOMPARE(keyText(M::kUndoDelete), QStringLiteral("Ctrl+Z"));
    QCOMPARE(keyText(M::kCommandPrompt), QStringLiteral("F9"));

    main_->menuItem(M::kClassicKeys)->trigger();
    QVERIFY(main_->menuItem(M::kClassicKeys)->isChecked());
    QCOMPARE(stored("ClassicKeys"), std::string("1"));
    QCOMPARE(commandOfF2(), std::optional<int>(M::kRescan));
    QCOMPARE(keyText(M::kRescan), QStringLiteral("F2"));
    QCOMPARE(keyText(M::kRename), QStringLiteral("Ctrl+Shift+R"));
    QCOMPARE(keyText(M::kExecWithArgs), QStringLiteral("Ctrl+Alt+F2"));
    QCOMPARE(commandOfCtrlZ(), std::optional<int>(M::kCommandPrompt));
    QCOMPARE(keyText(M::kCommandPrompt), QStringLiteral("F9"));
    QCOMPARE(keyText(M::kUndoDelete), QStringLiteral("Alt+Backspace"));
    main_->runCommand(M::kRescan);
    QVERIFY(refilled(*main_));
    std::ofstream(main_->record().currentDirectory + "/new.txt") << "x";
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F2);
    QVERIFY(refilled(*main_));
    const std::vector<std::string> names = main_->listedNames();
    QVERIFY(std::find(names.begin(), names.end(), "new.txt") != names.end());

    main_->menuItem(M::kClassicKeys)->trigger();
    QCOMPARE(stored("ClassicKeys"), std::string("0"));
    QCOMPARE(commandOfF2(), std::optional<int>(M::kRename));
    QCOMPARE(keyText(M::kRename), QStringLiteral("F2"));
    QCOMPARE(keyText(M::kRescan), QStringLiteral("Ctrl+R"));
    QCOMPARE(keyText(M::kExecWithArgs), QStringLiteral("Ctrl+Shift+X"));
    QCOMPARE(commandOfCtrlZ(), std::optional<int>(M::kUndoDelete));
    TheFrame().settings.autoSave = false;
  }

  void launcherModeShowsInTheDefaultAction() {
    TheFrame().settings.launcherMode = false;
    main_->runCommand(M::kLauncherMode);
    QCOMPARE(main_->menuItem(M::kArcView)->text(), QStringLiteral("ArcView/&Exec\tF6"));
    main_->runCommand(M::kLauncherMode);
    QCOMPARE(main_->menuItem(M::kArcView)->text(), QStringLiteral("&ArcView\tF6"));
    QVERIFY(refilled(*main_));
  }

  void aboutShowsTheVersionOnItsButton() {
    QString shown;
    test::DriveDialogs<AboutDialog>([&](AboutDialog& d) {
      shown = d.versionButton()->text();
      d.versionButton()->click();
    });
    main_->runCommand(M::kAbout);
    test::DriveDialogs<AboutDialog>(nullptr);
    QCOMPARE(shown, QStringLiteral("v1.60"));
  }

  // Escape closes a clone, but not in launcher mode.
  void escapeInAClone() {
    QPointer<MasterWindow> watched = openClone();
    QVERIFY(watched);
    MasterWindow* clone = watched;
    TheFrame().settings.launcherMode = true;
    clone->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(clone));
    QTest::keyClick(clone, Qt::Key_Escape);
    test::SettleEvents();
    QVERIFY(watched && watched->isVisible());
    TheFrame().settings.launcherMode = false;
    QTest::keyClick(clone, Qt::Key_Escape);
    QTRY_VERIFY(!watched);
    QVERIFY(main_->isVisible());
  }

  // "Don't Confirm Exit": opening the End menu ends the window at once.
  void dontConfirmExitEndsOnOpeningTheMenu() {
    QPointer<MasterWindow> watched = openClone();
    QVERIFY(watched);
    MasterWindow* clone = watched;
    TheFrame().settings.dontConfirmExit = true;
    auto* end = qobject_cast<QMenu*>(clone->menuItem(M::kEnd)->parent());
    QVERIFY(end);
    emit end->aboutToShow();
    QTRY_VERIFY(!watched);
    TheFrame().settings.dontConfirmExit = false;
  }

  // Standing in for the shell, End in the main window offers a shutdown; the
  // command that failed leaves QX running, one that started hides it.
  void endInTheShellsMainWindowOffersAShutdown() {
    TheFrame().RunningAsShell = true;
    TheFrame().profile.writeText(kShutdownCommandKey, "false");
    QTest::keyClick(main_, Qt::Key_Escape);  // ignored in the shell's main window
    QCOMPARE(boxes_->texts.size(), 0);
    boxes_->answers = {QMessageBox::No};
    main_->runCommand(M::kEnd);
    QCOMPARE(boxes_->texts.size(), 1);
    QVERIFY(boxes_->texts[0].startsWith("Do you really want to shut down the operating system?"));
    main_->runCommand(M::kEnd);  // Yes, but the command fails
    QVERIFY(main_->isVisible());
    QVERIFY(!TheSecureMode().shuttingDown);

    const fs::path record = box_->dir.path() / "shut down";
    TheFrame().profile.writeText(kShutdownCommandKey, "touch '" + record.string() + "'");
    main_->runCommand(M::kEnd);
    QVERIFY(fs::exists(record));
    QVERIFY(TheSecureMode().shuttingDown);
    QVERIFY(!main_->isVisible());
    QApplication::restoreOverrideCursor();
    TheSecureMode().shuttingDown = false;
    main_->show();
  }

  // Last: Escape in the main window ends QX.
  void escapeInTheMainWindowEndsQx() {
    TheFrame().settings.launcherMode = false;
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTest::keyClick(main_, Qt::Key_Escape);
    QTRY_VERIFY(!main_);
  }

 private:
  static QList<MasterWindow*> findChildrenOfApp() {
    QList<MasterWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<MasterWindow*>(w)) found << m;
    return found;
  }
  // A clone of the main window once its lists are filled; none after a failure.
  MasterWindow* openClone() {
    main_->runCommand(M::kClone);
    if (!QTest::qWaitFor([&] { return findClone() != nullptr; }, kWaitMs)) return nullptr;
    MasterWindow* clone = findClone();
    return refilled(*clone) ? clone : nullptr;
  }
  MasterWindow* findClone() const {
    for (MasterWindow* m : findChildrenOfApp())
      if (m != main_ && m->isVisible()) return m;
    return nullptr;
  }
};

}  // namespace qx

QTEST_MAIN(qx::MasterConfigTest)
#include "master_config_uitest.moc"
