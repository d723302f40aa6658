/*
 * Builds the about box: a centred name label over a default button showing the version text, and
 * clicking that button accepts the dialog. ShowAbout runs it through RunDialog and discards it on
 * return.
 */
#include "master/about_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {
constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 60;
}  // namespace

QString QxVersionText() {
  // %02d pads the minor number, so 1 and 60 give "v1.60", and a minor of 5 would give "v1.05".
  return QString::asprintf("v%d.%02d", kMajorVersion, kMinorVersion);
}

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner), version_(new QPushButton(QxVersionText(), this)) {
  setWindowTitle(QStringLiteral("QX"));
  auto* name = new QLabel(QStringLiteral("QX\nArchives, files and programs"), this);
  name->setAlignment(Qt::AlignCenter);
  version_->setDefault(true);
  connect(version_, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addWidget(version_, 0, Qt::AlignCenter);
}

void ShowAbout(QWidget* owner) {
  AboutDialog dialog(owner);
  RunDialog(dialog);
}

}  // namespace qx
