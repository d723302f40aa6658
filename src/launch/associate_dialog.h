#pragma once
// "QX:  Associate": the one dialog that edits the association
// list; it writes QXASSOC.QX2 when it closes after a change.
#include <QDialog>

#include "launch/association.h"
#include "launch/qt_launch_options.h"
#include "platform/desktop.h"

class QLineEdit;
class QListWidget;

namespace qx {

class AssociateDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxPattern = 32;
  static constexpr int kMaxProgram = 1010;
  static constexpr int kHelpPanel = 46;

  AssociateDialog(Desktop& desktop, QWidget* owner);
  ~AssociateDialog() override;

  // The open dialog, if any.
  static AssociateDialog* openDialog();

  QLineEdit* pattern() const { return pattern_; }
  QLineEdit* program() const { return program_; }
  QListWidget* list() const { return list_; }
  QRadioButton* fullScreen() const { return options_.fullScreen; }
  QRadioButton* maximized() const { return options_.maximized; }
  QRadioButton* minimized() const { return options_.minimized; }
  QRadioButton* defaultKind() const { return options_.defaultKind; }
  QCheckBox* keep() const { return options_.keep; }

  void add();
  void edit();
  void remove();
  void exit();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void fillList();
  // The highlighted row; -1 when none is, even if one has the keyboard focus
  // (as the first row gets when the list is tabbed into).
  int selectedRow() const;
  // Writes QXASSOC.QX2 when anything changed; once per dialog.
  void saveOnce();

  Desktop& desktop_;
  QLineEdit* pattern_;
  QLineEdit* program_;
  LaunchOptionButtons options_;
  QListWidget* list_;
  bool changed_ = false;
  bool ended_ = false;
};

// Opens the Associate dialog, or brings the open one to the front.
void OpenAssociateDialog(Desktop& desktop, WindowId owner);

}  // namespace qx
