#pragma once
// "QX:  Assign Macros": the command lines of Shift+F1 to
// Shift+F12 and Ctrl+F1 to Ctrl+F12.
#include <QDialog>
#include <array>

#include "config/macro_assignment.h"

class QLineEdit;

namespace qx {

class AssignMacrosDialog : public QDialog {
  Q_OBJECT
 public:
  AssignMacrosDialog(Desktop& desktop, QWidget* owner, std::array<Slot, kMacroSlots>& macros);

  // The field of macro slot `slot`: Shift column for even slots, CTRL for odd.
  QLineEdit* field(std::size_t slot) const { return fields_[slot]; }

  // "Okay": the fields become the macros and the dialog closes; an overlong
  // text keeps it open.
  void accept() override;

 private:
  Desktop& desktop_;
  std::array<Slot, kMacroSlots>& macros_;
  std::array<QLineEdit*, kMacroSlots> fields_{};
};

// The Assign Macros dialog on `macros`, owned by `owner`: true after "Okay",
// false (nothing changed) after "Cancel", Esc or closing.
bool AssignMacros(Desktop& desktop, WindowId owner, std::array<Slot, kMacroSlots>& macros);

}  // namespace qx
