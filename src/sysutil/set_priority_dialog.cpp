#include "sysutil/set_priority_dialog.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "frame/qt_button_row.h"
#include "platform/qt_dialog_runner.h"
#include "sysutil/qt_help_button.h"

namespace qx {

namespace {

QSpinBox* Spin(QWidget* parent, int low, int high, int start) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(low, high);
  spin->setValue(start);
  return spin;
}

}  // namespace

SetPriorityDialog::SetPriorityDialog(Desktop& desktop, QWidget* owner)
    : QDialog(owner), class_(Spin(this, 1, 4, 2)), delta_(Spin(this, -31, 31, 0)) {
  setWindowTitle(QStringLiteral("QX:  Set Priority"));
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Class:"), class_);
  fields->addRow(QStringLiteral("Delta:"), delta_);
  auto* set = new QPushButton(QStringLiteral("Set"), this);
  auto* help = HelpButton(*this, desktop,
                          "Priorities are set in two parts:\r\rClass (most significant):\r"
                          "1 (idle, lowest)\r2 (normal)\r3 (time critical, highest)\r"
                          "4 (fixed high, below 3)\r\rDelta (least significant):\r-31 to 31\r"
                          "The higher the delta, the higher the priority within the class.",
                          Icon::Information);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow({set, help, cancel}));
  connect(set, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

PriorityChoice SetPriorityDialog::choice() const { return {class_->value(), delta_->value()}; }

std::optional<PriorityChoice> AskPriority(Desktop& desktop, QWidget* owner) {
  SetPriorityDialog dialog(desktop, owner);
  if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

}  // namespace qx
