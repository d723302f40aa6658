/*
 * Shows an arguments line and the launch option buttons, both preset from the caller's values. On
 * acceptance AskProgramInputs writes the text and the buttons' flags back; any other result
 * changes neither.
 */
#include "launch/program_inputs_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 57;
}  // namespace

ProgramInputsDialog::ProgramInputsDialog(Desktop& desktop, QWidget* owner, const std::string& text,
                                         const LaunchFlags& launch)
    : QDialog(owner),
      arguments_(new QLineEdit(QString::fromStdString(text), this)),
      options_(this, QStringLiteral("Default")) {
  setWindowTitle(QStringLiteral("QX:  Program Inputs"));
  arguments_->setMaxLength(kMaxArguments);
  // Presets the buttons before layout: with none of the three window states set, Default starts
  // checked.
  options_.show(launch);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Arguments:"), this));
  layout->addWidget(arguments_);
  // row() returns a new layout holding the five buttons, and this layout takes it over.
  layout->addLayout(options_.row());
  layout->addLayout(OkayHelpCancel(*this, desktop, kHelpPanel));
}

std::string ProgramInputsDialog::text() const { return arguments_->text().toStdString(); }

LaunchFlags ProgramInputsDialog::launch() const { return options_.chosen(); }

bool AskProgramInputs(Desktop& desktop, WindowId owner, std::string& text, LaunchFlags& launch) {
  ProgramInputsDialog dialog(desktop, QtDesktop::widgetOf(owner), text, launch);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  text = dialog.text();
  // The flags are read from the buttons as they stand when Okay was pressed.
  launch = dialog.launch();
  return true;
}

}  // namespace qx
