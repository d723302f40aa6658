#pragma once
// The Directory Tree dialog: every directory of a mounted file system
// as an indented list, with a search field, from which the user picks one.
#include <QDialog>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QTimer;

namespace qx {

struct Settings;
struct TreeWalk;

class TreeDialog : public QDialog {
  Q_OBJECT

 public:
  // The longest search text the search field takes.
  static constexpr int kMaxSearch = 1023;

  // `drives` are the file systems offered; the tree is shown by showTreeOf.
  TreeDialog(Desktop& desktop, QWidget* owner, const Settings& settings,
             std::vector<std::string> drives);
  // Ends a walk under way.
  ~TreeDialog() override;

  // Shows the tree of the file system mounted at `drive` (added to the
  // drives when it is not among them), from the cache when SaveTrees is on,
  // else walked on a thread of its own while the dialog shows its progress.
  // Once it is shown, the line of `startAt` is selected when it has one.
  void showTreeOf(const std::string& drive, const std::string& startAt = {});

  // Whether the tree is still being read.
  bool walking() const { return walk_ != nullptr; }

  // The directory chosen: the selected line's path, empty when none is.
  const std::string& selection() const { return selection_; }

  QComboBox* drives() const { return drives_; }
  QListView* tree() const { return tree_; }
  QLineEdit* searchField() const { return search_; }
  QPushButton* okayButton() const { return okay_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* rebuildButton() const { return rebuild_; }
  QPushButton* quitButton() const { return quit_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* status() const { return status_; }

 private:
  // Stops the walk under way, if any, and waits for its thread.
  void endWalk();
  // Takes the lines of walk number `number`, complete or not.
  void walked(unsigned number, std::vector<std::string> lines, bool complete);
  void showProgress();
  void showLines(std::vector<std::string> lines);
  // The line `row` becomes the selection; none for -1.
  void take(int row);
  void search(const QString& text);
  void rebuild();

  Desktop& desktop_;
  const Settings& settings_;
  std::vector<std::string> driveList_;
  std::string drive_;                // the drive of the tree shown
  std::vector<std::string> lines_;   // the tree shown, as the file system names it
  std::string selection_;
  std::string startAt_;              // the line to select once the tree is in
  std::unique_ptr<TreeWalk> walk_;   // the walk under way
  std::thread walker_;
  unsigned walkNumber_ = 0;          // a late result of an ended walk is not taken
  QComboBox* drives_;
  QListView* tree_;
  QStringListModel* model_;
  QLineEdit* search_;
  QPushButton* okay_;
  QPushButton* help_;
  QPushButton* rebuild_;
  QPushButton* quit_;
  QPushButton* cancel_;
  QLabel* status_;
  QTimer* progress_;
};

// Runs the Directory Tree dialog over `owner` on the file system that holds
// `directory`. The directory the user chose; empty after Quit, or when
// nothing was selected at Okay.
std::string ChooseFromTree(Desktop& desktop, QWidget* owner, const Settings& settings,
                           const std::string& directory);

}  // namespace qx
