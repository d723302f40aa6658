// Viewing and editing from program execution reach the built-in viewer once
// the subsystems are wired, as they are in qx itself.
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "app/qt_subsystem_wiring.h"
#include "frame/frame_state.h"
#include "grep/grep_window.h"
#include "launch/viewers.h"
#include "platform/qt_desktop.h"
#include "support/message_box_answers.h"
#include "support/temp_dir.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

// Scans the top-level widgets for the first one of the given type, or returns null. This lets a
// test find a window opened by the code under test without being given it.
template <typename Window>
Window* Opened() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<Window*>(w)) return window;
  return nullptr;
}

ViewerWindow* OpenViewer() { return Opened<ViewerWindow>(); }

}  // namespace

class SubsystemWiringTest : public QObject {
  Q_OBJECT

 private slots:
  void viewAndEditOpenTheBuiltInViewer() {
    test::Sandbox sandbox;
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    // Settings are reset, and viewer and editor are cleared so view and edit go to the built-in
    // viewer.
    TheFrame().settings = Settings();
    TheFrame().settings.viewer.clear();
    TheFrame().settings.editor.clear();
    const std::string path = sandbox.dir.write("a b.txt", "text\n").string();

    ViewFile(desktop, wiring.doors().launch, TheFrame().settings, kDesktopWindow, path);
    ViewerWindow* viewer = OpenViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QString::fromStdString("QX:  " + path));
    // The status field's leading space and the spelling "Editting" are matched exactly.
    QCOMPARE(viewer->statusField(1)->text(), QStringLiteral(" Viewing"));
    // The viewer is deleted before the next call, so OpenViewer finds the new window rather than
    // this one.
    delete viewer;

    EditFile(desktop, wiring.doors().launch, TheFrame().settings, kDesktopWindow, path);
    viewer = OpenViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->statusField(1)->text(), QStringLiteral(" Editting"));
    delete viewer;
  }

  // The viewer's Grep opens the one grep window; while a password is set it
  // is disabled and opens nothing.
  void viewerGrepOpensTheGrepWindowUnlessAPasswordIsSet() {
    test::Sandbox sandbox;
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    TheFrame().settings = Settings();
    TheFrame().settings.viewer.clear();
    const std::string path = sandbox.dir.write("a.txt", "text\n").string();
    for (const bool locked : {true, false}) {
      // Any non-empty hash counts as locked here; the string is never checked as a hash.
      TheFrame().settings.passwordHash = locked ? "$y$hash" : "";
      ViewFile(desktop, wiring.doors().launch, TheFrame().settings, kDesktopWindow, path);
      ViewerWindow* viewer = OpenViewer();
      QVERIFY(viewer);
      QCOMPARE(viewer->menuItem(ViewerWindow::kGrep)->isEnabled(), !locked);
      viewer->runCommand(ViewerWindow::kGrep);
      // Locked, no grep window appears. Unlocked, one appears and is deleted after the loop.
      QCOMPARE(Opened<GrepWindow>() != nullptr, !locked);
      delete viewer;
    }
    delete Opened<GrepWindow>();
    // Settings are reset so later slots start from defaults.
    TheFrame().settings = Settings();
  }

  // Print sends the file through the print command on a thread of its own.
  void printSendsTheFileThroughThePrintCommand() {
    test::Sandbox sandbox;
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    QVERIFY(wiring.doors().features.printing());
    TheFrame().settings = Settings();
    const std::string out = sandbox.dir.str() + "/printed";
    // sh receives out as $0, and the script reads "$3", so the printed file arrives as the third
    // argument appended to the command.
    TheFrame().settings.printCommand = "sh -c 'cat \"$3\" >\"$0\"' " + out;
    const std::string path = sandbox.dir.write("a b.txt", "text\n").string();
    wiring.doors().features.printFile(kDesktopWindow, path);
    QTRY_COMPARE(test::ReadFile(out), std::string("text\n"));
    // Waiting on PrintSem without limit and releasing it again holds the test until the semaphore
    // can be taken, and leaves it as found.
    TheFrame().PrintSem.wait(-1);
    TheFrame().PrintSem.release();
    TheFrame().settings = Settings();
  }

  // A print command that fails says why in a box of its own, in its own words.
  void aFailedPrintShowsThePrintCommandsErrors() {
    test::Sandbox sandbox;
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    TheFrame().settings = Settings();
    TheFrame().settings.printCommand =
        "sh -c 'echo \"lp: Error - No default destination.\" >&2; exit 1'";
    const std::string path = sandbox.dir.write("a b.txt", "text\n").string();
    test::MessageBoxAnswers boxes;
    wiring.doors().features.printFile(kDesktopWindow, path);
    QTRY_COMPARE(boxes.texts.size(), 1);
    // The box quotes the path, then repeats the command's stderr line after a blank line.
    QCOMPARE(boxes.texts[0], QString::fromStdString("Printing \"" + path +
                                                    "\" failed:\n\nlp: Error - No default "
                                                    "destination."));
    TheFrame().PrintSem.wait(-1);
    TheFrame().PrintSem.release();
    TheFrame().settings = Settings();
  }
};

}  // namespace qx

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(qx::SubsystemWiringTest)
#include "subsystem_wiring_uitest.moc"
