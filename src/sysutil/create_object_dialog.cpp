/*
 * A dialog to create one object of a given class. It has three length-limited fields: a blank
 * title, a location starting as kDesktopLocation, and a setup starting as "OBJECTID=" plus
 * ObjectId(className). Okay refuses an empty setup. Otherwise it passes the parsed setup to
 * CreateObject, remembers the new object as the last one created or tells the user why it failed,
 * and then closes.
 */
#include "sysutil/create_object_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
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
  auto* help = HelpButton(*this, desktop, msg::kCreateObjectHelp);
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
    // An empty setup only brings a message; the dialog stays open for another try.
    Tell(desktop_, QtDesktop::idOf(this), msg::kObjectNeedsId);
    return;
  }
  std::string why;
  // CreateObject fills `why` when it fails, and that text goes into the message below.
  if (auto created = CreateObject(className_, title_->text().toStdString(),
                                  location_->text().toStdString(), ParseObjectSetup(setup), why))
    TheLastObject().remember(std::move(*created));
  else
    Tell(desktop_, QtDesktop::idOf(this), msg::kObjectNotCreated, why);
  // The dialog closes after a failure too, once the message has been shown.
  accept();
}

void CreateObjectOfClass(Desktop& desktop, WindowId owner, const std::string& className) {
  CreateObjectDialog dialog(desktop, QtDesktop::widgetOf(owner), className);
  // Nothing is returned; the result shows only through TheLastObject or the message shown.
  RunDialog(dialog);
}

}  // namespace qx
