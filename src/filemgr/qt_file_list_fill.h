#pragma once
// Reading a directory for the directory and file lists on a thread of its
// own, so the window stays responsive and repaints while a large directory is
// read and sorted. FileSem is held for the search (waited for at most 10
// seconds). A new fill makes the one under way stale: its result is dropped.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "filemgr/file_list.h"

class QThread;

namespace qx {

class FileListFill : public QObject {
  Q_OBJECT

 public:
  // `done` receives each fill's listing on the window thread; nothing, and
  // the system's error number, when the directory could not be read.
  using Done = std::function<void(std::optional<DirectoryListing>, int error)>;

  FileListFill(QObject* parent, Done done) : QObject(parent), done_(std::move(done)) {}
  ~FileListFill() override;

  void start(const std::string& directory, const FileListOptions& options);
  bool running() const { return running_ > 0; }

 private:
  struct Job;

  Done done_;
  std::shared_ptr<Job> current_;
  QList<QPointer<QThread>> threads_;  // readings that may still run
  int running_ = 0;
};

}  // namespace qx
