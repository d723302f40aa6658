/*
 * Runs the Qt group windows on a real QtDesktop, driving dialogs through callbacks and answering
 * message boxes from a queue. Each test starts in a new sandbox with fresh frame settings, profile
 * and secure-mode state, and the groups as LoadGroups gives them. The tests expect the first of
 * these groups to be Example. Cleanup takes this down again, and widgets are reached through the
 * window id a group holds.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "frame/frame_state.h"
#include "frame/password_hash.h"
#include "launch/add_program_dialog.h"
#include "launch/copy_move_program_dialog.h"
#include "launch/group_editor_dialog.h"
#include "launch/group_manager_window.h"
#include "launch/group_window.h"
#include "launch/lockup_dialog.h"
#include "launch/qt_group_windows.h"
#include "platform/qt_desktop.h"
#include "support/launch_windows_double.h"
#include "support/message_box_answers.h"
#include "support/qt_dialog_driver.h"
#include "support/temp_dir.h"

using namespace qx;

namespace {

QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
  return items;
}

void Select(QListWidget& list, const QString& text) {
  // value(0) is null when nothing matches, so the list is left with no current item.
  list.setCurrentItem(list.findItems(text, Qt::MatchExactly).value(0));
}

GroupManagerWindow* Manager(QtGroupWindows& groups) {
  return qobject_cast<GroupManagerWindow*>(QtDesktop::widgetOf(groups.groupManager()));
}

// Runs the application's loop until it is told to quit or `ms` pass; true
// when it was told to quit.
bool QuitsWithin(int ms) {
  // A single-shot timer marks the timeout and exits the loop; any other exit means something asked
  // the application to quit.
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    timedOut = true;
    QApplication::exit(0);
  });
  timer.start(ms);
  QApplication::exec();
  return !timedOut;
}

}  // namespace

class GroupWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    box = std::make_unique<test::Sandbox>();
    box->env.set("DPATH", box->dir.str());
    TheFrame().settings = Settings();
    TheFrame().profile.open((box->dir.path() / "QX.INI").string());
    TheSecureMode() = SecureModeState();
    LoadGroups();
    desktop = std::make_unique<QtDesktop>();
    groups = std::make_unique<QtGroupWindows>(*desktop, launch, noMaster);
  }
  void cleanup() {
    // Dialog driving stops first, the windows go before the desktop they live on, and the sandbox
    // goes last, after its profile is closed.
    test::StopDrivingDialogs();
    groups.reset();
    desktop.reset();
    DiscardAllGroups();
    TheFrame().profile.close();
    box.reset();
  }

  void commandTablesAreSound() {
    QCOMPARE(CommandTableFaults(GroupWindow::commandTable()), QStringList());
    QCOMPARE(CommandTableFaults(GroupManagerWindow::commandTable()), QStringList());
  }

  void managerListsGroupsAndEnterOpensTheGroupSorted() {
    groups->openGroupManager();
    GroupManagerWindow* manager = Manager(*groups);
    QVERIFY(manager);
    // Only Example is listed. Enter on it opens its window with the entries sorted and saves the
    // window's position at once.
    QCOMPARE(Items(*manager->list()), QStringList{"Example"});
    QCOMPARE(manager->exitItem()->text(), QStringLiteral("E&xit\tF3"));
    Select(*manager->list(), "Example");
    QTest::keyClick(manager->list(), Qt::Key_Return);
    ProgramGroup& example = *TheGroups().groups[0];
    auto* window = qobject_cast<GroupWindow*>(QtDesktop::widgetOf(example.window));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Example"));
    QCOMPARE(Items(*window->list()).first(), QStringLiteral("Calculator"));
    QCOMPARE(Items(*window->list()).last(), QStringLiteral("Zip w/ Password"));
    QVERIFY2(TheFrame().profile.readData("EXAMPLE: POS", 36), "saved at once");
  }

  void addProgramRefusesADuplicateAndStaysOpen() {
    ProgramGroup& example = *TheGroups().groups[0];
    groups->openGroupWindow(example, 0);
    auto* window = qobject_cast<GroupWindow*>(QtDesktop::widgetOf(example.window));
    test::MessageBoxAnswers boxes;
    int shown = 0;
    // Runs when the dialog shows. The first accept is refused because Pulse exists, compared
    // trimmed and ignoring case, so the dialog stays open; the second adds Sleepy minimized with
    // Keep.
    test::DriveDialogs<AddProgramDialog>([&](AddProgramDialog& d) {
      ++shown;
      QVERIFY(!d.window(0)->isChecked() && !d.window(GroupProgram::kMaximized)->isChecked());
      d.title()->setText(" pulse ");
      d.command()->setText("true");
      d.accept();
      QVERIFY(d.isVisible());
      d.title()->setText("Sleepy");
      d.window(GroupProgram::kMinimized)->setChecked(true);
      d.option(GroupProgram::kKeep)->setChecked(true);
      d.accept();
    });
    window->runCommand(GroupWindow::kAdd);
    QCOMPARE(shown, 1);
    QCOMPARE(boxes.texts, QStringList{"You already have an entry titled \"pulse\""});
    QVERIFY(Items(*window->list()).contains("Sleepy"));
    const GroupProgram* added = example.find("Sleepy");
    QVERIFY(added);
    QCOMPARE(int(added->flags()), GroupProgram::kMinimized | GroupProgram::kKeep);
    // Adding writes the groups file.
    QVERIFY(std::filesystem::exists(box->dir.path() / "QXGROUP.QX2"));
  }

  void moveGoesThroughTheCopyMoveDialogAndRefillsBothWindows() {
    auto games = std::make_unique<ProgramGroup>();
    games->title = "Games";
    ProgramGroup& target = *games;
    AppendGroup(std::move(games));
    ProgramGroup& example = *TheGroups().groups[0];
    groups->openGroupWindow(example, 0);
    groups->openGroupWindow(target, 0);
    auto* window = qobject_cast<GroupWindow*>(QtDesktop::widgetOf(example.window));
    auto* other = qobject_cast<GroupWindow*>(QtDesktop::widgetOf(target.window));
    // The list offers every group, the source included. Accept with nothing selected leaves the
    // dialog open, and Enter on Games completes the move.
    test::DriveDialogs<CopyMoveProgramDialog>([](CopyMoveProgramDialog& d) {
      QCOMPARE(Items(*d.list()), (QStringList{"Example", "Games"}));
      d.accept();  // no selection: a beep, the dialog stays
      QVERIFY(d.isVisible());
      Select(*d.list(), "Games");
      QTest::keyClick(d.list(), Qt::Key_Return);
    });
    Select(*window->list(), "Pulse");
    window->runCommand(GroupWindow::kMove);
    QVERIFY(!Items(*window->list()).contains("Pulse"));
    QCOMPARE(Items(*other->list()), QStringList{"Pulse"});
  }

  void withoutMasterWindowClosingTheManagerEndsTheProgram() {
    groups->openGroupManager();
    // With NoMasterWindow, closing the manager must quit the application within 3 s.
    QTimer::singleShot(0, Manager(*groups), &QWidget::close);
    QVERIFY(QuitsWithin(3000));
  }

  void withAPasswordExitAsksToShutDownAndARefusalKeepsQxRunning() {
    TheFrame().settings.passwordHash = MakePasswordHash("pw").value();
    // The shutdown command is false, which only fails, so the Yes answer ends in a refused
    // shutdown.
    TheFrame().profile.writeText("ShutdownCommand", "false");
    groups->openGroupManager();
    QPointer<GroupManagerWindow> manager = Manager(*groups);
    // With a password set, Exit becomes Shutdown.
    QCOMPARE(manager->exitItem()->text(), QStringLiteral("Shutdown\tF3"));

    test::MessageBoxAnswers boxes(QMessageBox::Yes);
    manager->runCommand(GroupManagerWindow::kExit);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts[0].startsWith("Do you really want to shut down"));
    // The QPointer goes null if the manager is deleted, so a live pointer shows QX kept running.
    QVERIFY2(manager, "a refused shutdown leaves QX running");
  }

  // The screen lock is in plain view: what is typed is not shown, and the
  // keyboard stays in its field whatever else takes the focus.
  void lockupHidesWhatIsTypedAndKeepsTheFocusInItsField() {
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    other.show();
    LockupDialog dialog(nullptr, "Enter password to unlock:");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.entry()->echoMode(), QLineEdit::Password);
    QTRY_VERIFY(dialog.entry()->hasFocus());
    // Another window is activated and its field focused; the dialog's entry must take the focus
    // back.
    other.activateWindow();
    elsewhere->setFocus();
    QTRY_VERIFY(dialog.entry()->hasFocus());
    QTest::keyClicks(dialog.entry(), "12345678901x");
    // All it holds, one more than a password keeps, for the command to refuse.
    QCOMPARE(dialog.text(), std::string("12345678901"));
  }

  void closingTheLastGroupWindowBringsTheManagerBack() {
    ProgramGroup& example = *TheGroups().groups[0];
    groups->openGroupWindow(example, 0);
    // An open group window hides the manager; closing the last one sets its id to 0 and shows the
    // manager again.
    QVERIFY(!groups->groupManager());
    QtDesktop::widgetOf(example.window)->close();
    QCOMPARE(example.window, WindowId{0});
    QVERIFY(groups->groupManager());
  }

  // A window opened without a saved place keeps the one the window manager
  // gives it, not the one it had before it was shown; a saved place stays.
  void theFirstPlaceOfAWindowIsSaved() {
    ProgramGroup& example = *TheGroups().groups[0];
    // Saved x of Example, or the default x when nothing is saved.
    const auto savedX = [] {
      return ReadFramePosition(TheFrame().profile, "EXAMPLE: POS").value_or(FramePosition{}).x;
    };
    groups->openGroupWindow(example, 0);
    QWidget* window = QtDesktop::widgetOf(example.window);
    window->move(250, 140);
    const int placed = window->geometry().x();
    // After the first move the saved x equals the window's place, and the later move leaves it.
    QCOMPARE(savedX(), placed);
    window->move(400, 300);
    QCOMPARE(savedX(), placed);

    window->close();
    groups->openGroupWindow(example, 0);
    QtDesktop::widgetOf(example.window)->move(500, 320);
    QCOMPARE(savedX(), placed);
  }

  void groupEditorRenamesAnOpenGroupsWindow() {
    ProgramGroup& example = *TheGroups().groups[0];
    groups->openGroupWindow(example, 0);
    groups->openGroupManager();
    GroupManagerWindow* manager = Manager(*groups);
    // The editor shows the current title. Renaming to Tools with Start minimized must update the
    // manager list, the open window's title and the group's flag.
    test::DriveDialogs<GroupEditorDialog>([](GroupEditorDialog& d) {
      QCOMPARE(d.title()->text(), QStringLiteral("Example"));
      d.title()->setText("Tools");
      d.flag(ProgramGroup::kStartMinimized)->setChecked(true);
      d.accept();
    });
    Select(*manager->list(), "Example");
    manager->runCommand(GroupManagerWindow::kEdit);
    QCOMPARE(Items(*manager->list()), QStringList{"Tools"});
    QCOMPARE(QtDesktop::widgetOf(example.window)->windowTitle(), QStringLiteral("Tools"));
    QVERIFY(example.startMinimized);
  }

 private:
  std::unique_ptr<test::Sandbox> box;
  std::unique_ptr<QtDesktop> desktop;
  test::LaunchWindowsDouble launch;
  NoMasterWindow noMaster;
  // Declared last so it is destroyed first, while launch, noMaster and the desktop it refers to
  // still exist.
  std::unique_ptr<QtGroupWindows> groups;
};

QTEST_MAIN(GroupWindowsTest)
#include "group_windows_uitest.moc"
