// The String Entry dialog: its prompt, limit and answers.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "support/qt_dialog_driver.h"

namespace qx {

class StringEntryDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls cleanup after every test function, so dialog handlers queued by one test do not
  // act on the dialogs of the next.
  void cleanup() { test::StopDrivingDialogs(); }

  // Each row types a text, ends the dialog with Okay, Cancel or Escape, and gives the expected
  // return value and the resulting string. The last row types 300 characters and expects only 255.
  void answers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("end");  // 0 Okay, 1 Cancel, 2 Escape
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("answer");
    QTest::newRow("okay") << "new dir" << 0 << true << "new dir";
    QTest::newRow("okay empty") << "" << 0 << true << "";
    QTest::newRow("cancel") << "typed" << 1 << false << "";
    QTest::newRow("escape") << "typed" << 2 << false << "";
    QTest::newRow("cut at 255") << QString(300, 'x') << 0 << true << QString(255, 'x');
  }

  void answers() {
    QFETCH(QString, typed);
    QFETCH(int, end);
    QFETCH(bool, result);
    QFETCH(QString, answer);
    QtDesktop desktop;
    QString title, prompt;
    // The handler records the title and prompt before typing and ending the dialog, so the checks
    // made after AskString returns see what the dialog showed.
    test::DriveDialogs<StringEntryDialog>([&](StringEntryDialog& d) {
      title = d.windowTitle();
      prompt = d.promptLabel()->text();
      QTest::keyClicks(d.entry(), typed);
      if (end == 0) d.okayButton()->click();
      if (end == 1) d.cancelButton()->click();
      if (end == 2) QTest::keyClick(d.entry(), Qt::Key_Escape);
    });
    // The text starts non-empty so the cancel and escape rows show that AskString leaves it empty
    // instead of keeping the old value.
    std::string text = "left over";
    QCOMPARE(AskString(desktop, nullptr, "Enter name for new directory:", text), result);
    QCOMPARE(QString::fromStdString(text), answer);
    QCOMPARE(title, QStringLiteral("QX:  String Entry"));
    QCOMPARE(prompt, QStringLiteral("Enter name for new directory:"));
  }

  void helpExplainsTheDialog() {
    QtDesktop desktop;
    QString said;
    // This handler records the help text and accepts the box. That lets the Help click inside the
    // entry dialog return, so the Cancel click can follow.
    test::DriveDialogs<QMessageBox>([&](QMessageBox& box) {
      said = box.text();
      box.accept();
    });
    test::DriveDialogs<StringEntryDialog>([](StringEntryDialog& d) {
      d.helpButton()->click();
      d.cancelButton()->click();
    });
    std::string text;
    QVERIFY(!AskString(desktop, nullptr, "Prompt", text));
    QCOMPARE(said, QStringLiteral("Enter the desired text into the entry field.  Click Okay when "
                                  "done, or Cancel to abort."));
  }
};

}  // namespace qx

QTEST_MAIN(qx::StringEntryDialogTest)
#include "string_entry_dialog_uitest.moc"
