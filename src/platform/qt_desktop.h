#pragma once
// The desktop door for real: Qt message boxes, the bell, override cursors, the
// event pump, the string table, the help window and widget geometry.
#include <memory>

#include <QEvent>

#include "platform/desktop.h"

class QTextBrowser;
class QWidget;

namespace qx {

// The event type a widget receives for internal message `message`.
constexpr QEvent::Type MessageEvent(int message) {
  return static_cast<QEvent::Type>(QEvent::User + message);
}

class QtDesktop : public Desktop {
 public:
  QtDesktop();
  ~QtDesktop() override;

  Answer messageBox(WindowId owner, const std::string& text, Buttons buttons,
                    Icon icon) override;
  void errorAlarm() override;
  void tone(int hz, int ms) override;
  void setPointer(Pointer pointer) override;
  bool pumpMessages() override;
  void showHelp(int panel) override;
  std::optional<FramePosition> framePosition(WindowId frame) override;
  void setFramePosition(WindowId frame, const FramePosition& pos) override;
  // The message arrives as an event of type MessageEvent(message).
  void postMessage(WindowId window, int message) override;
  void requestQuit() override;
  // A modal progress dialog "busyNotice" without steps, with a Cancel button.
  std::unique_ptr<BusyNotice> showBusy(const std::string& what) override;

  // Makes the help window; until then help requests are ignored.
  void createHelpInstance();
  QWidget* helpWindow() const;
  QTextBrowser* helpBrowser() const { return helpBrowser_; }

  // A widget's window id: a number the widget gets the first time it is asked
  // for and that no other widget ever gets, so a window made later at the
  // same address is never taken for a closed one. 0 (the desktop) for none.
  static WindowId idOf(QWidget* widget);
  // Moves and, where it must, shrinks a window so that it lies inside the
  // available area of the screen it is on: a place kept at another scale or on
  // a larger screen never puts a window out of reach.
  static void fitToScreen(QWidget* window);
  // The widget of an id; null for the desktop and once the widget is gone.
  static QWidget* widgetOf(WindowId id);

 private:
  std::unique_ptr<QWidget> help_;
  QTextBrowser* helpBrowser_ = nullptr;
};

}  // namespace qx
