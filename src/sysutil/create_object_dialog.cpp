#include "sysutil/create_object_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/messages.h"
#include "frame/qt_button_row.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"
#include "sysutil/qt_help_button.h"
#include "sysutil/workplace_objects.h"

namespace qx {

namespace {

QLineEdit* Field(QWidget* parent, int maxLength, const std::string& text) {
  auto* field = new QLineEdit(QString::fromStdString(text), parent);
  field->setMaxLength(maxLength);
  field->setMinimumWidth(360);
  return field;
}

}  // namespace

CreateObjectDialog::CreateObjectDialog(Desktop& desktop, QWidget* owner,
                                       const std::string& className)
    : QDialog(owner),
      desktop_(desktop),
      className_(className),
      title_(Field(this, kMaxTitle, "")),
      location_(Field(this, kMaxLocation, kDesktopLocation)),
      setup_(Field(this, kMaxSetup, "OBJECTID=" + ObjectId(className))),
      okay_(new QPushButton(QStringLiteral("Okay"), this)) {
  setWindowTitle(
      QStringLiteral("QX:  Create \"%1\" object").arg(QString::fromStdString(className)));
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Title:"), title_);
  fields->addRow(QStringLiteral("Locate:"), location_);
  fields->addRow(QStringLiteral("Setup:"), setup_);
  auto* help = HelpButton(*this, desktop,
                          "If you had to click Help, press Cancel and don't fool with this stuff.",
                          Icon::Error);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow({okay_, help, cancel}));
  connect(okay_, &QPushButton::clicked, this, &CreateObjectDialog::okay);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CreateObjectDialog::okay() {
  const std::string setup = setup_->text().toStdString();
  if (setup.empty()) {
    ShowMessage(desktop_, {Buttons::Enter, Icon::None}, QtDesktop::idOf(this),
                "Need at least an OBJECTID=<?} in Setup; don't play here.");
    return;
  }
  std::string why;
  if (auto created = CreateObject(className_, title_->text().toStdString(),
                                  location_->text().toStdString(), ParseObjectSetup(setup), why))
    TheLastObject().remember(std::move(*created));
  else
    ShowMessage(desktop_, {Buttons::Cancel, Icon::Warning}, QtDesktop::idOf(this),
                "Object creation failed.\r\r%s", why.c_str());
  accept();
}

void CreateObjectOfClass(Desktop& desktop, WindowId owner, const std::string& className) {
  CreateObjectDialog dialog(desktop, QtDesktop::widgetOf(owner), className);
  RunDialog(dialog);
}

}  // namespace qx
