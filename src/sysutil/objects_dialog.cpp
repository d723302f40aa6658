/*
 * Lists object class names, in the order SortedClasses gives for `descending`, and acts on them.
 * Create, or activating an item, opens the Create Object dialog for the current class. DelObj asks
 * for an id and deletes that object, DelLast deletes the last object created, and Exit closes the
 * dialog. Each action runs while this dialog stays open, with it as the owner.
 */
#include "sysutil/objects_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"
#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"
#include "sysutil/create_object_dialog.h"
#include "sysutil/qt_help_button.h"
#include "sysutil/workplace_objects.h"

namespace qx {

ObjectsDialog::ObjectsDialog(Desktop& desktop, QWidget* owner,
                             const std::vector<std::string>& classes)
    : QDialog(owner), desktop_(desktop), classes_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("QX:  Objects"));
  for (const std::string& name : classes) classes_->addItem(QString::fromStdString(name));
  auto* create = new QPushButton(QStringLiteral("Create"), this);
  auto* help = HelpButton(*this, desktop, msg::kObjectsHelp);
  auto* delObj = new QPushButton(QStringLiteral("DelObj"), this);
  auto* delLast = new QPushButton(QStringLiteral("DelLast"), this);
  auto* exit = new QPushButton(QStringLiteral("Exit"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(classes_);
  layout->addLayout(ButtonRow({create, help, delObj, delLast, exit}));
  // Activating an item, by double-click or Enter, does the same as the Create button.
  connect(classes_, &QListWidget::itemActivated, this, &ObjectsDialog::createSelected);
  connect(create, &QPushButton::clicked, this, &ObjectsDialog::createSelected);
  connect(delObj, &QPushButton::clicked, this, &ObjectsDialog::deleteById);
  connect(delLast, &QPushButton::clicked, this,
          [this] { DeleteLastObject(desktop_, QtDesktop::idOf(this)); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void ObjectsDialog::createSelected() {
  const QListWidgetItem* item = classes_->currentItem();
  // With no current item, Create does nothing.
  if (!item) return;
  CreateObjectOfClass(desktop_, QtDesktop::idOf(this), item->text().toStdString());
}

void ObjectsDialog::deleteById() {
  std::string id;
  // The object is deleted only when AskString returns true; cancelling the prompt does nothing.
  if (AskString(desktop_, this, "Enter ID of object to delete (usu. <QX_WP?}):", id))
    DeleteObjectById(desktop_, QtDesktop::idOf(this), id);
}

void OpenObjectsDialog(Desktop& desktop, WindowId owner, const std::vector<std::string>& classes,
                       bool descending) {
  // The classes are sorted before the list is filled, so the list shows SortedClasses' order.
  ObjectsDialog dialog(desktop, QtDesktop::widgetOf(owner), SortedClasses(classes, descending));
  RunDialog(dialog);
}

}  // namespace qx
