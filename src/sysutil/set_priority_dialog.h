#pragma once
// "QX:  Set Priority": a priority class and delta.
#include <QDialog>
#include <optional>

#include "platform/desktop.h"
#include "sysutil/priority_commands.h"

class QSpinBox;

namespace qx {

class SetPriorityDialog : public QDialog {
  Q_OBJECT
 public:
  SetPriorityDialog(Desktop& desktop, QWidget* owner);

  QSpinBox* classSpin() const { return class_; }
  QSpinBox* deltaSpin() const { return delta_; }
  PriorityChoice choice() const;

 private:
  QSpinBox* class_;
  QSpinBox* delta_;
};

// The class and delta chosen with Set; nothing on Cancel or Esc.
std::optional<PriorityChoice> AskPriority(Desktop& desktop, QWidget* owner);

}  // namespace qx
