// The Mass File Management dialog driven through its widgets in a sandbox:
// collecting, removing, +All, Act's refusals, Copy onto itself, and the way
// to a command through "Pick Cmd".
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "filemgr/qt_file_op_dialogs.h"
#include "frame/frame_state.h"
#include "launch/program_groups.h"
#include "master/command_dialogs.h"
#include "master/mass_file_dialog.h"
#include "support/contents_windows.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {

namespace fs = std::filesystem;

class MassFileDialogTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> box_;
  test::ScriptedDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  QtFileOpDialogs dialogs_{desktop_, TheFrame().settings};

  std::string dir() const { return (box_->dir.path() / "w").string(); }

  // Runs the dialog on "w" with `drive` playing the user, then Exit.
  void run(const std::function<void(MassFileDialog&)>& drive) {
    test::DriveDialogs<MassFileDialog>([&](MassFileDialog& d) {
      drive(d);
      d.exitButton()->click();
    });
    RunMassFileManagement(doors_.doors, dialogs_, nullptr, dir());
    test::DriveDialogs<MassFileDialog>(nullptr);
  }
  static QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  static void SelectAllFiles(MassFileDialog& d) {
    for (int i = 0; i < d.files()->count(); ++i) d.files()->item(i)->setSelected(true);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    test::PrepareContentsWork(box_->dir.path());
    TheFrame().settings.showFileInfo = false;
    // Sessions run their command directly instead of in a terminal window.
    const fs::path terminal =
        box_->dir.write("bin/terminal", "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n");
    fs::permissions(terminal, fs::perms(0755));
    box_->env.set("TERMINAL", terminal.string());
    box_->dir.write("w/a", "12345");
    box_->dir.write("w/b", "123");
    desktop_.boxes.clear();
    desktop_.answers.clear();
  }
  void cleanup() {
    DiscardAllGroups();
    box_.reset();
  }

  void collectRemoveAndAll() {
    run([&](MassFileDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Mass File Management"));
      QCOMPARE(d.maskField()->text(), QStringLiteral("*"));
      QCOMPARE(Texts(d.files()), QStringList({"a", "b"}));
      QVERIFY(d.pickCommandBox()->isHidden());  // no "COMMANDS" group
      SelectAllFiles(d);
      d.addButton()->click();
      QCOMPARE(Texts(d.collected()), QStringList({QString::fromStdString(dir() + "/a"),
                                                  QString::fromStdString(dir() + "/b")}));
      QVERIFY(Texts(d.files()).isEmpty());
      QCOMPARE(d.countLabel()->text(), QStringLiteral("2"));
      QCOMPARE(d.sizeLabel()->text(), QStringLiteral("8"));

      d.collected()->item(0)->setSelected(true);
      d.removeButton()->click();
      QCOMPARE(Texts(d.files()), QStringList({"a"}));
      QCOMPARE(d.sizeLabel()->text(), QStringLiteral("3"));
      QCOMPARE(d.countLabel()->text(), QStringLiteral("1"));

      // +All right after ">> Add >>" selects every file of "Files".
      box_->dir.write("w/c", "x");
      d.maskField()->setText(QStringLiteral("*"));
      // The mask field refills "Files" on losing the focus.
      QFocusEvent out(QEvent::FocusOut);
      QApplication::sendEvent(d.maskField(), &out);
      QCOMPARE(Texts(d.files()), QStringList({"a", "c"}));
      d.files()->item(0)->setSelected(true);
      d.addButton()->click();
      d.allButton()->click();
      QCOMPARE(d.files()->selectedItems().size(), d.files()->count());
      QCOMPARE(d.files()->count(), 1);
    });
  }

  void actRefusesWithoutFilesOrAction() {
    run([&](MassFileDialog& d) {
      d.actButton()->click();
      d.files()->item(0)->setSelected(true);
      d.addButton()->click();
      d.actButton()->click();
      QCOMPARE(d.countLabel()->text(), QStringLiteral("1"));  // the list stays
    });
    QCOMPARE(desktop_.boxes.size(), 2u);
    QCOMPARE(desktop_.boxes[0].text, std::string("Select some files first."));
    QCOMPARE(desktop_.boxes[1].text, std::string("Select a command first."));
  }

  // Enter in the mask field and in the lists does their own work and never
  // presses "Act": with Move chosen, entering a directory moves nothing.
  void enterInFieldsAndListsNeverActs() {
    box_->dir.write("w/sub/c", "x");
    run([&](MassFileDialog& d) {
      d.actionButton(MassAction::Move)->click();
      d.files()->item(0)->setSelected(true);  // "a"
      d.addButton()->click();
      d.maskField()->setFocus();
      d.maskField()->setText(QStringLiteral("b"));
      QTest::keyClick(d.maskField(), Qt::Key_Return);
      QCOMPARE(Texts(d.files()), QStringList({"b"}));
      d.maskField()->setText(QStringLiteral("*"));
      d.files()->setFocus();
      d.files()->item(0)->setSelected(true);  // "b", back with the mask "*"
      QTest::keyClick(d.files(), Qt::Key_Return);
      QCOMPARE(d.countLabel()->text(), QStringLiteral("2"));
      d.maskList()->setFocus();
      d.maskList()->setCurrentRow(0);
      QTest::keyClick(d.maskList(), Qt::Key_Return);
      d.directories()->setFocus();
      d.directories()->setCurrentItem(d.directories()->findItems("sub", Qt::MatchExactly)[0]);
      QTest::keyClick(d.directories(), Qt::Key_Return);
      QCOMPARE(d.directoryField()->text(), QString::fromStdString(dir() + "/sub"));
      QCOMPARE(d.countLabel()->text(), QStringLiteral("2"));
    });
    QVERIFY(desktop_.boxes.empty());
    QVERIFY(fs::exists(dir() + "/a") && fs::exists(dir() + "/b"));
    QVERIFY(!fs::exists(dir() + "/sub/a"));
  }

  // Copying a file onto itself asks whether to skip; Cancel ends the whole
  // action and still empties the list.
  void copyOntoItselfWithCancelStillEmptiesTheList() {
    run([&](MassFileDialog& d) {
      SelectAllFiles(d);
      d.addButton()->click();
      d.actionButton(MassAction::Copy)->click();
      desktop_.answers = {Answer::Cancel};
      d.actButton()->click();
      QCOMPARE(d.collected()->count(), 0);
      QCOMPARE(d.countLabel()->text(), QStringLiteral("0"));
      QCOMPARE(d.sizeLabel()->text(), QStringLiteral("0"));
      QCOMPARE(Texts(d.files()), QStringList({"a", "b"}));
    });
    QCOMPARE(desktop_.boxes.size(), 1u);
    QCOMPARE(desktop_.boxes[0].text,
             "\"" + dir() + "/a\" skipped; can't copy/moveon top of the same file.");
  }

  // With "Pick Cmd" ticked, "Back" in the canned commands leads to "QX:
  // Command to run"; the command then runs on the files.
  void pickCommandBackLeadsToCommandToRun() {
    auto group = std::make_unique<ProgramGroup>();
    group->title = "Commands";
    auto entry = std::make_unique<GroupProgram>();
    entry->title = "List";
    entry->command = "ls";
    group->programs.push_back(std::move(entry));
    AppendGroup(std::move(group));
    bool backSeen = false, typedAsked = false;
    test::DriveDialogs<CannedCommandsDialog>([&](CannedCommandsDialog& d) {
      QCOMPARE(d.list()->count(), 1);
      backSeen = true;
      d.backButton()->click();
    });
    test::DriveDialogs<CommandToRunDialog>([&](CommandToRunDialog& d) {
      typedAsked = true;
      QVERIFY(d.options().keep->isHidden());
      d.entry()->setText(QStringLiteral("rm"));
      d.okayButton()->click();
    });
    run([&](MassFileDialog& d) {
      QVERIFY(d.pickCommandBox()->isVisible());
      d.pickCommandBox()->setChecked(true);
      d.files()->item(0)->setSelected(true);
      d.addButton()->click();
      d.actionButton(MassAction::OneCommand)->click();
      d.actButton()->click();
    });
    test::DriveDialogs<CannedCommandsDialog>(nullptr);
    test::DriveDialogs<CommandToRunDialog>(nullptr);
    QVERIFY(backSeen && typedAsked);
    QTRY_VERIFY(!fs::exists(dir() + "/a"));
    QVERIFY(fs::exists(dir() + "/b"));
  }
};

}  // namespace qx

QTEST_MAIN(qx::MassFileDialogTest)
#include "mass_file_dialog_uitest.moc"
