/*
 * Lists the group titles. On Okay, Enter or a double click it records the group that the selected
 * title names and closes; chosen() gives that group afterwards and is null until then.
 */
#include "launch/copy_move_program_dialog.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "frame/frame_state.h"
#include "frame/message.h"
#include "launch/qt_dialog_buttons.h"
#include "launch/qt_group_list.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 51;
}  // namespace

CopyMoveProgramDialog::CopyMoveProgramDialog(Desktop& desktop, QWidget* owner)
    : QDialog(owner), desktop_(desktop), list_(MakeGroupList(this, 101)) {
  setWindowTitle(QStringLiteral("QX:  Copy/Move Program"));
  FillGroupList(*list_, GroupTitles(), TheFrame().settings);
  connect(list_, &QListWidget::itemActivated, this, &CopyMoveProgramDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(OkayHelpCancel(*this, desktop, kHelpPanel));
}

void CopyMoveProgramDialog::accept() {
  const std::optional<std::string> selection = SelectedText(*list_);
  if (!selection) {
    Sound(desktop_, Tone::Refused);
    return;
  }
  // When no group has that title, the dialog stays open and chosen_ is null.
  chosen_ = SelectedGroup(selection);
  if (chosen_) QDialog::accept();
}

}  // namespace qx
