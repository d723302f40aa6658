// The Program Setup and Assign Macros dialogs, driven through their widgets,
// and reached from the master window as qx wires it.
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "app/qt_subsystem_wiring.h"
#include "config/assign_macros_dialog.h"
#include "config/program_setup_dialog.h"
#include "frame/frame_state.h"
#include "launch/launch_fixtures.h"
#include "master/master_window.h"
#include "support/message_box_answers.h"
#include "support/recording_desktop.h"

namespace qx {

namespace fs = std::filesystem;
using test::ButtonNamed;

namespace {

// Finds the first QFormLayout under the field's parent and asks it for the label paired with the
// field. It yields an empty string when there is no form or the label is not a QLabel, so the
// comparison then fails instead of crashing.
QString LabelOf(QLineEdit* field) {
  auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->findChild<QFormLayout*>());
  auto* label = form ? qobject_cast<QLabel*>(form->labelForField(field)) : nullptr;
  return label ? label->text() : QString();
}

}  // namespace

// Each private slot is one test, and init and cleanup run around every slot. TheFrame's settings
// and profile are shared by all tests, so init must reset them each time.
class ConfigDialogsTest : public QObject {
  Q_OBJECT

 private:
  // The sandbox holds the temporary directory and the environment variables. It is reset last in
  // cleanup, after the profile on it has been closed.
  std::unique_ptr<test::Sandbox> box_;
  // Records the texts of the message boxes shown during a test.
  std::unique_ptr<test::MessageBoxAnswers> boxes_;
  // Records the help panels opened, such as 47 for Program Setup and 60 for Assign Macros.
  test::RecordingDesktop desktop_;
  Settings& settings() { return TheFrame().settings; }
  Profile& profile() { return TheFrame().profile; }

  // The keys of QX.INI, as the file holds them.
  std::string profileText() { return test::ReadFile(profile().path()); }

 private slots:
  // DPATH is set before OpenProfile runs, so the profile opens with the sandbox already in place.
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    box_->env.set("DPATH", box_->dir.str());
    // The default viewers' program, so that only the programs a test names
    // are missing.
    test::MakeExecutable(box_->dir.write("bin/xdg-open", "#!/bin/sh\n"));
    // The sandbox's bin comes first so the xdg-open written above is found. /usr/bin and /bin
    // still provide programs such as true.
    box_->env.set("PATH", box_->dir.str() + "/bin:/usr/bin:/bin");
    // Settings carried over from an earlier test would change which checks fire at opening.
    settings() = Settings();
    QVERIFY(OpenProfile(profile()));
    boxes_ = std::make_unique<test::MessageBoxAnswers>();
    desktop_.panels.clear();
  }
  // Runs in the reverse order of init: dialog driving stops before the answers go, and the profile
  // closes before its sandbox is removed.
  void cleanup() {
    test::StopDrivingDialogs();
    boxes_.reset();
    CloseProfile(profile());
    box_.reset();
  }

  void programSetupShowsTheEntriesAndTakesThemAtOkay() {
    settings().viewer = "no-such-viewer --page";
    settings().iconViewer = "true";
    settings().autoSave = true;
    bool shownAfterChecks = false;
    test::DriveDialogs<ProgramSetupDialog>([&](ProgramSetupDialog& d) {
      // True only if the opening check had already posted exactly one box, for the missing viewer,
      // before the dialog showed. The icon viewer "true" is on PATH, so it adds no box.
      shownAfterChecks = boxes_->texts.size() == 1;
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Program Setup"));
      const char* labels[] = {"Viewer:", "Editor:",  "Icons:",   "INFs:",
                              "Metas:",  "Bitmaps:", "Packets:", "GIFs:"};
      for (std::size_t i = 0; i < kProgramSetupEntries; ++i) {
        QCOMPARE(LabelOf(d.entry(i)), QString::fromLatin1(labels[i]));
        QCOMPARE(d.entry(i)->maxLength(), 255);
      }
      QCOMPARE(d.entry(0)->text(), QStringLiteral("no-such-viewer --page"));
      // The INFs entry was never set, so it shows the default program, xdg-open.
      QCOMPARE(d.entry(3)->text(), QStringLiteral("xdg-open"));
      // Checked because autoSave was set above; with autoSave left unset, the next test finds it
      // unchecked.
      QVERIFY(d.saveAsDefaults()->isChecked());
      QVERIFY(ButtonNamed(d, "Okay")->isDefault());
      // Typing goes to the first entry.
      QApplication::setActiveWindow(&d);
      QCOMPARE(d.focusWidget(), d.entry(0));
      // Help opens panel 47 on desktop_, which is checked after the dialog closes.
      ButtonNamed(d, "Help")->click();
      d.entry(0)->setText(QStringLiteral("true"));
      d.entry(1)->setText(QStringLiteral("missing-editor"));
      d.entry(2)->clear();
      ButtonNamed(d, "Okay")->click();
    });
    OpenProgramSetup(desktop_, 0, settings(), profile());
    QVERIFY(shownAfterChecks);
    // The first box comes from the check at opening and the second from Okay's check of the
    // editor. The viewer is now "true", so it passes, and the emptied icon entry raises nothing.
    QCOMPARE(boxes_->texts, (QStringList{"Program \"no-such-viewer --page\" not found.",
                                         "Program \"missing-editor\" not found."}));
    QCOMPARE(desktop_.panels, std::vector<int>{47});
    QCOMPARE(settings().viewer, std::string("true"));
    QCOMPARE(settings().editor, std::string("missing-editor"));
    QCOMPARE(settings().iconViewer, std::string());
    // Saved as defaults: the eight keys are in the profile.
    Settings saved;
    LoadSettings(saved, profile(), desktop_);
    QCOMPARE(saved.viewer, std::string("true"));
    QCOMPARE(saved.iconViewer, std::string());
    // The raw text is searched because reading a key back cannot tell a written default from an
    // absent key.
    QVERIFY(profileText().find("Gifviewer=") != std::string::npos);
  }

  // Cancel keeps the settings; while the dialog is up a second one is refused.
  void programSetupIsOneAtATimeAndCancelChangesNothing() {
    const Settings before = settings();
    int shown = 0;
    test::DriveDialogs<ProgramSetupDialog>([&](ProgramSetupDialog& d) {
      ++shown;
      QVERIFY(!d.saveAsDefaults()->isChecked());
      d.entry(0)->setText(QStringLiteral("true"));
      // A second open is attempted while this dialog is up, with the dialog as owner. It is
      // refused with a box, and the driver does not run again, so shown stays 1.
      OpenProgramSetup(desktop_, QtDesktop::idOf(&d), settings(), profile());
      // Escape cancels, so the "true" typed into entry 0 is dropped.
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    OpenProgramSetup(desktop_, 0, settings(), profile());
    QCOMPARE(shown, 1);
    QCOMPARE(boxes_->texts, QStringList{"You've already got a Program Setup box up; use it."});
    QVERIFY(settings() == before);
    // No key was written, so Cancel left the profile untouched.
    QVERIFY(profileText().find("Reader") == std::string::npos);

    // Closed, it may open again.
    test::DriveDialogs<ProgramSetupDialog>([&](ProgramSetupDialog& d) {
      ++shown;
      d.reject();
    });
    OpenProgramSetup(desktop_, 0, settings(), profile());
    QCOMPARE(shown, 2);
  }

  // Plays once shown, ends after its nine frames, and plays again when an
  // entry loses the focus.
  void programSetupAnimationPlays() {
    test::DriveDialogs<ProgramSetupDialog>([&](ProgramSetupDialog& d) {
      QVERIFY(d.animation()->playing());
      // Polls for up to five seconds while the nine frames play out.
      QTRY_VERIFY_WITH_TIMEOUT(!d.animation()->playing(), 5000);
      QFocusEvent out(QEvent::FocusOut);
      // sendEvent delivers the event synchronously, so the restart can be checked on the very next
      // line.
      QApplication::sendEvent(d.entry(4), &out);
      QVERIFY(d.animation()->playing());
      d.reject();
    });
    OpenProgramSetup(desktop_, 0, settings(), profile());
  }

  void assignMacrosLaysOutTheKeysAndTakesTheTexts() {
    // Every slot starts empty; only slots 0 and 8 are filled.
    std::array<Slot, kMacroSlots> macros;
    macros[0] = "$SHELL";
    macros[8] = "to empty";
    test::DriveDialogs<AssignMacrosDialog>([&](AssignMacrosDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Assign Macros"));
      QVERIFY(test::ChildShowing<QLabel>(d, "Shift"));
      QVERIFY(test::ChildShowing<QLabel>(d, "CTRL"));
      // 24 fields: one per slot, that is twelve keys, each with a Shift and a CTRL variant.
      QCOMPARE(d.findChildren<QLineEdit*>().size(), 24);
      // Even slots in the Shift column, odd ones in CTRL, one row per key.
      QVERIFY(d.field(0)->x() < d.field(1)->x());
      QCOMPARE(d.field(2)->x(), d.field(0)->x());
      QCOMPARE(d.field(1)->y(), d.field(0)->y());
      QVERIFY(d.field(2)->y() > d.field(0)->y());
      QCOMPARE(d.field(23)->y(), d.field(22)->y());
      QCOMPARE(d.field(5)->maxLength(), 1023);
      QCOMPARE(d.field(0)->text(), QStringLiteral("$SHELL"));
      QCOMPARE(d.field(1)->text(), QString());
      ButtonNamed(d, "Help")->click();
      // Slot 8 gets blanks only, which empties it on Okay. Slot 9's text is trimmed to "vi %s".
      d.field(8)->setText(QStringLiteral(" \t "));
      d.field(9)->setText(QStringLiteral("  vi %s  "));
      ButtonNamed(d, "Okay")->click();
    });
    // Returns true for Okay; the Help click above shows up as panel 60.
    QVERIFY(AssignMacros(desktop_, 0, macros));
    QCOMPARE(desktop_.panels, std::vector<int>{60});
    QCOMPARE(macros[0], Slot("$SHELL"));
    QCOMPARE(macros[8], Slot());
    QCOMPARE(macros[9], Slot("vi %s"));

    // The copy lets the test show that Cancel discards both the cleared slot 0 and the typed slot
    // 3, returns false and posts no box.
    const auto kept = macros;
    test::DriveDialogs<AssignMacrosDialog>([](AssignMacrosDialog& d) {
      d.field(0)->clear();
      d.field(3)->setText(QStringLiteral("typed"));
      ButtonNamed(d, "Cancel")->click();
    });
    QVERIFY(!AssignMacros(desktop_, 0, macros));
    QVERIFY(macros == kept);
    QVERIFY(boxes_->texts.isEmpty());
  }

  // Edit Macros in the master window binds a key that then runs the new text;
  // F10 opens Program Setup.
  void masterWindowOpensBothAndItsKeyRunsTheNewMacro() {
    const fs::path record = box_->dir.path() / "marker";
    const fs::path recorder = test::RecordingScript(box_->dir, "rec", record);
    const fs::path terminal = box_->dir.write(
        "term", "#!/bin/sh\nwhile [ \"$1\" != -e ]; do shift; done; shift\nexec \"$@\"\n");
    test::MakeExecutable(terminal);
    box_->env.set("TERMINAL", terminal.string());
    settings().showFileInfo = false;
    // The startup defaults give slot 3 its "xdg-open %s", which the dialog shows below.
    ApplyStartupDefaults(settings());
    fs::current_path(box_->dir.path());

    const SubsystemWiring wiring(desktop_);
    auto* master = new MasterWindow(wiring.doors());
    master->show();
    QVERIFY(QTest::qWaitForWindowExposed(master));

    test::DriveDialogs<AssignMacrosDialog>([&](AssignMacrosDialog& d) {
      QCOMPARE(d.field(3)->text(), QStringLiteral("xdg-open %s"));
      d.field(9)->setText(QString::fromStdString(recorder.string() + " %s done"));
      ButtonNamed(d, "Okay")->click();
    });
    // Opens the Assign Macros dialog driven above; slot 9 is Ctrl+F5.
    master->runCommand(MasterWindow::kEditMacros);
    master->filenameField()->setText(QStringLiteral("it's a.txt"));
    QApplication::setActiveWindow(master);
    QTest::keyClick(master->filenameField(), Qt::Key_F5, Qt::ControlModifier);
    // The file name arrives as one argument, with its quote and blank intact, followed by the
    // macro's literal "done".
    QCOMPARE(test::WaitForRecord(record), (std::vector<std::string>{"it's a.txt", "done"}));

    int setups = 0;
    test::DriveDialogs<ProgramSetupDialog>([&](ProgramSetupDialog& d) {
      ++setups;
      d.reject();
    });
    QTest::keyClick(master->filenameField(), Qt::Key_F10);
    // Polls until the driven dialog has been seen, since F10 does not open it before keyClick
    // returns.
    QTRY_COMPARE(setups, 1);
    QVERIFY(boxes_->texts.isEmpty());
    delete master;
  }
};

}  // namespace qx

// Generates the main that runs every private slot of the class.
QTEST_MAIN(qx::ConfigDialogsTest)
#include "config_dialogs_uitest.moc"
