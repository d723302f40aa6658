// The system tools' dialogs: Background, Objects with Create Object, and Set
// Priority, driven through their widgets.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>
#include <filesystem>

#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "sysutil/background_dialog.h"
#include "sysutil/create_object_dialog.h"
#include "sysutil/objects_dialog.h"
#include "sysutil/set_priority_dialog.h"

namespace qx {

class SysutilDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Drivers are process-wide, so each test function's drivers are removed before the next function
  // runs.
  void cleanup() { test::StopDrivingDialogs(); }

  void backgroundChoice_data() {
    QTest::addColumn<QString>("press");  // a radio button's text, or "" for none
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("okay");
    QTest::addColumn<int>("style");
    // The colour row presses Tiled yet expects Color: a checked colour box wins over the style
    // chosen.
    QTest::newRow("colour") << "Tiled" << true << true << int(BackgroundStyle::Color);
    QTest::newRow("tiled") << "Tiled" << false << true << int(BackgroundStyle::Tiled);
    QTest::newRow("scaled") << "Scaled" << false << true << int(BackgroundStyle::Scaled);
    QTest::newRow("deflt") << "Deflt" << false << true << int(BackgroundStyle::Default);
    // With no radio button pressed, the style is Default.
    QTest::newRow("none chosen") << "" << false << true << int(BackgroundStyle::Default);
    // Cancel reports Color with no colour, whatever was pressed.
    QTest::newRow("cancel") << "Tiled" << true << false << int(BackgroundStyle::Color);
  }

  void backgroundChoice() {
    QFETCH(QString, press);
    QFETCH(bool, colour);
    QFETCH(bool, okay);
    QFETCH(int, style);
    test::ScriptedDesktop desktop;
    BackgroundDialog dialog(desktop, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QX:  Background"));
    QCOMPARE(dialog.colourSpin()->text(), QStringLiteral("Pale yellow"));
    // One step down from the first entry, Pale yellow, wraps round to Dark blue, the colour the
    // choice should then carry as 0x000080.
    dialog.colourSpin()->stepDown();  // wraps round to the last colour
    QCOMPARE(dialog.colourSpin()->text(), QStringLiteral("Dark blue"));
    if (!press.isEmpty()) test::RadioNamed(dialog, qPrintable(press))->click();
    dialog.colourBox()->setChecked(colour);
    // RunDialog hands the shown dialog to this driver, which ends it with Okay or Cancel.
    test::DriveDialogs<BackgroundDialog>([&](BackgroundDialog& d) {
      test::ButtonNamed(d, okay ? "Okay" : "Cancel")->click();
    });
    RunDialog(dialog);
    const BackgroundChoice choice = dialog.choice();
    QCOMPARE(int(choice.style), style);
    QCOMPARE(choice.colour.has_value(), colour && okay);
    if (choice.colour) QCOMPARE(*choice.colour, 0x000080u);
  }

  // Create Object refuses an empty Setup and stays; DelLast then removes the
  // object made, and beeps the second time.
  void createObjectThenDelLastTwice() {
    test::Sandbox sandbox;
    test::ScriptedDesktop desktop;
    bool stayedOpen = false;
    QString title;
    test::DriveDialogs<CreateObjectDialog>([&](CreateObjectDialog& d) {
      title = d.windowTitle();
      QCOMPARE(d.locationField()->text(), QStringLiteral("<WP_DESKTOP>"));
      QCOMPARE(d.setupField()->text(), QStringLiteral("OBJECTID=<QX_WPDataFile>"));
      // With Setup emptied, Okay shows the recorded box and leaves the dialog open with no result
      // yet.
      d.setupField()->clear();
      d.okayButton()->click();
      stayedOpen = d.isVisible() && d.result() == 0;
      // The second Okay, now with an OBJECTID, makes the object, which the test expects as
      // QX_made.desktop in the sandbox home's Desktop directory.
      d.titleField()->setText(QStringLiteral("/d/made.txt"));
      d.setupField()->setText(QStringLiteral("OBJECTID=<QX_made>"));
      d.okayButton()->click();
    });
    const std::string made = sandbox.dir.str() + "/home/Desktop/QX_made.desktop";
    bool existed = false;
    test::DriveDialogs<ObjectsDialog>([&](ObjectsDialog& d) {
      const auto found = d.classList()->findItems(QStringLiteral("WPDataFile"), Qt::MatchExactly);
      QCOMPARE(found.size(), 1);
      d.classList()->setCurrentItem(found.front());
      test::ButtonNamed(d, "Create")->click();
      // This is checked inside the driver, between Create and DelLast, because the file is gone by
      // the time OpenObjectsDialog returns.
      existed = std::filesystem::exists(made);
      test::ButtonNamed(d, "DelLast")->click();
      // The second DelLast has nothing left to remove, which gives the one 100 Hz tone checked
      // below.
      test::ButtonNamed(d, "DelLast")->click();
      test::ButtonNamed(d, "Exit")->click();
    });
    // Both drivers run inside this call: the Objects dialog's Create opens the Create Object
    // dialog, whose driver was given first.
    OpenObjectsDialog(desktop, kDesktopWindow, {"WPProgram", "WPDataFile", "WPFolder"}, false);
    QCOMPARE(title, QStringLiteral("QX:  Create \"WPDataFile\" object"));
    QVERIFY(stayedOpen);
    QCOMPARE(desktop.boxes.size(), std::size_t(1));
    QCOMPARE(desktop.boxes[0].text,
             std::string("Need at least an OBJECTID=<?} in Setup; don't play here."));
    QVERIFY(existed);
    QVERIFY(!std::filesystem::exists(made));
    QCOMPARE(desktop.tones.size(), std::size_t(1));
    QCOMPARE(desktop.tones[0].hz, 100);
  }

  void objectClassesListSortedByTheDescendingSetting() {
    test::ScriptedDesktop desktop;
    QStringList listed;
    test::DriveDialogs<ObjectsDialog>([&](ObjectsDialog& d) {
      for (int i = 0; i < d.classList()->count(); ++i) listed << d.classList()->item(i)->text();
      // The dialog is rejected at once; only the order of the list is checked.
      d.reject();
    });
    OpenObjectsDialog(desktop, kDesktopWindow, {"WPBitmap", "WPProgram", "WPFolder"}, true);
    // With true, the three names come back in descending order.
    QCOMPARE(listed, (QStringList{"WPProgram", "WPFolder", "WPBitmap"}));
  }

  void setPriorityAnswers() {
    test::ScriptedDesktop desktop;
    test::DriveDialogs<SetPriorityDialog>([&](SetPriorityDialog& d) {
      QCOMPARE(d.classSpin()->value(), 2);
      QCOMPARE(d.deltaSpin()->value(), 0);
      d.classSpin()->setValue(9);  // held to 1..4
      // -40 is held to -31, the lowest delta the spin allows, as the check below shows.
      d.deltaSpin()->setValue(-40);
      test::ButtonNamed(d, "Set")->click();
    });
    const auto choice = AskPriority(desktop, nullptr);
    QVERIFY(choice);
    QCOMPARE(choice->priorityClass, 4);
    QCOMPARE(choice->delta, -31);
    test::DriveDialogs<SetPriorityDialog>([](SetPriorityDialog& d) {
      // Escape closes the dialog without Set, so AskPriority returns no choice.
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    QVERIFY(!AskPriority(desktop, nullptr));
  }
};

}  // namespace qx

QTEST_MAIN(qx::SysutilDialogsTest)
#include "sysutil_dialogs_uitest.moc"
