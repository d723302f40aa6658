/*
 * Qt tests of the launch dialogs, run against a scripted desktop that records message boxes, help
 * panels and tones instead of showing them. The two input dialogs are modal, so each of those
 * tests installs a script with test::DriveDialogs before the Ask call that shows the dialog; that
 * call returns only once the script has closed it. The association dialog is modeless, so those
 * tests open it and then act on the instance that AssociateDialog::openDialog returns. init and
 * cleanup rebuild all shared state around every test, since associations, launch flags and frame
 * settings are process-wide.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "frame/frame_state.h"
#include "launch/associate_dialog.h"
#include "launch/association.h"
#include "launch/program_input_dialog.h"
#include "launch/program_inputs_dialog.h"
#include "platform/qt_desktop.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

using namespace qx;
namespace fs = std::filesystem;

namespace {

using test::ButtonNamed;
using test::RadioNamed;

// Counts visible top-level association dialogs, so a test can show that a second open reuses the
// first window instead of adding one.
int OpenAssociateDialogs() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<AssociateDialog*>(w) && w->isVisible()) ++n;
  return n;
}

}  // namespace

class LaunchDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    box = std::make_unique<test::Sandbox>();
    // DPATH is set to the sandbox, so the tests look for QXASSOC.QX2 under box->dir.
    box->env.set("DPATH", box->dir.str());
    desktop = std::make_unique<test::ScriptedDesktop>();
    // Every test starts from exactly these two rows; the later checks for counts of 2, 1 and 3
    // depend on it.
    TheAssociations().list = {{"*.txt", "true %*", {}}, {"*.c", "true", {}}};
    CurrentLaunchFlags() = {};
    // With confirmDelete on, a Del asks first, which is why the delete test queues a Yes answer.
    TheFrame().settings.confirmDelete = true;
  }
  void cleanup() {
    test::StopDrivingDialogs();
    // A dialog a test left open is deleted here, before the desktop it was opened with is reset,
    // so the next test's open starts from none.
    if (AssociateDialog* d = AssociateDialog::openDialog()) delete d;
    desktop.reset();
    box.reset();
  }

  void programInputsOkayTakesTextAndOptions() {
    test::DriveDialogs<ProgramInputsDialog>([](ProgramInputsDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Program Inputs"));
      // The flags passed in set only the second field, and Maximized comes up checked; the call
      // below then returns {false, false, true, true} once Minimized and the check box are chosen.
      QVERIFY(RadioNamed(d, "Maximized")->isChecked());
      QVERIFY(RadioNamed(d, "Default") != nullptr);
      auto* entry = d.findChild<QLineEdit*>();
      QCOMPARE(entry->text(), QStringLiteral("old"));
      QCOMPARE(entry->maxLength(), 1000);
      // The Help button shows panel 57, as the help check after the call shows.
      ButtonNamed(d, "Help")->click();
      entry->setText(QStringLiteral("a 'b c'"));
      RadioNamed(d, "Minimized")->click();
      d.findChild<QCheckBox*>()->setChecked(true);
      ButtonNamed(d, "Okay")->click();
    });
    std::string text = "old";
    LaunchFlags launch{false, true, false, false};
    QVERIFY(AskProgramInputs(*desktop, 0, text, launch));
    QCOMPARE(text, std::string("a 'b c'"));
    QVERIFY((launch == LaunchFlags{false, false, true, true}));
    QCOMPARE(desktop->helpPanels, std::vector<int>{57});
  }

  void programInputsCancelChangesNothing() {
    test::DriveDialogs<ProgramInputsDialog>([](ProgramInputsDialog& d) {
      // Flags with no window field set ({false, false, false, true}) show Default checked.
      QVERIFY(RadioNamed(d, "Default")->isChecked());
      d.findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
      RadioNamed(d, "Full Screen")->click();
      // Escape cancels, so the text typed and the Full Screen choice above must not reach the
      // caller's variables.
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    std::string text = "kept";
    LaunchFlags launch{false, false, false, true};
    QVERIFY(!AskProgramInputs(*desktop, 0, text, launch));
    QCOMPARE(text, std::string("kept"));
    QVERIFY((launch == LaunchFlags{false, false, false, true}));
  }

  void programInputTakesOneLongText() {
    test::DriveDialogs<ProgramInputDialog>([](ProgramInputDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Program input"));
      auto* entry = d.findChild<QLineEdit*>();
      QCOMPARE(entry->maxLength(), 10240);
      ButtonNamed(d, "Help")->click();
      // The key click reaches the dialog's F1 handling only while it is the active window; Help
      // and F1 each record panel 57, hence {57, 57}.
      QApplication::setActiveWindow(&d);
      QTest::keyClick(entry, Qt::Key_F1);
      entry->setText(QStringLiteral("--help"));
      // Return accepts the dialog, as Okay does in the first test.
      QTest::keyClick(entry, Qt::Key_Return);
    });
    std::string text;
    QVERIFY(AskProgramInput(*desktop, 0, text));
    QCOMPARE(text, std::string("--help"));
    QCOMPARE(desktop->helpPanels, (std::vector<int>{57, 57}));
  }

  void associateDialogIsSingle() {
    // OpenAssociateDialog returns at once, leaving the dialog reachable through openDialog.
    OpenAssociateDialog(*desktop, 0);
    AssociateDialog* first = AssociateDialog::openDialog();
    QVERIFY(first);
    first->showMinimized();
    // A second open finds the minimized dialog, restores it and returns it rather than building
    // another.
    OpenAssociateDialog(*desktop, 0);
    QCOMPARE(AssociateDialog::openDialog(), first);
    QCOMPARE(OpenAssociateDialogs(), 1);
    QVERIFY(!first->isMinimized());
    QCOMPARE(first->windowTitle(), QStringLiteral("QX:  Associate"));
  }

  void associateAddAppendsAndExitSaves() {
    // The current launch flags seed the dialog: with the last field set, Keep shows checked.
    CurrentLaunchFlags() = {false, false, false, true};
    OpenAssociateDialog(*desktop, 0);
    AssociateDialog& d = *AssociateDialog::openDialog();
    QCOMPARE(d.list()->count(), 2);
    QCOMPARE(d.list()->item(0)->text(), QStringLiteral("*.txt -=> true %*"));
    QVERIFY(d.defaultKind()->isChecked());
    QVERIFY(d.keep()->isChecked());
    QCOMPARE(d.pattern()->maxLength(), 32);
    QCOMPARE(d.program()->maxLength(), 1010);

    d.pattern()->setText(QStringLiteral("*.log"));
    // The program is 205 characters, within the 1010 limit; the list row below shows a shortened
    // form: "*.log -=> true " followed by only 94 x's.
    d.program()->setText(QStringLiteral("true ") + QString(200, QLatin1Char('x')));
    d.maximized()->click();
    ButtonNamed(d, "Add")->click();
    QCOMPARE(d.list()->count(), 3);
    QCOMPARE(d.list()->item(2)->text(),
             QStringLiteral("*.log -=> true ") + QString(94, QLatin1Char('x')));
    // Add changes only the dialog's list; the file is written when the dialog exits.
    QVERIFY(!fs::exists(box->dir.path() / "QXASSOC.QX2"));
    ButtonNamed(d, "Exit")->click();
    QTRY_VERIFY(AssociateDialog::openDialog() == nullptr);

    TheAssociations().list.clear();
    QCOMPARE(LoadAssociations(*desktop), 0);
    QCOMPARE(TheAssociations().list.size(), std::size_t{3});
    // The saved flags combine the Maximized click with Keep taken from the current launch flags.
    QVERIFY((TheAssociations().list[2].launch == LaunchFlags{false, true, false, true}));
    QVERIFY(desktop->boxes.empty());
  }

  void associateEditThenAddReplacesInPlace() {
    OpenAssociateDialog(*desktop, 0);
    AssociateDialog& d = *AssociateDialog::openDialog();
    d.list()->setCurrentRow(0);
    ButtonNamed(d, "Edit")->click();
    QCOMPARE(d.pattern()->text(), QStringLiteral("*.txt"));
    QCOMPARE(d.program()->text(), QStringLiteral("true %*"));
    d.pattern()->setText(QStringLiteral("*.TXT"));
    d.program()->setText(QStringLiteral("false %*"));
    // Add on an edited row puts up a box; answering Yes replaces row 0 in place, so the count
    // stays 2.
    desktop->answers = {Answer::Yes};
    ButtonNamed(d, "Add")->click();
    QCOMPARE(d.list()->count(), 2);
    QCOMPARE(d.list()->item(0)->text(), QStringLiteral("*.TXT -=> false %*"));
    ButtonNamed(d, "Help")->click();
    QApplication::setActiveWindow(&d);
    QTest::keyClick(d.list(), Qt::Key_F1);
    // The dialog uses help panel 46, both through the Help button and through F1 on the list.
    QCOMPARE(desktop->helpPanels, (std::vector<int>{46, 46}));
    QTest::keyClick(&d, Qt::Key_Escape);
    QTRY_VERIFY(AssociateDialog::openDialog() == nullptr);
    // Escape also saves, and the file holds each entry as a pattern line followed by its program
    // line.
    QVERIFY(test::ReadFile(box->dir.path() / "QXASSOC.QX2").find("*.TXT\nfalse %*\n") !=
            std::string::npos);
  }

  void associateSavesOnlyAfterAChange() {
    OpenAssociateDialog(*desktop, 0);
    // Closing with no change writes no file.
    AssociateDialog::openDialog()->close();
    QTRY_VERIFY(AssociateDialog::openDialog() == nullptr);
    QVERIFY(!fs::exists(box->dir.path() / "QXASSOC.QX2"));

    // A Del without a selection is refused, yet counts as a change.
    OpenAssociateDialog(*desktop, 0);
    AssociateDialog& d = *AssociateDialog::openDialog();
    ButtonNamed(d, "Del")->click();
    // A row that only has the focus, as after tabbing into the list, is no selection.
    d.list()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ButtonNamed(d, "Del")->click();
    // Both refused Dels sound a tone and delete nothing.
    QCOMPARE(desktop->tones.size(), std::size_t{2});
    QCOMPARE(d.list()->count(), 2);
    d.list()->setCurrentRow(1);
    desktop->answers = {Answer::Yes};
    ButtonNamed(d, "Del")->click();
    QCOMPARE(d.list()->count(), 1);
    // The confirmation names the pattern of the selected row.
    QCOMPARE(desktop->boxes.back().text, std::string("Delete association for \"*.c\"?"));
    d.close();
    QTRY_VERIFY(AssociateDialog::openDialog() == nullptr);
    // The refused Dels count as a change, so closing this time writes the file, even though the
    // final list is smaller.
    QVERIFY(fs::exists(box->dir.path() / "QXASSOC.QX2"));
    QCOMPARE(TheAssociations().list.size(), std::size_t{1});
  }

  // QX ending destroys the dialog with its owner, unclosed: the change is saved.
  void associateChangesSurviveTheOwnersEnd() {
    auto* owner = new QWidget;
    // idOf gives the owner widget's id on the desktop, so the dialog is owned by a real window
    // that the test can delete.
    OpenAssociateDialog(*desktop, QtDesktop::idOf(owner));
    AssociateDialog& d = *AssociateDialog::openDialog();
    d.pattern()->setText(QStringLiteral("*.log"));
    d.program()->setText(QStringLiteral("true"));
    ButtonNamed(d, "Add")->click();
    delete owner;
    // Deleting the owner destroys the dialog immediately, so no QTRY wait is needed before the
    // file is checked.
    QCOMPARE(AssociateDialog::openDialog(), nullptr);
    QVERIFY(test::ReadFile(box->dir.path() / "QXASSOC.QX2").find("*.log\ntrue\n") !=
            std::string::npos);
  }

 private:
  // Both members are rebuilt in init and reset in cleanup, so no test sees another's files or
  // recorded boxes.
  std::unique_ptr<test::Sandbox> box;
  std::unique_ptr<test::ScriptedDesktop> desktop;
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(LaunchDialogsTest)
#include "launch_dialogs_uitest.moc"
