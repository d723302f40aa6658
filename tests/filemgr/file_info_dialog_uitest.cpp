// The File Info dialog driven through its widgets: what it shows, its
// limits, Help, and that only Okay writes the record.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "filemgr/file_info_dialog.h"
#include "filemgr/qt_file_op_dialogs.h"
#include "frame/frame_state.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"

namespace qx {

// The callback given to DriveDialogs is set up before dialogs_.fileInfo opens the dialog, so it
// acts on that dialog; each test then checks what fileInfo returned and whether the record
// changed.
class FileInfoDialogTest : public QObject {
  Q_OBJECT

 private:
  test::ScriptedDesktop desktop_;
  // dialogs_ shows its message boxes through desktop_, so Help's box turns up in desktop_.boxes;
  // desktop_ is declared first and is therefore built before dialogs_ takes it.
  QtFileOpDialogs dialogs_{desktop_, TheFrame().settings};

  // The record each test starts from and compares against: readOnly and archived set, hidden and
  // system left at their defaults, and every stamp field distinct so a swapped spin box shows up.
  static FileStatus Record() {
    FileStatus s;
    s.modified = {2003, 11, 9, 17, 5, 58};
    s.readOnly = s.archived = true;
    return s;
  }

 private slots:
  void showsTheRecordWithinItsLimits() {
    FileStatus s = Record();
    test::DriveDialogs<FileInfoDialog>([](FileInfoDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  File Info"));
      // Gathered into a vector so that one comparison reports all six spin-box values when it
      // fails.
      const int shown[6] = {d.year()->value(), d.month()->value(), d.day()->value(),
                            d.hour()->value(), d.minute()->value(), d.second()->value()};
      QCOMPARE(std::vector<int>(shown, shown + 6), (std::vector<int>{2003, 11, 9, 17, 5, 58}));
      QCOMPARE(d.year()->minimum(), 1980);
      QCOMPARE(d.year()->maximum(), 2100);
      QCOMPARE(d.day()->maximum(), 31);
      QCOMPARE(d.second()->maximum(), 59);
      QVERIFY(d.readOnly()->isChecked() && d.archived()->isChecked());
      QVERIFY(!d.hidden()->isChecked() && !d.system()->isChecked());
      // The year is moved to its maximum before Cancel, so the later comparison proves that a real
      // edit is discarded.
      d.year()->setValue(2100);
      d.reject();  // Cancel leaves the record alone
    });
    QVERIFY(!dialogs_.fileInfo(1, s, true));
    QCOMPARE(s, Record());
  }

  void okayWritesAndHelpStays() {
    FileStatus s = Record();
    test::DriveDialogs<FileInfoDialog>([this](FileInfoDialog& d) {
      d.helpButton()->click();
      QVERIFY(d.isVisible());
      d.year()->setValue(2100);
      d.hidden()->setChecked(true);
      d.readOnly()->setChecked(false);
      d.okayButton()->click();
    });
    // Only Okay copies the widgets back into s: year, hidden and readOnly differ from Record, and
    // everything else stays as it was.
    QVERIFY(dialogs_.fileInfo(1, s, true));
    QCOMPARE(desktop_.boxes.back().text,
             std::string("Change the file's time, date and attributes if desired, then click "
                         "Okay.  Click Cancel to abort."));
    QVERIFY(desktop_.boxes.back().icon == Icon::Information);
    FileStatus wanted = Record();
    wanted.modified.year = 2100;
    wanted.readOnly = false;
    wanted.hidden = true;
    QCOMPARE(s, wanted);
  }

  // Without user attributes system and archived cannot be changed.
  void withoutUserAttributesSystemAndArchivedAreOff() {
    FileStatus s = Record();
    test::DriveDialogs<FileInfoDialog>([](FileInfoDialog& d) {
      QVERIFY(!d.archived()->isEnabled() && !d.archived()->isChecked());
      QVERIFY(!d.system()->isEnabled());
      d.okayButton()->click();
    });
    // With false, archived shows unchecked although Record sets it, yet Okay hands back the
    // record's own archived value untouched.
    QVERIFY(dialogs_.fileInfo(1, s, false));
    QCOMPARE(s, Record());
  }
};

}  // namespace qx

QTEST_MAIN(qx::FileInfoDialogTest)
#include "file_info_dialog_uitest.moc"
