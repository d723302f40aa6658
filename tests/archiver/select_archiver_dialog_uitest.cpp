// Select Archiver driven through its widgets: the rows of both uses, UseAny,
// the refusal of entries that cannot create archives, Cancel and Escape.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "archiver/archiver_dialogs.h"
#include "archiver/select_archiver_dialog.h"
#include "frame/frame_state.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"

using namespace qx;
using test::ButtonNamed;

namespace {

// Both list and extract commands are set on every entry; only `canCreate` gives an add command, so
// the entries built without it are the ones the creating rows below mark unusable.
ArcType Entry(const char* id, const char* signature, bool canCreate) {
  ArcType t;
  t.id = id;
  t.signature = signature;
  t.listCmd = "true";
  t.extractCmd = "true";
  if (canCreate) t.addCmd = "true";
  return t;
}

// Reads the item texts in list order, so a comparison checks the order as well as the rows.
QStringList Rows(const SelectArchiverDialog& d) {
  QStringList rows;
  for (int i = 0; i < d.list()->count(); ++i) rows << d.list()->item(i)->text();
  return rows;
}

}  // namespace

class SelectArchiverDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test: the entries, the UseAny setting and the recorded tones start fresh, so
  // tones counted later come from that test alone.
  void init() {
    // Two entries of one signature, a long id that cannot create, and two
    // without an id, one of them able to create.
    list.entries = {Entry("ZIP", "PK", true), Entry("ZIP2", "PK", true),
                    Entry("VERYLONGARCHIVERNAME", "C", false), Entry("", "D", true),
                    Entry("", "E", false)};
    TheFrame().settings.useAnyArchiver = false;
    desktop = test::ScriptedDesktop();
  }
  void cleanup() { test::StopDrivingDialogs(); }

  // In the creating use without UseAny, ZIP2 is left out because it shares the "PK" signature with
  // ZIP, and the long id is cut to twelve characters ("VERYLONGARCH") before " <Unusable>".
  // Entries without an id show "?" when any entry may be chosen and "<Unknown/Unusable>" when
  // creating.
  void rowsOfBothUses_data() {
    QTest::addColumn<bool>("creating");
    QTest::addColumn<bool>("useAny");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("any entry") << false << false
                               << QStringList{"ZIP", "ZIP2", "VERYLONGARCHIVERNAME", "?", "?"};
    QTest::newRow("any entry, UseAny") << false << true
                                       << QStringList{"ZIP", "ZIP2", "VERYLONGARCHIVERNAME",
                                                      "?", "?"};
    QTest::newRow("creating") << true << false
                              << QStringList{"ZIP", "VERYLONGARCH <Unusable>",
                                             "<Unknown/Unusable>", "<Unknown/Unusable>"};
    QTest::newRow("creating, UseAny")
        << true << true
        << QStringList{"ZIP", "ZIP2", "VERYLONGARCH <Unusable>", "<Unknown/Unusable>",
                       "<Unknown/Unusable>"};
  }
  void rowsOfBothUses() {
    QFETCH(bool, creating);
    QFETCH(bool, useAny);
    QFETCH(QStringList, rows);
    TheFrame().settings.useAnyArchiver = useAny;
    QStringList shown;
    test::DriveDialogs<SelectArchiverDialog>([&](SelectArchiverDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Select Archiver"));
      QCOMPARE(d.findChild<QLabel*>()->text(), QStringLiteral("Listed:"));
      shown = Rows(d);
      // Rejecting closes the dialog, so SelectArchiver returns false once the rows are read.
      d.reject();
    });
    // A current choice passed in selects the creating use here; a null one selects the use that
    // takes any entry.
    const ArcType* choice = creating ? list.head() : nullptr;
    QVERIFY(!SelectArchiver(desktop, 0, list, choice));
    QCOMPARE(shown, rows);
  }

  // The creating use refuses an unusable row and takes the first of two
  // entries with one signature.
  void creatingRefusesUnusableEntries() {
    test::DriveDialogs<SelectArchiverDialog>([&](SelectArchiverDialog& d) {
      // Each refused Okay keeps the dialog open and records a tone; there are three refusals in
      // all, checked below.
      ButtonNamed(d, "Okay")->click();  // no row selected
      QVERIFY(d.isVisible());
      // With ZIP2 hidden, row 1 is "VERYLONGARCH <Unusable>"; the refusal also clears the
      // selection.
      d.list()->setCurrentRow(1);
      ButtonNamed(d, "Okay")->click();
      QVERIFY(d.isVisible());
      QVERIFY(d.list()->selectedItems().isEmpty());
      d.list()->setCurrentRow(2);  // "<Unknown/Unusable>": no id
      ButtonNamed(d, "Okay")->click();
      QVERIFY(d.isVisible());
      // Row 0 is ZIP, the first of the two "PK" entries, which closes the dialog.
      d.list()->setCurrentRow(0);
      ButtonNamed(d, "Okay")->click();
    });
    const ArcType* choice = list.head();
    QVERIFY(SelectArchiver(desktop, 0, list, choice));
    QCOMPARE(choice, &list.entries.front());
    QCOMPARE(desktop.tones.size(), 3u);
    for (const test::RecordedTone& t : desktop.tones) {
      QCOMPARE(t.hz, 100);
      QCOMPARE(t.ms, 100);
    }
  }

  void anyEntryTakesEveryRow() {
    test::DriveDialogs<SelectArchiverDialog>([](SelectArchiverDialog& d) {
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      // Row 4 is the last entry, with neither an id nor an add command, which this use still
      // accepts.
      const QPoint row = d.list()->visualItemRect(d.list()->item(4)).center();
      // A real double click: the first click selects, the second chooses.
      QTest::mouseClick(d.list()->viewport(), Qt::LeftButton, {}, row);
      QTest::mouseDClick(d.list()->viewport(), Qt::LeftButton, {}, row);
      // If the double click did not close the dialog, rejecting it makes the check below fail
      // instead of leaving the test waiting.
      if (d.isVisible()) d.reject();
    });
    const ArcType* choice = nullptr;
    QVERIFY(SelectArchiver(desktop, 0, list, choice));
    QCOMPARE(choice, &list.entries.back());
    QVERIFY(desktop.tones.empty());
  }

  void cancelAndEscapeChooseNothing() {
    // Pass 0 uses Cancel and pass 1 Escape; a row is already selected and the choice starts
    // non-null, so the check shows the selection is dropped and the choice is cleared.
    for (int way = 0; way < 2; ++way) {
      test::DriveDialogs<SelectArchiverDialog>([way](SelectArchiverDialog& d) {
        d.list()->setCurrentRow(0);
        if (way == 0)
          ButtonNamed(d, "Cancel")->click();
        else
          QTest::keyClick(&d, Qt::Key_Escape);
      });
      const ArcType* choice = list.head();
      QVERIFY(!SelectArchiver(desktop, 0, list, choice));
      QCOMPARE(choice, nullptr);
    }
  }

 private:
  ArcTypeList list;
  test::ScriptedDesktop desktop;
};

QTEST_MAIN(SelectArchiverDialogTest)
#include "select_archiver_dialog_uitest.moc"
