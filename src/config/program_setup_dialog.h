#pragma once
// "QX:  Program Setup": the external viewers and editor.
#include <QDialog>
#include <array>

#include "config/program_setup.h"
#include "config/qt_setup_animation.h"

class QCheckBox;
class QLineEdit;

namespace qx {

class ProgramSetupDialog : public QDialog {
  Q_OBJECT
 public:
  ProgramSetupDialog(Desktop& desktop, QWidget* owner, Settings& settings, Profile& profile);

  // The entry of kProgramSetup[i].
  QLineEdit* entry(std::size_t i) const { return entries_[i]; }
  QCheckBox* saveAsDefaults() const { return saveAsDefaults_; }
  SetupAnimation* animation() const { return animation_; }

  // "Okay": the entries become the settings (and, with "Save as defaults",
  // the profile's) and the dialog closes; an overlong entry keeps it open.
  void accept() override;

 protected:
  // An entry that loses the focus plays the animation again.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ProgramSetupTexts texts() const;

  Desktop& desktop_;
  Settings& settings_;
  Profile& profile_;
  std::array<QLineEdit*, kProgramSetupEntries> entries_{};
  QCheckBox* saveAsDefaults_ = nullptr;
  SetupAnimation* animation_;
};

// Opens the Program Setup dialog on `settings`, owned by `owner`, unless one
// is already open (which is said). The entries are checked before it shows.
void OpenProgramSetup(Desktop& desktop, WindowId owner, Settings& settings, Profile& profile);

}  // namespace qx
