#pragma once
// Files dragged out of a window's list and files dropped on a window: the
// drag's data ("text/uri-list"), the local files of a drop, and the start of
// a drag from a list once the pointer has really moved.
#include <QItemSelection>
#include <QObject>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "frame/uri_list.h"

class QAbstractItemView;
class QMimeData;
class QWidget;

namespace qx {

// A drag's data for the files at `paths` (full paths): their URIs, byte-exact.
QMimeData* FileDragData(const std::vector<std::string>& paths);

// Whether a drag carries files (a uri-list).
bool CarriesFiles(const QMimeData* data);

// The files a drop carries.
DroppedUris DroppedFiles(const QMimeData* data);

// Drags the files of `data` (FileDragData, taken over) out of `source` until
// they are dropped: by one of `actions` as the target and the modifier keys
// choose, `preferred` unless they say otherwise; the target does the work.
// The action the target took; Qt::IgnoreAction when none.
Qt::DropAction RunFileDrag(QWidget* source, QMimeData* data, Qt::DropActions actions,
                           Qt::DropAction preferred);

// Watches a list for the start of a drag: the left button pressed on a line
// and the pointer moved the desktop's drag distance with it held. Until then
// clicks and marking act as they always do; once the drag starts, the marks
// the press changed are put back, so a drag never changes them. `start` runs
// the drag, told the row pressed and whether it was marked before the press.
class ListDragStart : public QObject {
 public:
  using Start = std::function<void(int row, bool wasMarked)>;
  ListDragStart(QAbstractItemView* view, Start start);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startDrag();

  QAbstractItemView* view_;
  Start start_;
  int row_ = -1;  // the line pressed; -1 when no drag can start
  bool wasMarked_ = false;
  QPoint pressedAt_;
  QItemSelection before_;
};

}  // namespace qx
