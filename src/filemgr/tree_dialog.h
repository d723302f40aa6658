#pragma once
// The Directory Tree dialog: every directory of a mounted file system
// as an indented list, with a search field, from which the user picks one.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/desktop.h"

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

namespace qx {

struct Settings;

class TreeDialog : public QDialog {
  Q_OBJECT

 public:
  // The longest search text the search field takes.
  static constexpr int kMaxSearch = 1023;

  // `drives` are the file systems offered; the tree is shown by showTreeOf.
  TreeDialog(Desktop& desktop, QWidget* owner, const Settings& settings,
             std::vector<std::string> drives);

  // Shows the tree of the file system mounted at `drive` (added to the
  // drives when it is not among them), from the cache when SaveTrees is on.
  void showTreeOf(const std::string& drive);

  // The directory chosen: the selected line's path, empty when none is.
  const std::string& selection() const { return selection_; }

  QComboBox* drives() const { return drives_; }
  QListView* tree() const { return tree_; }
  QLineEdit* searchField() const { return search_; }
  QPushButton* okayButton() const { return okay_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* rebuildButton() const { return rebuild_; }
  QPushButton* quitButton() const { return quit_; }

 private:
  void appear();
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
  QComboBox* drives_;
  QListView* tree_;
  QStringListModel* model_;
  QLineEdit* search_;
  QPushButton* okay_;
  QPushButton* help_;
  QPushButton* rebuild_;
  QPushButton* quit_;
};

// Runs the Directory Tree dialog over `owner` on the file system that holds
// `directory`. The directory the user chose; empty after Quit, or when
// nothing was selected at Okay.
std::string ChooseFromTree(Desktop& desktop, QWidget* owner, const Settings& settings,
                           const std::string& directory);

}  // namespace qx
