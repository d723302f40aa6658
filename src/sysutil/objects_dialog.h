#pragma once
// "QX:  Objects": the object classes, creating an object of
// one, and deleting objects by id or the last one created.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/desktop.h"

class QListWidget;
class QPushButton;

namespace qx {

class ObjectsDialog : public QDialog {
  Q_OBJECT
 public:
  ObjectsDialog(Desktop& desktop, QWidget* owner, const std::vector<std::string>& classes);

  QListWidget* classList() const { return classes_; }

 private:
  void createSelected();
  void deleteById();

  Desktop& desktop_;
  QListWidget* classes_;
};

// Opens the Objects dialog on the object classes (sorted descending when
// `descending`).
void OpenObjectsDialog(Desktop& desktop, WindowId owner, const std::vector<std::string>& classes,
                       bool descending);

}  // namespace qx
