#include "launch/program_inputs_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 57;
}  // namespace

ProgramInputsDialog::ProgramInputsDialog(Desktop& desktop, QWidget* owner, const std::string& text,
                                         const LaunchFlags& launch)
    : QDialog(owner),
      arguments_(new QLineEdit(QString::fromStdString(text), this)),
      fullScreen_(new QRadioButton(QStringLiteral("Full Screen"), this)),
      maximized_(new QRadioButton(QStringLiteral("Maximized"), this)),
      minimized_(new QRadioButton(QStringLiteral("Minimized"), this)),
      default_(new QRadioButton(QStringLiteral("Default"), this)),
      keep_(new QCheckBox(QStringLiteral("Keep"), this)) {
  setWindowTitle(QStringLiteral("QX:  Program Inputs"));
  arguments_->setMaxLength(kMaxArguments);
  fullScreen_->setChecked(launch.fullScreen);
  maximized_->setChecked(launch.maximized);
  minimized_->setChecked(launch.minimized);
  default_->setChecked(!launch.fullScreen && !launch.maximized && !launch.minimized);
  keep_->setChecked(launch.keep);

  auto* options = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(fullScreen_), static_cast<QWidget*>(maximized_),
                     static_cast<QWidget*>(minimized_), static_cast<QWidget*>(default_),
                     static_cast<QWidget*>(keep_)})
    options->addWidget(w);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Arguments:"), this));
  layout->addWidget(arguments_);
  layout->addLayout(options);
  layout->addLayout(OkayHelpCancel(*this, desktop, kHelpPanel));
}

std::string ProgramInputsDialog::text() const { return arguments_->text().toStdString(); }

LaunchFlags ProgramInputsDialog::launch() const {
  return {fullScreen_->isChecked(), maximized_->isChecked(), minimized_->isChecked(),
          keep_->isChecked()};
}

bool AskProgramInputs(Desktop& desktop, WindowId owner, std::string& text, LaunchFlags& launch) {
  ProgramInputsDialog dialog(desktop, QtDesktop::widgetOf(owner), text, launch);
  if (ProgramInputsDialog::openedHook)
    QTimer::singleShot(0, &dialog, [&dialog] { ProgramInputsDialog::openedHook(dialog); });
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.text();
  launch = dialog.launch();
  return true;
}

}  // namespace qx
