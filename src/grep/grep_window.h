#pragma once
// The grep window: file masks, a search text and three options start a
// search on a thread of its own; found files and lines fill two lists while
// it runs, and a found file opens in the editor. One per process.
#include <QPointer>
#include <string>

#include "frame/qt_command_window.h"
#include "grep/grep_request.h"
#include "launch/launch_windows.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace qx {

class GrepListModel;
class GrepThread;
struct GrepProgress;

class GrepWindow;

// Shows the grep window, raising the one that is open or making it. A new
// window searches masks without a directory in `directory` (the caller's
// directory; empty: the current directory) for as long as it lives.
GrepWindow* OpenGrepWindow(Desktop& desktop, LaunchWindows& windows, const std::string& directory);

class GrepWindow : public CommandWindow {
  Q_OBJECT

 public:
  // Commands of key table 4000 and the buttons.
  enum Command { kSearch = 4001, kHelp, kClear, kExit, kStop, kEnter, kEscape };

  static const CommandTable& commandTable();

  GrepWindow(Desktop& desktop, LaunchWindows& windows, std::string directory);
  ~GrepWindow() override;

  void runCommand(int command) override;

  // A search is under way.
  bool running() const { return searching_; }
  const std::string& directory() const { return directory_; }
  QLineEdit* fileField() const { return file_; }
  QLineEdit* searchField() const { return search_; }
  QCheckBox* absoluteBox() const { return absolute_; }
  QCheckBox* caseBox() const { return case_; }
  QCheckBox* subdirectoriesBox() const { return subdirectories_; }
  QPushButton* button(int command) const;
  QListView* filesList() const { return files_; }
  QListView* linesList() const { return lines_; }
  GrepListModel* filesModel() const { return filesModel_; }
  GrepListModel* linesModel() const { return linesModel_; }
  QLabel* statusField() const { return status_; }
  QLabel* filesValue() const { return filesValue_; }
  QLabel* foundValue() const { return foundValue_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void search();
  bool refuseWhileRunning();
  void clearLists();
  void openSelected();
  void showProgress(GrepProgress& progress);
  void searchEnded(bool stopped);
  void setRunning(bool running);

  LaunchWindows& windows_;
  const std::string directory_;  // where masks without a directory are searched
  QLineEdit* file_;
  QLineEdit* search_;
  QLabel* status_;
  QCheckBox* absolute_;
  QCheckBox* case_;
  QCheckBox* subdirectories_;
  QPushButton* searchButton_;
  QPushButton* helpButton_;
  QPushButton* clearButton_;
  QPushButton* exitButton_;
  QPushButton* stopButton_;
  QLabel* filesValue_;
  QLabel* foundValue_;
  GrepListModel* filesModel_;
  GrepListModel* linesModel_;
  QListView* files_;
  QListView* lines_;
  GrepThread* thread_;
  QPointer<QWidget> focus_;  // the control that had the focus last
  QMetaObject::Connection focusWatch_;
  std::string selected_;     // the file last selected in the files list
  bool searching_ = false;
};

}  // namespace qx
