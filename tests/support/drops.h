#pragma once
// Window tests: a drag's data brought over a window and dropped, as a drag
// from another program would. Header only, as the window tests alone link Qt.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace qx::test {

// Enters `window` at its middle with `data` (which stays the caller's) and
// drops it there, with `keys` held. The action the window took;
// Qt::IgnoreAction when it refused the drag or the drop.
inline Qt::DropAction DropOn(QWidget* window, QMimeData* data,
                             Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const QPoint at = window->rect().center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, data, Qt::LeftButton, keys);
  QApplication::sendEvent(window, &enter);
  if (!enter.isAccepted()) return Qt::IgnoreAction;
  QDropEvent drop(at, actions, data, Qt::LeftButton, keys);
  QApplication::sendEvent(window, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

}  // namespace qx::test
