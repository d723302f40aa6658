// The master frame's title, keys and menu bar.
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include "app/master_frame_window.h"
#include "app/qt_subsystem_wiring.h"
#include "launch/associate_dialog.h"
#include "platform/qt_desktop.h"
#include "support/qt_dialog_driver.h"
#include "support/temp_dir.h"

namespace qx {

// Each slot builds its own QtDesktop, SubsystemWiring and MasterFrameWindow from the wiring's
// doors, so the frame under test is wired the way qx wires it.
class MasterFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void helpKeysShowTheirPanels() {
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    MasterFrameWindow frame(wiring.doors(), {});
    // The comparison is exact, including the two spaces after the colon.
    QCOMPARE(frame.windowTitle(), QStringLiteral("QX:  Select (Master)"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    QTest::keyClick(&frame, Qt::Key_F1);  // no help instance yet: ignored
    desktop.createHelpInstance();
    // The help window exists but stays hidden, so the F1 pressed before it was created left
    // nothing to show later.
    QVERIFY(!desktop.helpWindow()->isVisible());

    struct Case {
      QKeySequence key;
      const char* page;
    };
    // Each key opens help on its own page. Hiding the window after each case means the next
    // isVisible wait can only pass because of the next key.
    for (const Case& c : {Case{QKeySequence(Qt::Key_F1), "40.html"},
                          Case{QKeySequence(Qt::CTRL | Qt::Key_K), "9.html"}}) {
      // The frame is reactivated before each key so the key reaches it rather than the help window
      // that was just shown.
      frame.activateWindow();
      QTest::keySequence(&frame, c.key);
      QTRY_VERIFY(desktop.helpWindow()->isVisible());
      // endsWith checks only the page name at the end of the browser's source URL, not the
      // directory it was loaded from.
      QVERIFY(desktop.helpBrowser()->source().toString().endsWith(c.page));
      desktop.helpWindow()->hide();
    }
  }

  void menuBarInOrderAndUnbuiltCommandsSaySo() {
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    MasterFrameWindow frame(wiring.doors(), {});
    QStringList titles;
    // The texts keep their & mnemonic markers, and the plain "F1=Help" entry sits last on the bar.
    for (QAction* a : frame.menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, QStringList({"&Files", "&Dirs", "M&asks", "&Config", "&Misc", "&End",
                                  "F1=Help"}));

    QString said;
    // DriveDialogs answers each QMessageBox as it appears and records its text. The lambda holds
    // said by reference, so later checks read the most recent box until StopDrivingDialogs ends
    // the driving.
    test::DriveDialogs<QMessageBox>([&](QMessageBox& box) {
      said = box.text();
      box.accept();
    });
    // This is the first item of the first (&Files) menu. Its text carries the shortcut after a
    // tab.
    QAction* view = frame.menuBar()->actions().first()->menu()->actions().first();
    QCOMPARE(view->text(), QStringLiteral("&View*\tF4"));
    view->trigger();
    // The quoted name keeps the asterisk but drops the & marker and the tab with its shortcut.
    QCOMPARE(said, QStringLiteral("\"View*\" is not available in this version of QX yet."));

    // Toggles and System Commands are submenus; their items are not built yet.
    auto submenu = [](QMenu* menu, const char* title) {
      // The match is on the exact text, mnemonic included. If no title matches, the result is
      // null, which the QVERIFY checks catch.
      for (QAction* a : menu->actions())
        if (a->text() == QLatin1String(title)) return a->menu();
      return static_cast<QMenu*>(nullptr);
    };
    // Index 3 is &Config and index 4 is &Misc, in the order checked above.
    QMenu* config = frame.menuBar()->actions()[3]->menu();
    QMenu* filters = submenu(submenu(config, "&Toggles"), "&Filters");
    QVERIFY(filters);
    QCOMPARE(filters->actions().first()->text(), QStringLiteral("Archives &Only\t^a"));
    QMenu* system = submenu(frame.menuBar()->actions()[4]->menu(), "&System Commands");
    QVERIFY(system);
    // System Commands holds six actions. Triggering the last one reports "Objects".
    QCOMPARE(system->actions().size(), 6);
    system->actions().last()->trigger();
    test::StopDrivingDialogs();
    QCOMPARE(said, QStringLiteral("\"Objects\" is not available in this version of QX yet."));
  }

  // Each key of the table runs its menu item; letters are case-sensitive.
  void keysRunTheirMenuItems() {
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    MasterFrameWindow frame(wiring.doors(), {});
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QString said;
    test::DriveDialogs<QMessageBox>([&](QMessageBox& box) {
      said = box.text();
      box.accept();
    });
    struct Case {
      QKeySequence key;
      const char* command;
    };
    // Modifiers choose the command: Ctrl+T and Ctrl+Shift+T differ. Ctrl+A gives "Archives Only",
    // matching the ^a shown in the Toggles/Filters menu.
    for (const Case& c : {Case{Qt::Key_F4, "View*"}, Case{Qt::CTRL | Qt::Key_T, "Tree"},
                          Case{Qt::CTRL | Qt::SHIFT | Qt::Key_T, "Set Target Path"},
                          Case{Qt::ALT | Qt::SHIFT | Qt::Key_F2, "Exec w/ Options"},
                          Case{Qt::CTRL | Qt::Key_A, "Archives Only"},
                          Case{Qt::CTRL | Qt::Key_X, "Exec"},
                          Case{Qt::CTRL | Qt::Key_F3, "Macro 5"}}) {
      // said is cleared before each key so QTRY_COMPARE cannot pass on the previous case's text.
      said.clear();
      frame.activateWindow();
      // A message box has just been accepted, so the test waits for the frame to be active before
      // sending the next key.
      QVERIFY(QTest::qWaitForWindowActive(&frame));
      QTest::keySequence(&frame, c.key);
      // QTRY_COMPARE keeps processing events until the box text arrives or the wait times out.
      QTRY_COMPARE(said, QStringLiteral("\"%1\" is not available in this version of QX yet.")
                             .arg(QString::fromUtf8(c.command)));
    }
    test::StopDrivingDialogs();
  }

  void associationsOpensTheAssociateDialog() {
    test::Sandbox sandbox;
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    MasterFrameWindow frame(wiring.doors(), {});
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Alt+F8 is expected to leave an open dialog behind. QTRY_VERIFY waits until openDialog()
    // returns a non-null one.
    QTest::keySequence(&frame, QKeySequence(Qt::ALT | Qt::Key_F8));
    QTRY_VERIFY(AssociateDialog::openDialog());
    QCOMPARE(AssociateDialog::openDialog()->windowTitle(), QStringLiteral("QX:  Associate"));
    // Deleting the dialog here ensures it does not stay open past the test.
    delete AssociateDialog::openDialog();
  }

  void handedOverPathsAreKeptInOrder() {
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    // The constructor's list seeds openedPaths. openPath appends the path with its space intact,
    // and the directory argument does not appear in the list.
    MasterFrameWindow frame(wiring.doors(), {"first.zip"});
    frame.openPath(QStringLiteral("b c.zip"), QStringLiteral("/somewhere"));
    QCOMPARE(frame.openedPaths(), QStringList({"first.zip", "b c.zip"}));
  }
};

}  // namespace qx

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(qx::MasterFrameTest)
#include "master_frame_uitest.moc"
