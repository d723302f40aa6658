/*
 * Shows the Group Editor with a title field and one check box for each group flag bit. When a
 * group is edited, they start filled from it. Okay packs the ticked boxes into a flag byte. It
 * passes that byte and the title to AcceptGroupEditor and closes only when that accepts.
 */
#include "launch/group_editor_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 45;
}  // namespace

GroupEditorDialog::GroupEditorDialog(GroupContext& context, QWidget* owner,
                                     ProgramGroup* editing)
    : QDialog(owner), context_(context), editing_(editing), title_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("QX:  Group Editor"));
  // The field limits typed titles to kGroupTitleMax characters.
  title_->setMaxLength(static_cast<int>(kGroupTitleMax));
  title_->setMinimumWidth(260);
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Title:"), title_);
  layout->addLayout(fields);
  // One label per bit, in bit order: the box at index `bit` stands for flag 1 << bit.
  const char* texts[] = {"AutoStart", "Start Minimized", "Minimize on use"};
  for (int bit = 0; bit < ProgramGroup::kFlagCount; ++bit) {
    boxes_[bit] = new QCheckBox(QString::fromLatin1(texts[bit]), this);
    layout->addWidget(boxes_[bit]);
  }
  if (editing) {
    title_->setText(QString::fromStdString(editing->title));
    for (int bit = 0; bit < ProgramGroup::kFlagCount; ++bit)
      boxes_[bit]->setChecked(editing->flags() & (1u << bit));
  }
  layout->addLayout(OkayHelpCancel(*this, context.desktop, kHelpPanel));
}

QCheckBox* GroupEditorDialog::flag(std::uint8_t flag) const {
  // Example: flag 4 is bit 2, the third box; a value that is not a single flag bit gives none.
  for (int bit = 0; bit < ProgramGroup::kFlagCount; ++bit)
    if (flag == (1u << bit)) return boxes_[bit];
  return nullptr;
}

void GroupEditorDialog::accept() {
  std::uint8_t flags = 0;
  for (int bit = 0; bit < ProgramGroup::kFlagCount; ++bit)
    if (boxes_[bit]->isChecked()) flags |= 1u << bit;
  // QDialog::accept runs only on true, so a refused title leaves the dialog open after its
  // message.
  if (AcceptGroupEditor(context_, QtDesktop::idOf(this), editing_, title_->text().toStdString(),
                        flags))
    QDialog::accept();
}

}  // namespace qx
