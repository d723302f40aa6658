#include "launch/lockup_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/qt_button_row.h"

namespace qx {

namespace {
constexpr int kEntryLength = 11;
constexpr int kEntryWidth = 260;  // room for the title on the frame above
}  // namespace

LockupDialog::LockupDialog(QWidget* owner, const std::string& prompt)
    : QDialog(owner), entry_(new QLineEdit(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(prompt.empty() ? QStringLiteral("QX:  Temporary Lockup")
                                : QStringLiteral("QX:  Waiting for password"));
  entry_->setMaxLength(kEntryLength);
  entry_->setMinimumWidth(kEntryWidth);
  // The screen is in plain view of anyone standing by.
  entry_->setEchoMode(QLineEdit::Password);
  entry_->setFocus();
  connect(qApp, &QApplication::focusChanged, this, &LockupDialog::keepFocus);
  auto* okay = new QPushButton(QStringLiteral("Okay"), this);
  connect(okay, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  if (!prompt.empty()) {
    cancel_->hide();
    cancel_->setEnabled(false);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(prompt.empty() ? QStringLiteral("Enter password to lock:")
                                              : QString::fromStdString(prompt),
                               this));
  layout->addWidget(entry_);
  layout->addLayout(ButtonRow({okay, cancel_}));
}

std::string LockupDialog::text() const { return entry_->text().toStdString(); }

// While the dialog is up, a window outside it that takes the focus gives it
// back to the entry field; Tab still reaches the dialog's own buttons.
void LockupDialog::keepFocus(QWidget*, QWidget* now) {
  if (now == entry_ || !isVisible() || (now && isAncestorOf(now))) return;
  activateWindow();
  entry_->setFocus();
}

}  // namespace qx
