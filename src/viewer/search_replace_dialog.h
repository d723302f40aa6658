#pragma once
// "Search & Replace": the search and replace strings and the two
// options of an editing viewer's Find first.
#include <QDialog>

#include "platform/desktop.h"
#include "viewer/viewer_record.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qx {

class SearchReplaceDialog : public QDialog {
  Q_OBJECT

 public:
  SearchReplaceDialog(Desktop& desktop, QWidget* owner, const ViewerRecord& record);

  QLineEdit* searchField() const { return search_; }
  QLineEdit* replaceField() const { return replace_; }
  QCheckBox* searchAndReplaceBox() const { return searchAndReplace_; }
  QCheckBox* replaceAllBox() const { return replaceAll_; }
  QPushButton* okayButton() const { return okay_; }
  QPushButton* helpButton() const { return help_; }
  QPushButton* cancelButton() const { return cancel_; }

  // Runs the dialog; on Okay takes both options and, when the search string is
  // not empty, both strings into `record`. True when a search is to be made.
  static bool Ask(Desktop& desktop, QWidget* owner, ViewerRecord& record);

 private:
  QLineEdit* search_;
  QCheckBox* searchAndReplace_;
  QCheckBox* replaceAll_;
  QLineEdit* replace_;
  QPushButton* okay_;
  QPushButton* help_;
  QPushButton* cancel_;
};

}  // namespace qx
