// Windows fit the screen they open on, whatever place and size were kept: here
// at a scale of 1.5, where the offscreen screen of 800x600 pixels has room for
// 533x400.
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include "platform/qt_desktop.h"

using qx::FramePosition;
using qx::QtDesktop;

class ScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void keptPlacesComeBackInsideTheScreen_data() {
    QTest::addColumn<QRect>("kept");
    // 1000 pixels is wider than the 533 available, so only containment is checked for this row.
    QTest::newRow("kept at scale 1, larger than the screen") << QRect(40, 30, 1000, 720);
    QTest::newRow("kept beyond the right and bottom edges") << QRect(700, 500, 300, 200);
    QTest::newRow("kept left of and above the screen") << QRect(-400, -300, 300, 200);
  }
  void keptPlacesComeBackInsideTheScreen() {
    QFETCH(QRect, kept);
    QtDesktop desktop;
    QWidget window;
    // The window is neither minimized nor maximized, so the kept rectangle itself is applied.
    const FramePosition pos{kept.x(), kept.y(), kept.width(), kept.height(), false, false};
    desktop.setFramePosition(QtDesktop::idOf(&window), pos);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On failure, the message shows the geometry the window got.
    QVERIFY2(area.contains(window.geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.x()).arg(window.y())
                            .arg(window.width()).arg(window.height())));
    // A width that fits must be kept unchanged. Only a width that is too wide may shrink.
    if (kept.width() <= area.width()) QCOMPARE(window.width(), kept.width());
  }

  void aNewHelpWindowFitsTheScreen() {
    QtDesktop desktop;
    desktop.createHelpInstance();
    desktop.showHelp(40);
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY(desktop.helpWindow()->width() <= area.width());
    QVERIFY(desktop.helpWindow()->height() <= area.height());
  }
};

int main(int argc, char** argv) {
  // Must be set before QApplication is created, because the scale factor is read when the
  // application starts.
  qputenv("QT_SCALE_FACTOR", "1.5");
  QApplication app(argc, argv);
  ScreenFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_uitest.moc"
