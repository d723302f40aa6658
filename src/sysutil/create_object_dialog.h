#pragma once
// "QX:  Create "<class>" object": title, location and setup
// of a new object of one class.
#include <QDialog>
#include <string>

#include "platform/desktop.h"

class QLineEdit;
class QPushButton;

namespace qx {

class CreateObjectDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxTitle = 254;
  static constexpr int kMaxLocation = 254;
  static constexpr int kMaxSetup = 1025;

  CreateObjectDialog(Desktop& desktop, QWidget* owner, const std::string& className);

  QLineEdit* titleField() const { return title_; }
  QLineEdit* locationField() const { return location_; }
  QLineEdit* setupField() const { return setup_; }
  QPushButton* okayButton() const { return okay_; }

 private:
  void okay();

  Desktop& desktop_;
  std::string className_;
  QLineEdit* title_;
  QLineEdit* location_;
  QLineEdit* setup_;
  QPushButton* okay_;
};

// The Create Object dialog for `className`; an object made becomes the last
// one created.
void CreateObjectOfClass(Desktop& desktop, WindowId owner, const std::string& className);

}  // namespace qx
