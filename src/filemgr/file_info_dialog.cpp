/*
 * Builds the File Info dialog from a caller's FileStatus: six spin buttons hold the last-write
 * stamp, four check boxes hold the attributes, and Okay, Help and Cancel buttons sit below. The
 * record is held by reference, so it must outlive the dialog. Only Okay writes back into it, then
 * accepts; Cancel rejects and leaves the record as it was.
 */
#include "filemgr/file_info_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_dialog_help.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

// Range and digit count of one spin button.
struct SpinLimits {
  int lower, upper, characters;
};
// Indexed like spins_: year, month, day, hour, minute, second. Day goes to 31 in every month, so a
// date such as 31 February passes here and is left for SetFileInfo to refuse.
constexpr SpinLimits kLimits[6] = {{1980, 2100, 4}, {1, 12, 2}, {1, 31, 2},
                                   {0, 23, 2},      {0, 59, 2}, {0, 59, 2}};

// QSpinBox clamps a value outside the range, so a stored year of 2105 shows as 2100. The width
// fits three characters beyond the widest value: seven zeros for the year.
QSpinBox* MakeSpin(QWidget* parent, const SpinLimits& limits, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(limits.lower, limits.upper);
  spin->setValue(value);
  spin->setMinimumWidth(spin->fontMetrics().horizontalAdvance(QString(limits.characters + 3, '0')));
  return spin;
}

}  // namespace

FileInfoDialog::FileInfoDialog(Desktop& desktop, QWidget* owner, FileStatus& status,
                               bool extendedAttributes)
    : QDialog(owner), desktop_(desktop), status_(status) {
  setWindowTitle(QStringLiteral("QX:  File Info"));
  const DateTime& m = status.modified;
  const int values[6] = {m.year, m.month, m.day, m.hour, m.minute, m.second};
  // values follows kLimits' order, so each spin gets the limits of its own field.
  for (int i = 0; i < 6; ++i) spins_[i] = MakeSpin(this, kLimits[i], values[i]);

  auto* stamp = new QGridLayout;
  stamp->addWidget(new QLabel(QStringLiteral("Date:"), this), 0, 0);
  stamp->addWidget(new QLabel(QStringLiteral("Time:"), this), 1, 0);
  const char* separators[2] = {"/", ":"};
  // Spins go in columns 1, 3 and 5 and separators in 2 and 4. For example, spins_[4] (minute)
  // lands in row 1, column 3.
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 3; ++i) {
      stamp->addWidget(spins_[row * 3 + i], row, 1 + 2 * i);
      if (i < 2) stamp->addWidget(new QLabel(QString::fromLatin1(separators[row]), this), row, 2 + 2 * i);
    }

  auto* group = new QGroupBox(QStringLiteral("Attributes"), this);
  readOnly_ = new QCheckBox(QStringLiteral("ReadOnly"), group);
  archived_ = new QCheckBox(QStringLiteral("Archived"), group);
  hidden_ = new QCheckBox(QStringLiteral("Hidden"), group);
  system_ = new QCheckBox(QStringLiteral("System"), group);
  readOnly_->setChecked(status.readOnly);
  hidden_->setChecked(status.hidden);
  // Where the file system keeps no user attributes, system and archived
  // cannot be kept: they show off and cannot be changed.
  archived_->setChecked(extendedAttributes && status.archived);
  system_->setChecked(extendedAttributes && status.system);
  archived_->setEnabled(extendedAttributes);
  system_->setEnabled(extendedAttributes);
  auto* boxes = new QGridLayout(group);
  boxes->addWidget(readOnly_, 0, 0);
  boxes->addWidget(archived_, 0, 1);
  boxes->addWidget(hidden_, 1, 0);
  boxes->addWidget(system_, 1, 1);

  okay_ = new QPushButton(QStringLiteral("Okay"), this);
  help_ = new QPushButton(QStringLiteral("Help"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  okay_->setDefault(true);
  connect(okay_, &QPushButton::clicked, this, &FileInfoDialog::okay);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  WireHelp(*this, help_, [this] {
    Tell(desktop_, QtDesktop::idOf(this), msg::kFileInfoHelp);
  });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {okay_, help_, cancel}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(stamp);
  layout->addWidget(group);
  layout->addLayout(buttons);
}

// The spin buttons' values as they stand go into the last-write stamp and
// the boxes into the four flags; the rest of the record keeps what it held.
void FileInfoDialog::okay() {
  // An odd second is stored as chosen; SetFileInfo counts it as the even one below.
  status_.modified = {year()->value(), month()->value(), day()->value(),
                      hour()->value(), minute()->value(), second()->value()};
  status_.readOnly = readOnly_->isChecked();
  status_.hidden = hidden_->isChecked();
  // Disabled boxes were shown off regardless of the record, so copying them would clear flags the
  // file system cannot hold anyway.
  if (system_->isEnabled()) status_.system = system_->isChecked();
  if (archived_->isEnabled()) status_.archived = archived_->isChecked();
  accept();
}

}  // namespace qx
