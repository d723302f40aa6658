/*
 * Builds the one-line "Program input" dialog over the owner's widget and runs it modally.
 * AskProgramInput copies the entry's text back only when the dialog is accepted.
 */
#include "launch/program_input_dialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 57;
}  // namespace

ProgramInputDialog::ProgramInputDialog(Desktop& desktop, QWidget* owner, const std::string& text)
    : QDialog(owner), entry_(new QLineEdit(QString::fromStdString(text), this)) {
  setWindowTitle(QStringLiteral("QX:  Program input"));
  // Typing stops at kMaxText characters, and a longer starting text is cut to that length by the
  // line edit.
  entry_->setMaxLength(kMaxText);
  entry_->setMinimumWidth(400);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(entry_);
  layout->addLayout(OkayHelpCancel(*this, desktop, kHelpPanel));
}

std::string ProgramInputDialog::text() const { return entry_->text().toStdString(); }

bool AskProgramInput(Desktop& desktop, WindowId owner, std::string& text) {
  ProgramInputDialog dialog(desktop, QtDesktop::widgetOf(owner), text);
  // Cancel, Escape or closing return false and leave `text` as it was.
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  text = dialog.text();
  return true;
}

}  // namespace qx
