/*
 * Builds the String Entry dialog, with a prompt, a line limited to kMaxLength characters and the
 * Okay, Help and Cancel buttons. AskString runs it through RunDialog and copies the typed text out
 * only when the dialog is accepted.
 */
#include "frame/string_entry_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"
#include "frame/qt_dialog_help.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

StringEntryDialog::StringEntryDialog(Desktop& desktop, QWidget* owner, const QString& prompt)
    : QDialog(owner),
      prompt_(new QLabel(prompt.isEmpty() ? QStringLiteral("Enter text:") : prompt, this)),
      entry_(new QLineEdit(this)),
      okay_(new QPushButton(QStringLiteral("Okay"), this)),
      help_(new QPushButton(QStringLiteral("Help"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(QStringLiteral("QX:  String Entry"));
  entry_->setMaxLength(kMaxLength);
  entry_->setMinimumWidth(360);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(entry_);
  layout->addLayout(ButtonRow({okay_, help_, cancel_}));
  connect(okay_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The help callback holds a reference to desktop, so desktop must outlive the dialog, as it does
  // for the dialog that AskString creates on its stack.
  WireHelp(*this, help_, [this, &desktop] {
    Tell(desktop, QtDesktop::idOf(this), msg::kStringEntryHelp);
  });
}

bool AskString(Desktop& desktop, QWidget* owner, const std::string& prompt, std::string& answer) {
  // Clearing the answer first means every false return leaves it empty.
  answer.clear();
  StringEntryDialog dialog(desktop, owner, QString::fromStdString(prompt));
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  // QLineEdit's limit counts QString characters, so the UTF-8 answer can be longer than 255 bytes.
  answer = dialog.entry()->text().toStdString();
  return true;
}

}  // namespace qx
