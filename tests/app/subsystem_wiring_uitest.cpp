// Viewing and editing from program execution reach the built-in viewer once
// the subsystems are wired, as they are in qx itself.
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "app/qt_subsystem_wiring.h"
#include "frame/frame_state.h"
#include "launch/viewers.h"
#include "platform/qt_desktop.h"
#include "support/temp_dir.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

ViewerWindow* OpenViewer() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* viewer = qobject_cast<ViewerWindow*>(w)) return viewer;
  return nullptr;
}

}  // namespace

class SubsystemWiringTest : public QObject {
  Q_OBJECT

 private slots:
  void viewAndEditOpenTheBuiltInViewer() {
    test::Sandbox sandbox;
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    TheFrame().settings = Settings();
    TheFrame().settings.Reader.clear();
    TheFrame().settings.Editor.clear();
    const std::string path = sandbox.dir.write("a b.txt", "text\n").string();

    ViewFile(desktop, wiring.doors().launch, kDesktopWindow, path);
    ViewerWindow* viewer = OpenViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QString::fromStdString("QX:  " + path));
    QCOMPARE(viewer->statusField(1)->text(), QStringLiteral(" Viewing"));
    delete viewer;

    EditFile(desktop, wiring.doors().launch, kDesktopWindow, path);
    viewer = OpenViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->statusField(1)->text(), QStringLiteral(" Editting"));
    delete viewer;
  }
};

}  // namespace qx

QTEST_MAIN(qx::SubsystemWiringTest)
#include "subsystem_wiring_uitest.moc"
