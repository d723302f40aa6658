#include "launch/password_entry_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"
#include "frame/qt_dialog_help.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {
constexpr int kEntryLength = 11;
}  // namespace

PasswordEntryDialog::PasswordEntryDialog(Desktop& desktop, QWidget* owner)
    : QDialog(owner), entry_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("QX:  Password Entry"));
  entry_->setMaxLength(kEntryLength);
  entry_->setEchoMode(QLineEdit::Password);
  auto* okay = new QPushButton(QStringLiteral("Okay"), this);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(okay, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  WireHelp(*this, help, [this, &desktop] {
    Tell(desktop, QtDesktop::idOf(this), msg::kPasswordHelp);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Enter password:"), this));
  layout->addWidget(entry_);
  layout->addLayout(ButtonRow({okay, help, cancel}));
}

// All that was typed: one character more than a password may have, so that
// the command refuses a password it could not keep instead of cutting it.
std::string PasswordEntryDialog::text() const { return entry_->text().toStdString(); }

}  // namespace qx
