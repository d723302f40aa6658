/*
 * Tests QtDesktop against real Qt widgets. Message boxes are answered by a handler that
 * DriveDialogs runs on each QMessageBox that appears, and cleanup stops that after every test
 * function. The tests cover message box answers and looks, the help window and its modality, the
 * event pump and quit, the busy notice and pointer, saving and restoring frame positions, and how
 * window ids map to widgets.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "platform/command_processor.h"
#include "platform/qt_desktop.h"
#include "support/qt_dialog_driver.h"
#include "support/temp_dir.h"

using qx::Answer;
using qx::Buttons;
using qx::FramePosition;
using qx::Icon;
using qx::QtDesktop;

// QFETCH and addColumn need these enum types registered as metatypes.
Q_DECLARE_METATYPE(Buttons)
Q_DECLARE_METATYPE(Answer)

namespace {

// The button of a box that a test presses: a standard one, or the "Enter" button.
QAbstractButton* ButtonOf(QMessageBox& box, QMessageBox::StandardButton which) {
  // NoButton stands for the box's own "Enter" button, which has no standard button, so it is found
  // by its text.
  if (which != QMessageBox::NoButton) return box.button(which);
  for (QAbstractButton* b : box.buttons())
    if (b->text() == QStringLiteral("Enter")) return b;
  return nullptr;
}

}  // namespace

class QtDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test function, so a handler never answers boxes of the next test.
  void cleanup() { qx::test::StopDrivingDialogs(); }

  void buttonSetsAnswer_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("press");  // a StandardButton, NoButton for "Enter", -1 for Escape
    QTest::addColumn<Answer>("answer");
    // The count column is how many buttons the box must show for that button set.
    QTest::newRow("ok") << Buttons::OkCancel << 2 << int(QMessageBox::Ok) << Answer::Ok;
    QTest::newRow("ok-cancel") << Buttons::OkCancel << 2 << int(QMessageBox::Cancel)
                               << Answer::Cancel;
    QTest::newRow("yes") << Buttons::YesNo << 2 << int(QMessageBox::Yes) << Answer::Yes;
    QTest::newRow("no") << Buttons::YesNo << 2 << int(QMessageBox::No) << Answer::No;
    // Escape on a box without Cancel answers No; with Cancel it answers Cancel, and on an Enter
    // box it answers Enter.
    QTest::newRow("yesno-escape") << Buttons::YesNo << 2 << -1 << Answer::No;
    QTest::newRow("three-cancel") << Buttons::YesNoCancel << 3 << int(QMessageBox::Cancel)
                                  << Answer::Cancel;
    QTest::newRow("three-escape") << Buttons::YesNoCancel << 3 << -1 << Answer::Cancel;
    QTest::newRow("cancel") << Buttons::Cancel << 1 << int(QMessageBox::Cancel) << Answer::Cancel;
    QTest::newRow("enter") << Buttons::Enter << 1 << int(QMessageBox::NoButton) << Answer::Enter;
    QTest::newRow("enter-escape") << Buttons::Enter << 1 << -1 << Answer::Enter;
  }

  void buttonSetsAnswer() {
    QFETCH(Buttons, buttons);
    QFETCH(int, count);
    QFETCH(int, press);
    QFETCH(Answer, answer);
    int seen = 0;
    qx::test::DriveDialogs<QMessageBox>([&](QMessageBox& box) {
      seen = int(box.buttons().size());
      if (press < 0) {
        QTest::keyClick(&box, Qt::Key_Escape);
        return;
      }
      QAbstractButton* b = ButtonOf(box, QMessageBox::StandardButton(press));
      // When the wanted button is missing, the box is rejected so the test ends instead of
      // waiting.
      if (b) b->click();
      else box.reject();
    });
    QtDesktop desktop;
    QCOMPARE(desktop.messageBox(qx::kDesktopWindow, "Go?", buttons, Icon::None), answer);
    QCOMPARE(seen, count);
  }

  void boxTitleTextIconAndOwner() {
    QWidget owner;
    owner.show();
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    qx::test::DriveDialogs<QMessageBox>([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      format = box.textFormat();
      icon = box.icon();
      parent = box.parentWidget();
      box.button(QMessageBox::Ok)->click();
    });
    QtDesktop desktop;
    // The text holds markup, an ampersand and blank lines, so the comparisons show the text is
    // passed as plain text without changes.
    desktop.messageBox(QtDesktop::idOf(&owner), "Delete <b>a&b</b>?\n\nReally.",
                       Buttons::OkCancel, Icon::Error);
    QCOMPARE(title, QStringLiteral("QX"));
    QCOMPARE(text, QStringLiteral("Delete <b>a&b</b>?\n\nReally."));
    QCOMPARE(format, Qt::PlainText);
    // Icon::Error comes out as QMessageBox::Critical.
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(parent, &owner);
  }

  void helpOnlyWithInstanceAndForEveryPanel() {
    QtDesktop desktop;
    // Without createHelpInstance, showHelp shows nothing and no help window exists.
    desktop.showHelp(9);
    QVERIFY(!desktop.helpWindow());
    desktop.createHelpInstance();
    desktop.showHelp(9);
    QVERIFY(desktop.helpWindow()->isVisible());
    // The expected title has two blanks between "QX:" and "Help".
    QCOMPARE(desktop.helpWindow()->windowTitle(), QStringLiteral("QX:  Help"));
    QCOMPARE(desktop.helpBrowser()->documentTitle(), QStringLiteral("Keys"));
    QVERIFY(desktop.helpBrowser()->toPlainText().contains(QStringLiteral("Ctrl+k")));
    desktop.showHelp(40);
    QCOMPARE(desktop.helpBrowser()->documentTitle(), QStringLiteral("QX"));
    // A panel number with no page still shows the window, with a "no help page" text.
    desktop.showHelp(4711);
    QVERIFY(desktop.helpBrowser()->toPlainText().contains(QStringLiteral("no help page")));
  }

  // Help asked from a modal dialog takes the input until it is closed; asked
  // from a window again, it is an ordinary window.
  void helpFromAModalDialogCanBeUsed() {
    QtDesktop desktop;
    desktop.createHelpInstance();
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    desktop.showHelp(9);
    // While a modal dialog is active, the help window itself becomes the active modal widget.
    QCOMPARE(QApplication::activeModalWidget(), desktop.helpWindow());
    desktop.helpWindow()->close();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    dialog.close();
    desktop.showHelp(9);
    QVERIFY(desktop.helpWindow()->isVisible());
    // Once no modal dialog is open, the help window is shown without modality.
    QCOMPARE(desktop.helpWindow()->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void pumpDispatchesAndTakesOutQuit() {
    QtDesktop desktop;
    bool dispatched = false;
    // A zero-time single shot is queued, so it runs only when events are processed.
    QTimer::singleShot(0, [&dispatched] { dispatched = true; });
    desktop.requestQuit();
    // The first pump after requestQuit still returns true and runs queued events. The one after it
    // returns false, so the quit request is taken out of the queue then.
    QVERIFY(desktop.pumpMessages());
    QVERIFY(dispatched);
    QVERIFY(!desktop.pumpMessages());
  }

  // The busy state of a hung command is a modal dialog whose Cancel ends the
  // command; the pointer over it is the arrow.
  void busyNoticeCancelsAHungCommand() {
    QtDesktop desktop;
    // The wait pointer is set first, to check that the busy notice shows the arrow and gives the
    // wait pointer back afterwards.
    desktop.setPointer(qx::Pointer::Wait);
    QString label;
    bool arrow = false;
    QTimer presser;
    // Every 100 ms, the presser looks for the visible busy notice among the top-level widgets. It
    // records its label and whether the arrow pointer and modality hold, then clicks its only push
    // button.
    QObject::connect(&presser, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w);
            d && d->objectName() == QStringLiteral("busyNotice") && d->isVisible()) {
          label = d->labelText();
          arrow = QApplication::overrideCursor()->shape() == Qt::ArrowCursor &&
                  d->isModal();
          d->findChild<QPushButton*>()->click();
        }
    });
    presser.start(100);
    const qx::test::TempDir dir;
    // A command that runs until the busy state's Cancel ends it.
    const qx::CommandRun run = qx::RunCommandProcessor(qx::ShellCommand::FromUser("sleep 1000"),
                                                       dir.str() + "/out", desktop);
    // The command would run far longer than the test, so it ends only through the notice's button.
    QVERIFY(run.cancelled);
    QCOMPARE(label, QStringLiteral("Still running:\nsleep 1000"));
    QVERIFY(arrow);
    // After the notice closes, the pointer is the wait pointer that was set before.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Clears the override pointer, so later tests start without one.
    desktop.setPointer(qx::Pointer::Arrow);
  }

  void pointerChangesWithoutStacking() {
    QtDesktop desktop;
    desktop.setPointer(qx::Pointer::Wait);
    // Setting the same pointer twice must not push a second override.
    desktop.setPointer(qx::Pointer::Wait);
    desktop.setPointer(qx::Pointer::Busy);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    desktop.setPointer(qx::Pointer::Arrow);
    // One Arrow call removes the override entirely, so the earlier Wait and Busy calls did not
    // stack up.
    QVERIFY(!QApplication::overrideCursor());
  }

  void framePositionRoundTrip() {
    QtDesktop desktop;
    QWidget a, b;
    a.setGeometry(100, 120, 300, 200);
    const std::optional<FramePosition> pos = desktop.framePosition(QtDesktop::idOf(&a));
    QVERIFY(pos);
    QVERIFY(!pos->minimized && !pos->maximized);
    QCOMPARE(QRect(pos->x, pos->y, pos->width, pos->height), QRect(100, 120, 300, 200));
    // The desktop window has no frame position.
    QVERIFY(!desktop.framePosition(qx::kDesktopWindow));

    FramePosition stored = *pos;
    stored.maximized = true;
    desktop.setFramePosition(QtDesktop::idOf(&b), stored);
    QVERIFY(b.windowState() & Qt::WindowMaximized);
    const std::optional<FramePosition> back = desktop.framePosition(QtDesktop::idOf(&b));
    // A maximized window still reports the geometry it had before maximizing, not the maximized
    // one.
    QVERIFY(back->maximized && !back->minimized);
    QCOMPARE(QRect(back->x, back->y, back->width, back->height), QRect(100, 120, 300, 200));

    stored.maximized = false;
    desktop.setFramePosition(QtDesktop::idOf(&b), stored);
    QCOMPARE(b.windowState() & Qt::WindowMaximized, Qt::WindowStates());
    // Taking away the maximized state brings back the stored geometry.
    QCOMPARE(b.geometry(), QRect(100, 120, 300, 200));
  }

  // A window made where a closed one lay is never taken for it: a late notice
  // for the closed window must not reach the new one.
  void idOfAClosedWindowNamesNoLaterWindow() {
    // Placement new into the same storage makes the second widget sit at the same address as the
    // first.
    alignas(QWidget) unsigned char place[sizeof(QWidget)];
    auto* closed = new (place) QWidget;
    const qx::WindowId closedId = QtDesktop::idOf(closed);
    QCOMPARE(QtDesktop::widgetOf(closedId), closed);
    closed->~QWidget();
    auto* later = new (place) QWidget;
    // The id of the destroyed widget maps to no widget, even though a new widget now has its
    // address.
    QCOMPARE(QtDesktop::widgetOf(closedId), nullptr);
    const qx::WindowId laterId = QtDesktop::idOf(later);
    // The new widget gets a new id, so ids are not just addresses.
    QVERIFY(laterId != closedId);
    QCOMPARE(QtDesktop::idOf(later), laterId);
    QCOMPARE(QtDesktop::widgetOf(laterId), later);
    later->~QWidget();
    QCOMPARE(QtDesktop::widgetOf(qx::kDesktopWindow), nullptr);
    // The desktop window and a null widget map to each other.
    QCOMPARE(QtDesktop::idOf(nullptr), qx::kDesktopWindow);
  }
};

// QTEST_MAIN builds the application object and runs every private slot as a test.
QTEST_MAIN(QtDesktopTest)
#include "qt_desktop_uitest.moc"
