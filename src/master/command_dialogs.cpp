/*
 * Implements the two command dialogs. CannedCommandsDialog lists a program group's titles and
 * remembers the current one. On Run It or an activated item it resolves that title with
 * PickCannedCommand. Every way out goes through closeWith, which records the choice and empties
 * the command unless the choice is RunIt. CommandToRunDialog shows an editable command with the
 * launch option buttons, the keep option hidden. ChooseCannedCommand and AskCommandToRun run a
 * dialog and copy its results back only on success.
 */
#include "master/command_dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_dialog_help.h"
#include "master/mass_actions.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {
// A listed title is cut to this many characters before it is looked up.
constexpr int kListedTitleMax = 255;
constexpr int kCommandFieldMax = 10000;

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}
}  // namespace

CannedCommandsDialog::CannedCommandsDialog(Desktop& desktop, QWidget* owner,
                                           const ProgramGroup& group)
    : QDialog(owner),
      desktop_(desktop),
      group_(group),
      list_(new QListWidget(this)),
      runIt_(new QPushButton(QStringLiteral("Run It"), this)),
      back_(new QPushButton(QStringLiteral("Back"), this)),
      help_(new QPushButton(QStringLiteral("Help"), this)) {
  setWindowTitle(QStringLiteral("QX:  Canned commands"));
  for (const std::string& title : ProgramTitles(group))
    list_->addItem(QString::fromStdString(title));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  runIt_->setDefault(true);
  // command_ holds the current title until runIt turns it into the entry's command; with no title
  // yet, Run It does nothing.
  connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& title) {
    command_ = title.left(kListedTitleMax).toStdString();
  });
  connect(list_, &QListWidget::itemActivated, this, &CannedCommandsDialog::runIt);
  connect(runIt_, &QPushButton::clicked, this, &CannedCommandsDialog::runIt);
  connect(back_, &QPushButton::clicked, this, [this] { closeWith(CannedChoice::Back); });
  connect(cancel, &QPushButton::clicked, this, &CannedCommandsDialog::reject);
  WireHelp(*this, help_, [this] {
    if (Tell(desktop_, QtDesktop::idOf(this), msg::kCannedCommandsHelp) == Answer::Cancel)
      reject();
  });

  auto* body = new QHBoxLayout;
  body->addWidget(list_, 1);
  body->addWidget(new QLabel(QStringLiteral("Select\ncommand\nto run."), this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(ButtonRow({runIt_, back_, help_, cancel}));
}

void CannedCommandsDialog::runIt() {
  if (command_.empty()) return;
  // The title is copied first because PickCannedCommand writes the command into command_ itself.
  const std::string title = command_;
  closeWith(PickCannedCommand(group_, title, command_, flags_));
}

void CannedCommandsDialog::closeWith(CannedChoice choice) {
  choice_ = choice;
  if (choice != CannedChoice::RunIt) command_.clear();
  if (choice == CannedChoice::Cancel)
    QDialog::reject();
  else
    accept();
}

// Overriding reject sends Escape, the window's close, Cancel and Cancel in the help message
// through closeWith, so each reports Cancel with the command emptied.
void CannedCommandsDialog::reject() { closeWith(CannedChoice::Cancel); }

CannedChoice ChooseCannedCommand(Desktop& desktop, QWidget* owner, std::string& command,
                                 LaunchFlags& flags) {
  // Emptied first, so Back, Cancel and a missing group all return with no command.
  command.clear();
  const ProgramGroup* group = CannedCommandsGroup();
  if (!group) return CannedChoice::Back;
  CannedCommandsDialog dialog(desktop, owner, *group);
  RunDialog(dialog);
  if (dialog.choice() == CannedChoice::RunIt) {
    command = dialog.command();
    flags = dialog.flags();
  }
  return dialog.choice();
}

CommandToRunDialog::CommandToRunDialog(Desktop& desktop, QWidget* owner,
                                       const std::string& command, const LaunchFlags& flags)
    : QDialog(owner),
      desktop_(desktop),
      entry_(new QLineEdit(QString::fromStdString(command), this)),
      options_(this, QStringLiteral("Default")),
      okay_(new QPushButton(QStringLiteral("Okay"), this)),
      help_(new QPushButton(QStringLiteral("Help"), this)) {
  setWindowTitle(QStringLiteral("QX: Command to run"));
  entry_->setMaxLength(kCommandFieldMax);
  options_.show(flags);
  // Keep is not offered here; AskCommandToRun carries the caller's keep through unchanged.
  options_.keep->setEnabled(false);
  options_.keep->hide();
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  okay_->setDefault(true);
  connect(okay_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  WireHelp(*this, help_, [this] {
    if (Tell(desktop_, QtDesktop::idOf(this), msg::kCommandToRunHelp) == Answer::Cancel)
      reject();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Command:"), this));
  layout->addWidget(entry_);
  layout->addLayout(options_.row());
  layout->addLayout(ButtonRow({okay_, help_, cancel}));
}

std::string CommandToRunDialog::command() const {
  // Cut to kMassCommandMax characters, whatever longer text the field accepted.
  return entry_->text().left(static_cast<int>(kMassCommandMax)).toStdString();
}

bool AskCommandToRun(Desktop& desktop, QWidget* owner, std::string& command, LaunchFlags& flags) {
  CommandToRunDialog dialog(desktop, owner, command, flags);
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  command = dialog.command();
  // The dialog's keep comes from a hidden, disabled button, so the caller's value is put back over
  // it.
  const bool keep = flags.keep;
  flags = dialog.flags();
  flags.keep = keep;
  return true;
}

}  // namespace qx
