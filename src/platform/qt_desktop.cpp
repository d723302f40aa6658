#include "platform/qt_desktop.h"

#include <QApplication>
#include <QScreen>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {

// While installed on the application, takes a quit request out of the event
// stream and remembers it.
class QuitCatcher : public QObject {
 public:
  bool quitSeen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Quit) return QObject::eventFilter(watched, event);
    quitSeen = true;
    return true;
  }
};

QMessageBox::Icon QtIcon(Icon icon) {
  switch (icon) {
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Cancel: return QMessageBox::Cancel;
    case Buttons::Enter: break;  // a button of its own, labelled "Enter"
    case Buttons::SkipAbort: return QMessageBox::Ignore | QMessageBox::NoToAll | QMessageBox::Abort;
    case Buttons::RetrySkipAbort:
      return QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::NoToAll | QMessageBox::Abort;
    case Buttons::OverwriteReload:
      return QMessageBox::Save | QMessageBox::Reset | QMessageBox::Cancel;
  }
  return QMessageBox::NoButton;
}

Answer AnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Skip;
    case QMessageBox::NoToAll: return Answer::SkipAll;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Save: return Answer::Overwrite;
    case QMessageBox::Reset: return Answer::Reload;
    default: return Answer::Error;
  }
}

QString HelpPath(int panel) { return QStringLiteral(":/help/%1.html").arg(panel); }

constexpr const char* kWindowIdProperty = "qxWindowId";

// The widgets that have been given an id, by id; an entry goes with its widget.
std::unordered_map<WindowId, QPointer<QWidget>>& WindowRegistry() {
  static std::unordered_map<WindowId, QPointer<QWidget>> registry;
  return registry;
}

}  // namespace

WindowId QtDesktop::idOf(QWidget* widget) {
  if (!widget) return kDesktopWindow;
  const QVariant given = widget->property(kWindowIdProperty);
  if (given.isValid()) return given.value<WindowId>();
  static WindowId lastId = kDesktopWindow;
  const WindowId id = ++lastId;
  widget->setProperty(kWindowIdProperty, QVariant::fromValue(id));
  WindowRegistry().emplace(id, widget);
  QObject::connect(widget, &QObject::destroyed, [id] { WindowRegistry().erase(id); });
  return id;
}

QWidget* QtDesktop::widgetOf(WindowId id) {
  const auto found = WindowRegistry().find(id);
  return found == WindowRegistry().end() ? nullptr : found->second.data();
}

QtDesktop::QtDesktop() = default;
QtDesktop::~QtDesktop() = default;

Answer QtDesktop::messageBox(WindowId owner, const std::string& text, Buttons buttons,
                             Icon icon) {
  QWidget* parent = widgetOf(owner);
  QMessageBox box(QtIcon(icon), QStringLiteral("QX"),
                  QString::fromStdString(text),
                  QtButtons(buttons), parent);
  // File names may hold "<" and "&": never read the text as markup.
  box.setTextFormat(Qt::PlainText);
  QPushButton* enter = nullptr;
  if (buttons == Buttons::Enter)
    enter = box.addButton(QStringLiteral("Enter"), QMessageBox::AcceptRole);
  // Skip, Skip all, Overwrite and Reload stand on standard buttons of their roles.
  if (QAbstractButton* save = box.button(QMessageBox::Save))
    save->setText(QStringLiteral("&Overwrite"));
  if (QAbstractButton* reset = box.button(QMessageBox::Reset)) {
    reset->setText(QStringLiteral("&Reload"));
    box.setDefaultButton(QMessageBox::Cancel);  // Enter loses neither text
  }
  if (QAbstractButton* skip = box.button(QMessageBox::Ignore))
    skip->setText(QStringLiteral("&Skip"));
  if (QAbstractButton* all = box.button(QMessageBox::NoToAll))
    all->setText(QStringLiteral("Skip &all"));
  // A box is answered with the ordinary pointer, whatever work is under way.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  RunDialog(box);
  if (busy) QApplication::restoreOverrideCursor();
  if (parent) parent->window()->activateWindow();
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return Answer::Error;
  if (clicked == enter) return Answer::Enter;
  return AnswerOf(box.standardButton(clicked));
}

void QtDesktop::errorAlarm() { QApplication::beep(); }

// The bell has no pitch or length of its own; every tone rings it.
void QtDesktop::tone(int, int) { QApplication::beep(); }

void QtDesktop::setPointer(Pointer pointer) {
  if (pointer == Pointer::Arrow) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return;
  }
  const QCursor cursor(pointer == Pointer::Wait ? Qt::WaitCursor : Qt::BusyCursor);
  // Changing rather than stacking: one Arrow then restores everything.
  if (QApplication::overrideCursor())
    QApplication::changeOverrideCursor(cursor);
  else
    QApplication::setOverrideCursor(cursor);
}

bool QtDesktop::pumpMessages() {
  QuitCatcher catcher;
  qApp->installEventFilter(&catcher);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(&catcher);
  return catcher.quitSeen;
}

namespace {

// A command still running: a progress dialog without steps and a Cancel
// button, modal so that nothing else starts meanwhile. The arrow shows over it
// whatever pointer the waiting caller has set.
class QtBusyNotice : public BusyNotice {
 public:
  explicit QtBusyNotice(const std::string& what)
      : dialog_(QStringLiteral("Still running:\n") + QString::fromStdString(what),
                QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow()) {
    dialog_.setObjectName(QStringLiteral("busyNotice"));
    dialog_.setWindowTitle(QStringLiteral("QX"));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setMinimumDuration(0);
    dialog_.show();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~QtBusyNotice() override { QApplication::restoreOverrideCursor(); }
  QtBusyNotice(const QtBusyNotice&) = delete;
  QtBusyNotice& operator=(const QtBusyNotice&) = delete;

  bool cancelled() override { return dialog_.wasCanceled(); }

 private:
  QProgressDialog dialog_;
};

}  // namespace

std::unique_ptr<BusyNotice> QtDesktop::showBusy(const std::string& what) {
  return std::make_unique<QtBusyNotice>(what);
}

void QtDesktop::postMessage(WindowId window, int message) {
  if (QWidget* widget = widgetOf(window))
    QCoreApplication::postEvent(widget, new QEvent(MessageEvent(message)));
}

void QtDesktop::requestQuit() { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); }

void QtDesktop::createHelpInstance() {
  if (help_) return;
  help_ = std::make_unique<QWidget>();
  help_->setWindowTitle(QStringLiteral("QX:  Help"));
  helpBrowser_ = new QTextBrowser(help_.get());
  auto* layout = new QVBoxLayout(help_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(helpBrowser_);
  help_->resize(560, 480);
}

QWidget* QtDesktop::helpWindow() const { return help_.get(); }

void QtDesktop::showHelp(int panel) {
  if (!help_) return;
  if (QFile::exists(HelpPath(panel)))
    helpBrowser_->setSource(QUrl(QStringLiteral("qrc") + HelpPath(panel)));
  else
    helpBrowser_->setPlainText(QStringLiteral("There is no help page for this subject (panel %1).")
                                   .arg(panel));
  // Asked from a dialog that holds up every window, the help window is modal
  // above it, or it could be neither scrolled nor closed until the dialog is
  // done; asked from anywhere else, it stands beside the windows.
  const QWidget* modal = QApplication::activeModalWidget();
  const Qt::WindowModality wanted =
      modal && modal != help_.get() && modal->windowModality() == Qt::ApplicationModal
          ? Qt::ApplicationModal
          : Qt::NonModal;
  if (help_->windowModality() != wanted) {
    help_->hide();
    help_->setWindowModality(wanted);
  }
  if (!help_->isVisible()) fitToScreen(help_.get());
  help_->show();
  help_->raise();
  help_->activateWindow();
}

std::optional<FramePosition> QtDesktop::framePosition(WindowId frame) {
  const QWidget* w = widgetOf(frame);
  if (!w) return std::nullopt;
  FramePosition pos;
  // A minimised or maximised frame is recorded with the place it returns to.
  const bool normal = !w->isMinimized() && !w->isMaximized();
  const QRect r = normal ? w->geometry() : w->normalGeometry();
  pos.minimized = w->isMinimized();
  pos.maximized = w->isMaximized();
  pos.x = r.x();
  pos.y = r.y();
  pos.width = r.width();
  pos.height = r.height();
  return pos;
}

void QtDesktop::setFramePosition(WindowId frame, const FramePosition& pos) {
  QWidget* w = widgetOf(frame);
  if (!w) return;
  // The geometry is that of the normal frame; the state flags go on top.
  Qt::WindowStates state = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  w->setWindowState(state);
  w->setGeometry(pos.x, pos.y, pos.width, pos.height);
  fitToScreen(w);
  if (pos.minimized) state |= Qt::WindowMinimized;
  if (pos.maximized) state |= Qt::WindowMaximized;
  w->setWindowState(state);
}

void QtDesktop::fitToScreen(QWidget* window) {
  QRect place = window->geometry();
  QScreen* screen = QGuiApplication::screenAt(place.center());
  if (!screen) screen = window->screen();
  if (!screen) return;
  // The window manager's frame, once there is one, must fit as well.
  const QRect frame = window->frameGeometry();
  const QMargins decoration(place.left() - frame.left(), place.top() - frame.top(),
                            frame.right() - place.right(), frame.bottom() - place.bottom());
  const QRect area = screen->availableGeometry().marginsRemoved(decoration);
  place.setSize(place.size().boundedTo(area.size()));
  // A window never placed is placed by the window manager: only its size.
  if (!window->testAttribute(Qt::WA_Moved)) {
    if (place.size() != window->size()) window->resize(place.size());
    return;
  }
  place.moveLeft(std::clamp(place.left(), area.left(), area.right() - place.width() + 1));
  place.moveTop(std::clamp(place.top(), area.top(), area.bottom() - place.height() + 1));
  if (place != window->geometry()) window->setGeometry(place);
}

}  // namespace qx
