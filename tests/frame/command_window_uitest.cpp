// The base of the command windows: its menus and keys from the table, F1=Help
// in the bar's corner, posted commands that wait for the one under way, Tab
// cycling, the End menu that "Don't Confirm Exit" skips, the stored position
// and the macro keys.
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QtTest>

#include "frame/frame_state.h"
#include "frame/qt_command_window.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {

namespace {

// Command ids. kEnd to kSlow follow kOpen as 11 to 14, and kMacro starts the macro keys at 100,
// clear of them.
enum { kOpen = 10, kEnd, kHelp, kNext, kSlow, kMacro = 100 };

const CommandTable& Table() {
  // Built once on first call and shared by every Window. AddMacroKeys appends the macro key
  // entries, numbered from kMacro and named under "t".
  static const CommandTable table = [] {
    CommandTable t = {
        Menu("~Files"),
          Item("~Open", kOpen, Qt::Key_F4).named("t.open"),
        Menu("~End"),
          Item("~End", kEnd, Qt::Key_F3).named("t.end"),
        BarItem("F1=Help", kHelp, Qt::Key_F1).named("t.help"),
        Keys(kNext, Qt::Key_Tab).named("t.next"),
        Keys(kSlow, Qt::Key_F9).named("t.slow"),
    };
    AddMacroKeys(t, kMacro, QStringLiteral("t"));
    return t;
  }();
  return table;
}

// Runs its commands into `ran`; kSlow pumps events while it runs, as a
// command's loop or dialog does.
class Window : public CommandWindow {
 public:
  // The focus order field then list is the ring that kNext's moveFocus walks. The position is kept
  // under "TestPos". The End action is recorded as -kEnd so a test can tell it from running kEnd.
  explicit Window(Desktop& desktop) : CommandWindow(desktop, Table()) {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(field);
    layout->addWidget(list);
    setCentralWidget(client);
    setFocusOrder({field, list});
    keepPosition("TestPos", false);
    endWithoutMenu(kEnd, [this] { ran << -kEnd; });
  }

  // A macro key is recorded as its negated slot, which the first test expects as -23 for Ctrl+F12.
  void runCommand(int command) override {
    if (const auto slot = macroSlot(command)) {
      ran << -*slot;
      return;
    }
    ran << command;
    if (command == kNext) moveFocus(1);
    if (command != kSlow) return;
    // running_ marks kSlow as under way while it pumps events. The kOpen posted here must not run
    // inside processEvents; postWaiting releases it afterwards.
    running_ = true;
    post(kOpen);
    QCoreApplication::processEvents();
    running_ = false;
    postWaiting();
  }

  using CommandWindow::storedPosition;
  using CommandWindow::storePosition;

  QLineEdit* field = new QLineEdit(this);
  QListWidget* list = new QListWidget(this);
  QList<int> ran;
};

}  // namespace

class CommandWindowTest : public QObject {
  Q_OBJECT

 private:
  test::ScriptedDesktop desktop_;

 private slots:
  void menusKeysAndTheHelpCorner() {
    Window w(desktop_);
    // The table's "~" becomes Qt's "&" mnemonic, and the key is shown after a tab.
    QCOMPARE(w.menuItem(kOpen)->text(), QStringLiteral("&Open\tF4"));
    QCOMPARE(w.menuItem(kOpen)->objectName(), QStringLiteral("t.open"));
    // The F1=Help item lives in a separate menu bar in the top-right corner, not in the main bar.
    QVERIFY(!w.menuBar()->actions().contains(w.menuItem(kHelp)));
    auto* corner = qobject_cast<QMenuBar*>(w.menuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(corner);
    QCOMPARE(corner->actions(), QList<QAction*>{w.menuItem(kHelp)});
    w.show();
    QTest::keyClick(w.field, Qt::Key_F4);
    QTest::keyClick(w.field, Qt::Key_F1);
    // Shift+F1 is expected to arrive as command 0.
    QTest::keyClick(w.field, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(w.field, Qt::Key_F12, Qt::ControlModifier);
    QCOMPARE(w.ran, (QList<int>{kOpen, kHelp, 0, -23}));
  }

  // A command posted while another one runs waits for it.
  void aPostedCommandWaitsForTheOneUnderWay() {
    Window w(desktop_);
    // runCommand returns with only kSlow recorded. kOpen then arrives from the event loop, hence
    // QTRY_COMPARE.
    w.runCommand(kSlow);
    QCOMPARE(w.ran, QList<int>{kSlow});
    QTRY_COMPARE(w.ran, (QList<int>{kSlow, kOpen}));
  }

  void tabGoesRoundTheFocusOrder() {
    Window w(desktop_);
    w.show();
    QApplication::setActiveWindow(&w);
    QTRY_VERIFY(w.isActiveWindow());
    w.list->setFocus();
    // Focus is asked for, then waited on, since the window must be active first.
    QTRY_COMPARE(w.focusControl(), static_cast<QWidget*>(w.list));
    QTest::keyClick(w.list, Qt::Key_Tab);
    // Tab from the last control wraps to the first. focusControl changes at once, while real focus
    // may follow later.
    QCOMPARE(w.focusControl(), static_cast<QWidget*>(w.field));
    QTRY_VERIFY(w.field->hasFocus());
  }

  void theEndMenuOpensOnlyWhileExitIsConfirmed() {
    Window w(desktop_);
    auto* end = qobject_cast<QMenu*>(w.menuItem(kEnd)->parent());
    QVERIFY(end);
    // dontConfirmExit is frame-wide, so it is set back to false at the end for the other tests.
    TheFrame().settings.dontConfirmExit = false;
    // Emitting aboutToShow stands for opening the menu. With exit confirmed, the End action is not
    // run.
    emit end->aboutToShow();
    QVERIFY(w.ran.isEmpty());
    TheFrame().settings.dontConfirmExit = true;
    emit end->aboutToShow();
    QCOMPARE(w.ran, QList<int>{-kEnd});
    TheFrame().settings.dontConfirmExit = false;
  }

  void thePositionIsKeptUnderItsKey() {
    test::Sandbox box;
    // A profile in a sandbox starts empty, so no position is stored yet.
    TheFrame().profile.open((box.dir.path() / "QX.INI").string());
    Window w(desktop_);
    QVERIFY(!w.storedPosition());
    FramePosition place;
    place.width = 300;
    place.height = 200;
    // The scripted desktop reports this size for the window, and storePosition saves what it
    // reads.
    desktop_.setFramePosition(QtDesktop::idOf(&w), place);
    w.storePosition();
    const auto stored = w.storedPosition();
    QVERIFY(stored);
    QCOMPARE(stored->width, 300);
    QCOMPARE(stored->height, 200);
    TheFrame().profile.close();
  }
};

}  // namespace qx

QTEST_MAIN(qx::CommandWindowTest)
#include "command_window_uitest.moc"
