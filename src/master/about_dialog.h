#pragma once
// The about box: QX's name, and the version on its single
// button, which closes it.
#include <QDialog>

class QPushButton;

namespace qx {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* owner);
  QPushButton* versionButton() const { return version_; }

 private:
  QPushButton* version_;
};

// "v1.60".
QString QxVersionText();

void ShowAbout(QWidget* owner);

}  // namespace qx
