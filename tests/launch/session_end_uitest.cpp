#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "launch/execute.h"
#include "platform/qt_desktop.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"

using namespace qx;

namespace {

// A window that counts the UM_SESSIONENDED it receives.
class Owner : public QWidget {
 public:
  int sessionsEnded = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == MessageEvent(UM_SESSIONENDED)) {
      ++sessionsEnded;
      return true;
    }
    return QWidget::event(e);
  }
};

}  // namespace

class SessionEndTest : public QObject {
  Q_OBJECT

 private slots:
  // A related session's end reaches a live owner as one event, after the
  // call that waited for it; the windows went on meanwhile.
  void relatedSessionEndReachesTheOwner() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QFile::exists("/usr/bin/xterm"))
      QSKIP("needs an X display and xterm");
    test::Sandbox box;
    box.env.set("TERMINAL", "xterm");
    Owner owner;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    const int related = ExecFlags::kWindowedSession | ExecFlags::kRelated;
    // A session that lasts, while the windows must go on.
    QCOMPARE(ExecuteCommand(desktop, related, QtDesktop::idOf(&owner),
                            ShellCommand::FromUser("sleep 2")),
             0);
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QTRY_COMPARE(owner.sessionsEnded, 1);
    test::SettleEvents();
    QCOMPARE(owner.sessionsEnded, 1);
  }

  // An owner closed while its session ran is not written to.
  void goneOwnerGetsNothing() {
    auto* owner = new Owner;
    const WindowId id = QtDesktop::idOf(owner);
    delete owner;
    desktop.postMessage(id, UM_SESSIONENDED);
    QCoreApplication::processEvents();
    Owner live;
    desktop.postMessage(QtDesktop::idOf(&live), UM_SESSIONENDED);
    QTRY_COMPARE(live.sessionsEnded, 1);
  }

 private:
  QtDesktop desktop;
};

QTEST_MAIN(SessionEndTest)
#include "session_end_uitest.moc"
