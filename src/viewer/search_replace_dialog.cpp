/*
 * Builds the modal Search & Replace dialog, filled in from a ViewerRecord, and carries what the
 * user chose back into that record. The constructor only reads the record; Ask builds a dialog on
 * the stack, runs it, and writes into the record only after Okay. The two check boxes are copied
 * before the search string is checked, so an accepted dialog with an empty search string still
 * changes both options but leaves both strings as they were, and Ask then returns false.
 */
#include "viewer/search_replace_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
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

// Every widget is given `this` as parent, so Qt deletes them with the dialog. In the check box
// label "&&" shows one literal ampersand instead of marking a shortcut key.
SearchReplaceDialog::SearchReplaceDialog(Desktop& desktop, QWidget* owner,
                                         const ViewerRecord& record)
    : QDialog(owner),
      search_(new QLineEdit(QString::fromStdString(record.searchText), this)),
      searchAndReplace_(new QCheckBox(QStringLiteral("Search&&Replace"), this)),
      replaceAll_(new QCheckBox(QStringLiteral("Replace All"), this)),
      replace_(new QLineEdit(QString::fromStdString(record.replaceText), this)),
      okay_(new QPushButton(QStringLiteral("Okay"), this)),
      help_(new QPushButton(QStringLiteral("Help"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(QStringLiteral("Search & Replace"));
  // Both fields share kSearchTextMax, so neither string can grow longer than the other's limit.
  search_->setMaxLength(kSearchTextMax);
  replace_->setMaxLength(kSearchTextMax);
  search_->setMinimumWidth(360);
  searchAndReplace_->setChecked(record.searchAndReplace);
  replaceAll_->setChecked(record.replaceAll);

  auto* options = new QGroupBox(QStringLiteral("Options:"), this);
  auto* optionLayout = new QVBoxLayout(options);
  optionLayout->addWidget(searchAndReplace_);
  optionLayout->addWidget(replaceAll_);
  optionLayout->addWidget(replace_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Enter search string:"), this));
  layout->addWidget(search_);
  layout->addWidget(options);
  layout->addLayout(ButtonRow({okay_, help_, cancel_}));

  connect(okay_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The help handler keeps a reference to `desktop`, so the desktop must outlive the dialog; in
  // Ask the dialog is a local and ends first.
  WireHelp(*this, help_, [this, &desktop] {
    Tell(desktop, QtDesktop::idOf(this), msg::kSearchHelp);
  });
}

bool SearchReplaceDialog::Ask(Desktop& desktop, QWidget* owner, ViewerRecord& record) {
  SearchReplaceDialog dialog(desktop, owner, record);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  // Runs only after Okay, so Cancel leaves the record untouched.
  record.searchAndReplace = dialog.searchAndReplace_->isChecked();
  record.replaceAll = dialog.replaceAll_->isChecked();
  const std::string text = dialog.search_->text().toStdString();
  if (text.empty()) return false;
  record.searchText = text;
  record.replaceText = dialog.replace_->text().toStdString();
  return true;
}

}  // namespace qx
