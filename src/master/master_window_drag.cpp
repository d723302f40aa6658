// Drag and drop on the master window: files dragged out of the file list are
// handed over as their URIs; files dropped on the window are copied or moved
// into its current directory through its own Copy and Move.
#include <unistd.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "filemgr/copy_into.h"
#include "frame/message_catalogue.h"
#include "frame/qt_file_drag.h"
#include "master/master_window.h"
#include "master/qt_file_list_model.h"

namespace qx {

void MasterWindow::setUpDragAndDrop() {
  setAcceptDrops(true);
  new ListDragStart(fileList_, [this](int row, bool wasMarked) {
    // A target that moved the files took them out of this directory.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    if (RunFileDrag(fileList_, dragData(row, wasMarked), actions, Qt::CopyAction) ==
        Qt::MoveAction)
      post(kRescan);
  });
}

QMimeData* MasterWindow::dragData(int row, bool wasMarked) const {
  std::vector<std::string> paths;
  const FileLines& lines = model_->lines();
  if (wasMarked)
    for (int marked : record_.selection)
      paths.push_back(fullPath(std::string(lines.name(static_cast<std::size_t>(marked)))));
  else if (row >= 0 && static_cast<std::size_t>(row) < lines.size())
    paths.push_back(fullPath(std::string(lines.name(static_cast<std::size_t>(row)))));
  return FileDragData(paths);
}

// Files from this very directory (a drag within the file list) would land on
// themselves: such a drop is not taken.
bool MasterWindow::takesDrop(const QDropEvent* event) const {
  if (!CarriesFiles(event->mimeData())) return false;
  const DroppedUris dropped = DroppedFiles(event->mimeData());
  return !dropped.foreign.empty() || !AllIn(dropped.paths, record_.currentDirectory);
}

// Files are copied, unless the drag proposes a move or Shift is held and the
// source lets them go.
static Qt::DropAction DropActionOf(const QDropEvent* event) {
  const bool move = event->proposedAction() == Qt::MoveAction ||
                    (event->modifiers() & Qt::ShiftModifier);
  return move && (event->possibleActions() & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
}

void MasterWindow::dragEnterEvent(QDragEnterEvent* event) {
  dropTaken_ = takesDrop(event);
  dragMoveEvent(event);
}

void MasterWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!dropTaken_) return event->ignore();
  event->setDropAction(DropActionOf(event));
  event->accept();
}

// The drop's sender waits until the drop is taken: the copy starts after.
void MasterWindow::dropEvent(QDropEvent* event) {
  if (!takesDrop(event)) return event->ignore();
  const Qt::DropAction action = DropActionOf(event);
  event->setDropAction(action);
  event->accept();
  const TransferMode mode = action == Qt::MoveAction ? TransferMode::Move : TransferMode::Copy;
  QMetaObject::invokeMethod(
      this, [this, dropped = DroppedFiles(event->mimeData()), mode] { dropFiles(dropped, mode); },
      Qt::QueuedConnection);
}

void MasterWindow::dropFiles(const DroppedUris& dropped, TransferMode mode) {
  if (refusesWork()) return;
  if (!dropped.foreign.empty()) {
    Tell(desktop_, id(), msg::kDropNotLocal, dropped.foreign.front());
    return;
  }
  running_ = true;
  chdir(record_.currentDirectory.c_str());
  operate([&](FileOpDoors& doors, WindowId owner, const OperationRequest& request) {
    return TransferDropped(doors, owner, dropped.paths, request.currentDirectory, mode);
  });
  running_ = false;
  postWaiting();
}

}  // namespace qx
