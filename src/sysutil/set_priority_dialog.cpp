/*
 * Builds the Set Priority dialog from two range-limited spin boxes and a Set, Help and Cancel row.
 * AskPriority runs it modally and reads the spin values only when Set accepted it.
 */
#include "sysutil/set_priority_dialog.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"
#include "platform/qt_dialog_runner.h"
#include "sysutil/qt_help_button.h"

namespace qx {

namespace {

QSpinBox* Spin(QWidget* parent, int low, int high, int start) {
  auto* spin = new QSpinBox(parent);
  // The range is set before the value, because a spin box's default range is 0 to 99 and would
  // clamp a start such as -31 to 0.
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
  auto* help = HelpButton(*this, desktop, msg::kSetPriorityHelp);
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
  // Cancel, Esc and closing the window all reject, so only Set yields a choice.
  if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

}  // namespace qx
