/*
 * Carries file lists in drags as a text/uri-list payload: FileDragData builds it, CarriesFiles and
 * DroppedFiles read it back, and RunFileDrag runs a drag with it. ListDragStart watches a list
 * view's viewport, notes the row and the selection at a left press, and once the pointer has moved
 * the drag distance, puts that selection back and hands the row to its callback.
 */
#include "frame/qt_file_drag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace qx {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

}  // namespace

QMimeData* FileDragData(const std::vector<std::string>& paths) {
  auto* data = new QMimeData;
  const std::string list = FileUriList(paths);
  data->setData(kUriList, QByteArray(list.data(), static_cast<qsizetype>(list.size())));
  return data;
}

bool CarriesFiles(const QMimeData* data) { return data && data->hasFormat(kUriList); }

DroppedUris DroppedFiles(const QMimeData* data) {
  // Data without a URI list gives an empty result instead of a parse.
  if (!CarriesFiles(data)) return {};
  const QByteArray list = data->data(kUriList);
  return ParseUriList(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

Qt::DropAction RunFileDrag(QWidget* source, QMimeData* data, Qt::DropActions actions,
                           Qt::DropAction preferred) {
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  return drag->exec(actions, preferred);
}

ListDragStart::ListDragStart(QAbstractItemView* view, Start start)
    : QObject(view), view_(view), start_(std::move(start)) {
  view->viewport()->installEventFilter(this);
}

bool ListDragStart::eventFilter(QObject* watched, QEvent* event) {
  // Events of other objects pass untouched.
  if (watched != view_->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = view_->indexAt(mouse->position().toPoint());
      // Only a left press on a line arms a drag; row_ of -1 means none, and later moves then do
      // nothing.
      row_ = mouse->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
      if (row_ < 0) break;
      pressedAt_ = mouse->position().toPoint();
      // The selection before the press is kept, since the view's own handling of the press and of
      // the moves may change it.
      before_ = view_->selectionModel()->selection();
      wasMarked_ = view_->selectionModel()->isSelected(index);
      break;
    }
    case QEvent::MouseButtonRelease: row_ = -1; break;
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (row_ < 0 || !(mouse->buttons() & Qt::LeftButton) ||
          (mouse->position().toPoint() - pressedAt_).manhattanLength() <
              QApplication::startDragDistance())
        break;
      startDrag();
      // Returning true keeps this move from the view, so it does not extend the selection.
      return true;
    }
    default: break;
  }
  return false;
}

void ListDragStart::startDrag() {
  // row_ is cleared first, so moves during the drag cannot start a second one.
  const int row = std::exchange(row_, -1);
  // Put back before start_ so the callback sees the selection as it was before the press.
  view_->selectionModel()->select(before_, QItemSelectionModel::ClearAndSelect);
  start_(row, wasMarked_);
  // The drag took the button's release: the list is told of one away from
  // its lines, so that it stops following the pointer and selects nothing.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view_->viewport(), &release);
  // Put back again because the release sent to the view may have changed the selection.
  view_->selectionModel()->select(before_, QItemSelectionModel::ClearAndSelect);
}

}  // namespace qx
