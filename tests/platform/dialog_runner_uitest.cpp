// RunDialog and its test hook: the hook gets the dialog once it is up and
// modal, after the runner's own first step; the drivers of tests/support hand
// each dialog to the driver of its class.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "platform/qt_dialog_runner.h"
#include "support/qt_dialog_driver.h"

namespace qx {

class DialogRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { test::StopDrivingDialogs(); }

  void theHookDrivesTheShownDialog() {
    QDialog dialog;
    auto* entry = new QLineEdit(&dialog);
    QStringList steps;
    dialogShownHook = [&](QDialog& shown) {
      steps << QStringLiteral("hook");
      QCOMPARE(&shown, &dialog);
      QVERIFY(shown.isVisible());
      QCOMPARE(QApplication::activeModalWidget(), &shown);
      QTest::keyClicks(entry, "typed");
      shown.accept();
    };
    const int result = RunDialog(dialog, [&] {
      steps << QStringLiteral("first");
      QVERIFY(dialog.isVisible());
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(steps, (QStringList{"first", "hook"}));
    QCOMPARE(entry->text(), QStringLiteral("typed"));
    QVERIFY(!dialog.isVisible());
  }

  void withoutAHookTheFirstStepStillRuns() {
    QDialog dialog;
    bool ran = false;
    QCOMPARE(RunDialog(dialog, [&] {
               ran = true;
               dialog.reject();
             }),
             int(QDialog::Rejected));
    QVERIFY(ran);
  }

  // A dialog holds up the window it belongs to; another window still takes
  // clicks while it is up.
  void aDialogHoldsUpOnlyItsOwnWindow() {
    QPushButton owner(QStringLiteral("owner")), other(QStringLiteral("other"));
    int ownerClicks = 0, otherClicks = 0;
    connect(&owner, &QPushButton::clicked, [&] { ++ownerClicks; });
    connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    owner.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QDialog dialog(&owner);
    RunDialog(dialog, [&] {
      for (QPushButton* button : {&owner, &other})
        QTest::mouseClick(button->windowHandle(), Qt::LeftButton, {}, button->rect().center());
      dialog.accept();
    });
    QCOMPARE(ownerClicks, 0);
    QCOMPARE(otherClicks, 1);
  }

  // A message box shown from a driven dialog goes to the message box driver;
  // each driver keeps to its class, the nearest one winning.
  void driversStandSideBySide() {
    QStringList seen;
    test::DriveDialogs<QMessageBox>([&](QMessageBox& box) {
      seen << box.text();
      box.accept();
    });
    test::DriveDialogs<QDialog>([&](QDialog& dialog) {
      seen << dialog.windowTitle();
      QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QX"), QStringLiteral("inner"),
                      QMessageBox::Ok, &dialog);
      RunDialog(box);
      dialog.accept();
    });
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("outer"));
    QCOMPARE(RunDialog(dialog), int(QDialog::Accepted));
    QCOMPARE(seen, (QStringList{"outer", "inner"}));

    // A driver given again takes the place of the one before.
    test::DriveDialogs<QDialog>([&](QDialog& d) {
      seen << QStringLiteral("again");
      d.reject();
    });
    QCOMPARE(RunDialog(dialog), int(QDialog::Rejected));
    QCOMPARE(seen.last(), QStringLiteral("again"));

    test::DriveDialogs<QDialog>(nullptr);
    test::DriveDialogs<QMessageBox>(nullptr);
    QVERIFY(!dialogShownHook);
  }
};

}  // namespace qx

QTEST_MAIN(qx::DialogRunnerTest)
#include "dialog_runner_uitest.moc"
