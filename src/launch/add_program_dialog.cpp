/*
 * Builds the dialog for adding or editing one entry of a group: three length-limited text fields,
 * four window-kind radios and three option boxes, filled from the edited entry when there is one.
 * Each radio's id in the button group is its window flag, so the checked radio can be read back as
 * a flag. On Okay, typed() turns the widgets into a GroupProgram whose flags join the checked
 * window id with the option bits. accept() hands that entry, the group and the edited entry to
 * AcceptAddProgram, and closes only when it returns true.
 */
#include "launch/add_program_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 44;
constexpr int kDefault = 0;

// Makes a line edit under parent that shows text and takes at most limit characters; the limit is
// cast to int because that is what QLineEdit takes.
QLineEdit* Field(QWidget* parent, std::size_t limit, const std::string& text) {
  auto* field = new QLineEdit(QString::fromStdString(text), parent);
  field->setMaxLength(static_cast<int>(limit));
  return field;
}
}  // namespace

AddProgramDialog::AddProgramDialog(GroupContext& context, QWidget* owner, ProgramGroup& group,
                                   GroupProgram* editing)
    : QDialog(owner),
      context_(context),
      group_(group),
      editing_(editing),
      title_(Field(this, kGroupTitleMax, editing ? editing->title : "")),
      command_(Field(this, kProgramCommandMax, editing ? editing->command : "")),
      path_(Field(this, kProgramPathMax, editing ? editing->path : "")),
      windows_(new QButtonGroup(this)),
      keep_(new QCheckBox(QStringLiteral("Keep"), this)),
      autoStart_(new QCheckBox(QStringLiteral("AutoStart"), this)),
      prompt_(new QCheckBox(QStringLiteral("Prompt"), this)) {
  // When an entry is being edited, the title names it, for example "QX:  Add Program - Editor".
  setWindowTitle(editing ? QStringLiteral("QX:  Add Program - %1")
                               .arg(QString::fromStdString(editing->title))
                         : QStringLiteral("QX:  Add Program"));
  title_->setMinimumWidth(360);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Title:"), title_);
  fields->addRow(QStringLiteral("Prog:"), command_);
  fields->addRow(QStringLiteral("Path:"), path_);

  auto* radios = new QHBoxLayout;
  // The button-group id of each radio is its flag value, so checkedId() in typed() gives the
  // window flag directly; Default carries 0.
  const std::pair<const char*, int> kinds[] = {{"Full Screen", GroupProgram::kFullScreen},
                                               {"Maximized", GroupProgram::kMaximized},
                                               {"Minimized", GroupProgram::kMinimized},
                                               {"Default", kDefault}};
  for (const auto& [text, flag] : kinds) {
    auto* radio = new QRadioButton(QString::fromLatin1(text), this);
    windows_->addButton(radio, flag);
    radios->addWidget(radio);
  }
  // For a new entry no radio is checked, so checkedId() later returns -1, which typed() turns into
  // 0.
  if (editing) {
    // Only one window kind can be shown, tested in the order full screen, maximized, minimized; an
    // entry with several of these set shows the first.
    const int shown = editing->fullScreen  ? GroupProgram::kFullScreen
                      : editing->maximized ? GroupProgram::kMaximized
                      : editing->minimized ? GroupProgram::kMinimized
                                           : kDefault;
    windows_->button(shown)->setChecked(true);
  }
  // Each box is off for a new entry, since editing is null then.
  keep_->setChecked(editing && editing->keep);
  autoStart_->setChecked(editing && editing->autoStart);
  prompt_->setChecked(editing && editing->prompt);
  auto* checks = new QHBoxLayout;
  for (QCheckBox* box : {keep_, autoStart_, prompt_}) checks->addWidget(box);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(radios);
  layout->addLayout(checks);
  layout->addLayout(OkayHelpCancel(*this, context.desktop, kHelpPanel));
}

// Looks up the radio by its group id, which is its flag; a flag that was never added gives null
// from button().
QRadioButton* AddProgramDialog::window(int flag) const {
  return static_cast<QRadioButton*>(windows_->button(flag));
}

// Any flag other than kKeep or kAutoStart gives the Prompt box.
QCheckBox* AddProgramDialog::option(int flag) const {
  return flag == GroupProgram::kKeep ? keep_ : flag == GroupProgram::kAutoStart ? autoStart_
                                                                                : prompt_;
}

// The fields go into the aggregate as title, path, command, while the dialog shows Prog before
// Path.
GroupProgram AddProgramDialog::typed() const {
  GroupProgram program{title_->text().toStdString(), path_->text().toStdString(),
                       command_->text().toStdString()};
  // The window > 0 test stops -1 (no radio checked) from setting every bit once it is ORed; for
  // example, Maximized checked together with Keep gives kMaximized | kKeep.
  const int window = windows_->checkedId();
  program.setFlags(static_cast<std::uint8_t>(
      (window > 0 ? window : 0) | (keep_->isChecked() ? GroupProgram::kKeep : 0) |
      (autoStart_->isChecked() ? GroupProgram::kAutoStart : 0) |
      (prompt_->isChecked() ? GroupProgram::kPrompt : 0)));
  return program;
}

// The dialog stays open when AcceptAddProgram returns false; this dialog's window id is passed as
// the owner.
void AddProgramDialog::accept() {
  if (AcceptAddProgram(context_, QtDesktop::idOf(this), group_, editing_, typed()))
    QDialog::accept();
}

}  // namespace qx
