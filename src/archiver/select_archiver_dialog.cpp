/*
 * Shows the rows that SelectArchiverRows picks and lets Okay or a double-click take one. Rows go
 * into the list in rows_ order, so a selected row's index finds its entry. accept refuses with a
 * sound when nothing is selected, or when the dialog is for creating and the entry cannot create.
 */
#include "archiver/select_archiver_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message.h"
#include "frame/qt_button_row.h"

namespace qx {

SelectArchiverDialog::SelectArchiverDialog(Desktop& desktop, QWidget* owner,
                                           const ArcTypeList& list, SelectUse use, bool useAny)
    : QDialog(owner),
      desktop_(desktop),
      use_(use),
      rows_(SelectArchiverRows(list, use, useAny)),
      list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("QX:  Select Archiver"));
  for (const ArchiverRow& row : rows_) list_->addItem(QString::fromStdString(row.text));
  // A double-click goes through accept, so it meets the same checks as Okay.
  connect(list_, &QListWidget::itemDoubleClicked, this, &SelectArchiverDialog::accept);
  auto* okay = new QPushButton(QStringLiteral("Okay"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(okay, &QPushButton::clicked, this, &SelectArchiverDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* label = new QLabel(QStringLiteral("Listed:"), this);
  label->setBuddy(list_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addLayout(ButtonRow({okay, cancel}));
  resize(280, 320);
}

void SelectArchiverDialog::accept() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return Sound(desktop_, Tone::Refused);
  const ArcType* type = rows_[static_cast<std::size_t>(list_->row(selected.first()))].type;
  if (use_ == SelectUse::Creating && !UsableForCreating(*type)) {
    // The unfit row is deselected and chosen_ keeps its earlier value; the dialog stays open.
    list_->clearSelection();
    return Sound(desktop_, Tone::Refused);
  }
  chosen_ = type;
  QDialog::accept();
}

}  // namespace qx
