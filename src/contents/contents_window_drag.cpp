// Drag and drop on the contents window: members dragged out are extracted
// first and handed over as files; files dropped on it are added to the
// archive with its archiver's add command, as Build Archive adds them.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <filesystem>

#include "contents/archiver_progress_window.h"
#include "contents/build_archive.h"
#include "contents/build_queue.h"
#include "contents/command_lines.h"
#include "contents/contents_commands.h"
#include "contents/contents_window.h"
#include "contents/qt_member_model.h"
#include "contents/window_directory.h"
#include "filemgr/transfer_file.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/qt_file_drag.h"

namespace qx {

void ContentsWindow::setUpDragAndDrop() {
  setAcceptDrops(true);
  new ListDragStart(list_, [this](int row, bool wasMarked) { dragOut(row, wasMarked); });
}

void ContentsWindow::dragOut(int row, bool wasMarked) {
  const std::optional<std::vector<std::string>> files = dragFiles(row, wasMarked);
  if (!files) return;
  const std::filesystem::path dir = std::filesystem::path(files->front()).parent_path();
  const Qt::DropAction done =
      RunFileDrag(list_, FileDragData(*files), Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  // Nothing took the files: they go. After a move the directory goes once
  // empty; a target that moves after the drop (this program's own windows
  // do) leaves the rest to the window's close.
  std::error_code ec;
  if (done == Qt::IgnoreAction) RemoveWindowDirectory(dir);
  if (done == Qt::MoveAction) std::filesystem::remove(dir, ec);
}

QMimeData* ContentsWindow::dragData(int row, bool wasMarked) {
  const std::optional<std::vector<std::string>> files = dragFiles(row, wasMarked);
  return files ? FileDragData(*files) : nullptr;
}

// Qt's drag runs its own loop until the drop and hands over data that is
// there already: the members are extracted before the drag begins, the only
// moment the window can wait for the archiver.
std::optional<std::vector<std::string>> ContentsWindow::dragFiles(int row, bool wasMarked) {
  if (record_.busy || running_ || adding_ || row < 0 || row >= model_->rowCount()) {
    Sound(desktop_, Tone::Busy);
    return std::nullopt;
  }
  const std::vector<std::size_t> members =
      wasMarked ? record_.marked : std::vector<std::size_t>{model_->entryAt(row)};
  running_ = true;
  if (ArchiveChanged(record_)) rescanDeferred_ = true;
  const std::optional<std::vector<std::string>> files =
      ExtractForDrag(record_, desktop_, TheFrame().settings, id(), members);
  running_ = false;
  runDeferred();
  return files;
}

// Drops come from elsewhere: a drag out of this window's own list would add
// its members to the archive again. An archiver that cannot add takes none.
bool ContentsWindow::takesDrop(const QDropEvent* event) const {
  const auto* source = qobject_cast<const QWidget*>(event->source());
  return CarriesFiles(event->mimeData()) && !(source && isAncestorOf(source)) &&
         !record_.busy && !record_.listing && !CommandMissing(record_.arcType.addCmd);
}

void ContentsWindow::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ContentsWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!takesDrop(event)) return event->ignore();
  // Files are added, never taken away from where they came from.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// The drop's sender waits until the drop is taken: the adding starts after.
void ContentsWindow::dropEvent(QDropEvent* event) {
  if (!takesDrop(event)) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
  DroppedUris dropped = DroppedFiles(event->mimeData());
  QMetaObject::invokeMethod(
      this, [this, dropped = std::move(dropped)] { addDropped(dropped); }, Qt::QueuedConnection);
}

void ContentsWindow::addDropped(const DroppedUris& dropped) {
  if (running_ || record_.busy || adding_) return Sound(desktop_, Tone::Busy);
  if (!dropped.foreign.empty()) {
    Tell(desktop_, id(), msg::kDropNotLocal, dropped.foreign.front());
    return;
  }
  // Added as Build adds them: each file by its name, in its own directory.
  BuildQueue queue;
  for (const std::string& path : dropped.paths)
    if (!SameFile(path, record_.archivePath) && queue.add(path) == QueueAdd::Overflow) {
      Tell(desktop_, id(), msg::kQueueOverflow);
      return;
    }
  if (queue.count() == 0) return;
  BuildInputs inputs;
  inputs.archiveField = record_.archivePath;
  // The messages on the way wait for an answer and take further drops meanwhile.
  running_ = true;
  const std::optional<BuildPlan> plan =
      PrepareBuildWith(desktop_, doors_.launch, id(), record_.arcType, queue, inputs);
  ArchiverProgressWindow* progress =
      plan ? ShowBuildJob(desktop_, id(), *plan, QStringLiteral("QX:  Add"),
                          QStringLiteral("Adding to %1")
                              .arg(QString::fromStdString(record_.archivePath)))
           : nullptr;
  running_ = false;
  runDeferred();
  if (!progress) return;
  // A Cancel closes the progress window without `finished`.
  adding_ = progress;
  const auto ended = [this, progress] { addEnded(progress); };
  connect(progress, &ArchiverProgressWindow::finished, this, ended);
  connect(progress, &QObject::destroyed, this, ended);
}

// The archive is listed again once its archiver has ended. A progress window
// left open after a failure may close after the next add began.
void ContentsWindow::addEnded(const QObject* progress) {
  if (adding_ != progress) return;
  adding_ = nullptr;
  postCall(&ContentsWindow::rescan);
}

}  // namespace qx
