// A later start of the real qx program hands all its arguments to the running
// instance: it waits while that instance is still starting, and each argument
// arrives intact, last to first.
#include <QProcess>
#include <QTest>
#include <QApplication>

#include "app/qt_startup_windows.h"
#include "app/qt_subsystem_wiring.h"
#include "master/master_window.h"
#include "platform/instance_guard.h"
#include "platform/qt_desktop.h"
#include "support/message_box_answers.h"
#include "support/temp_dir.h"

namespace qx {

class HandOffTest : public QObject {
  Q_OBJECT

 private slots:
  void laterStartWaitsThenDeliversEveryArgumentIntact() {
    test::Sandbox sandbox;
    InstanceGuard guard;
    QCOMPARE(guard.claim(), InstanceGuard::Claim::First);
    QVERIFY(guard.createEndpoint());

    const QStringList arguments = {QStringLiteral("/tmp/x/a b;c.txt"),
                                   QStringLiteral("$(touch pwned)"),
                                   QStringLiteral("ünï\ncode 'q'"), QString(5000, 'L')};
    QProcess later;
    later.setWorkingDirectory(QString::fromStdString(sandbox.dir.str()));
    later.start(QString::fromLocal8Bit(qgetenv("QX_BINARY")), arguments);
    QVERIFY(later.waitForStarted());
    // Still starting here: the later start must wait, not give up.
    QVERIFY(!later.waitForFinished(700));

    // None of the names exists: each arrives and the window says so.
    test::MessageBoxAnswers boxes;
    QtDesktop desktop;
    const SubsystemWiring wiring(desktop);
    QtStartupWindows windows(desktop, wiring.doors());
    WindowId master = windows.createMasterWindow({});
    windows.acceptHandOffs(guard.publish(), master);
    QVERIFY(qobject_cast<MasterWindow*>(QtDesktop::widgetOf(master)));
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 4, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 30000);
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    const QString base = QString::fromStdString(sandbox.dir.str()) + "/";
    auto said = [](const QString& path) {
      return QStringLiteral("\"%1\" doesn't exist.").arg(path);
    };
    // A message keeps its first 3095 bytes.
    QVERIFY(said(base + arguments[3]).startsWith(boxes.texts[0]));
    QCOMPARE(boxes.texts.mid(1),
             QStringList({said(base + arguments[2]), said(base + arguments[1]), said(arguments[0])}));
    QVERIFY(!QFile::exists(QString::fromStdString(sandbox.dir.str()) + "/pwned"));

    // A start without arguments brings the master window back.
    QWidget* window = QtDesktop::widgetOf(master);
    window->showMinimized();
    QProcess again;
    again.start(QString::fromLocal8Bit(qgetenv("QX_BINARY")), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!window->isMinimized(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(again.state(), QProcess::NotRunning, 30000);
    QCOMPARE(again.exitCode(), 0);
    windows.destroyWindow(master);
  }
};

}  // namespace qx

// On the test's X server when there is one, so that both instances meet on one
// display as they do on a desktop.
int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsSet("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  qx::HandOffTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "hand_off_uitest.moc"
