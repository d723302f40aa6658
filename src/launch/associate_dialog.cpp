/*
 * Runs the single non-modal Associate dialog over the process-wide association list: fields for
 * pattern, program and launch options, a list of lines, and Add, Edit, Help, Del and Exit buttons.
 * Each command takes the list's recursive lock, changes the shared list through the associate
 * commands, and keeps the list widget in step, with changed_ recording a change. Exit, closing the
 * window and reject all pass through saveOnce, which writes the file at most once per dialog and
 * reports a failure. The destructor saves without a message if none of them ran. A file-static
 * pointer lets OpenAssociateDialog raise the open dialog instead of making a second one.
 */
#include "launch/associate_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <mutex>

#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/qt_dialog_help.h"
#include "launch/associate_commands.h"
#include "launch/qt_small_font.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

// Set at the end of construction and cleared by the destructor, but only while it still points at
// that dialog.
AssociateDialog* theOpenDialog = nullptr;

QString Line(const Association& association, std::size_t programChars) {
  return QString::fromStdString(AssociationLine(association, programChars));
}

QPushButton* Button(const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  // Not auto-default, so a button that gets the focus does not become the dialog's Enter button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

AssociateDialog::AssociateDialog(Desktop& desktop, QWidget* owner)
    : QDialog(owner),
      desktop_(desktop),
      pattern_(new QLineEdit(this)),
      program_(new QLineEdit(this)),
      options_(this, QStringLiteral("Def")),
      list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("QX:  Associate"));
  // The dialog is deleted when closed, so the destructor runs then and clears theOpenDialog.
  setAttribute(Qt::WA_DeleteOnClose);
  pattern_->setMaxLength(kMaxPattern);
  program_->setMaxLength(kMaxProgram);
  if (TheFrame().settings.smallFont)
    for (QWidget* w : {static_cast<QWidget*>(pattern_), static_cast<QWidget*>(program_),
                       static_cast<QWidget*>(list_)})
      w->setFont(SmallBoldFont());

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("Pattern:"), this), 0, 0);
  fields->addWidget(pattern_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Run:"), this), 1, 0);
  fields->addWidget(program_, 1, 1);
  auto* buttons = new QHBoxLayout;
  QPushButton* addButton = Button("Add", this);
  QPushButton* editButton = Button("Edit", this);
  QPushButton* helpButton = Button("Help", this);
  QPushButton* delButton = Button("Del", this);
  QPushButton* exitButton = Button("Exit", this);
  for (QPushButton* b : {addButton, editButton, helpButton, delButton, exitButton})
    buttons->addWidget(b);
  connect(addButton, &QPushButton::clicked, this, &AssociateDialog::add);
  connect(editButton, &QPushButton::clicked, this, &AssociateDialog::edit);
  WireHelp(*this, helpButton, desktop_, kHelpPanel);
  connect(delButton, &QPushButton::clicked, this, &AssociateDialog::remove);
  connect(exitButton, &QPushButton::clicked, this, &AssociateDialog::exit);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(options_.row());
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(560, 360);

  // Starts from the current launch flags; Edit later replaces them with a stored association's
  // flags.
  options_.show(CurrentLaunchFlags());
  fillList();
  theOpenDialog = this;
}

AssociateDialog::~AssociateDialog() {
  // Destroyed with its owner as QX ends, without being closed: the changes are
  // kept all the same, though no message can be shown any more.
  if (!ended_ && changed_) SaveAssociations();
  if (theOpenDialog == this) theOpenDialog = nullptr;
}

AssociateDialog* AssociateDialog::openDialog() { return theOpenDialog; }

void AssociateDialog::fillList() {
  // The lock is held so the list cannot change during the loop; it is recursive, so add() can call
  // fillList while it already holds the lock.
  AssociationList& associations = TheAssociations();
  std::lock_guard<std::recursive_mutex> hold(associations.lock);
  list_->clear();
  for (const Association& a : associations.list) list_->addItem(Line(a, kListedProgramChars));
}

void AssociateDialog::add() {
  const Association added{pattern_->text().toStdString(), program_->text().toStdString(),
                          options_.chosen()};
  AssociationList& associations = TheAssociations();
  std::lock_guard<std::recursive_mutex> hold(associations.lock);
  switch (AddAssociation(desktop_, QtDesktop::idOf(this), associations.list, added)) {
    case AddOutcome::Appended:
      changed_ = true;
      // Appended rows cut the program shorter than rows from fillList, so one association can look
      // different until the list is refilled.
      list_->addItem(Line(added, kAppendedProgramChars));
      break;
    case AddOutcome::Replaced:
      changed_ = true;
      // The replaced association may sit anywhere in the list, so the whole widget is rebuilt.
      fillList();
      break;
    case AddOutcome::Refused:
    case AddOutcome::Cancelled: break;
  }
}

int AssociateDialog::selectedRow() const {
  const QListWidgetItem* item = list_->currentItem();
  // currentRow alone would report a row that has the focus but is not selected; for example,
  // tabbing into the list makes row 0 current without selecting it, and this returns -1.
  return item && item->isSelected() ? list_->currentRow() : -1;
}

void AssociateDialog::edit() {
  const int row = selectedRow();
  AssociationList& associations = TheAssociations();
  std::lock_guard<std::recursive_mutex> hold(associations.lock);
  // Does nothing without a selected row, or when the row no longer exists in the shared list.
  if (row < 0 || static_cast<std::size_t>(row) >= associations.list.size()) return;
  const Association& a = associations.list[static_cast<std::size_t>(row)];
  pattern_->setText(QString::fromStdString(a.mask));
  program_->setText(QString::fromStdString(a.program));
  options_.show(a.launch);
}

void AssociateDialog::remove() {
  // A Del command counts as a change even when it is then refused.
  changed_ = true;
  // With row -1, DeleteAssociation sounds the refusal tone.
  const int row = selectedRow();
  AssociationList& associations = TheAssociations();
  std::lock_guard<std::recursive_mutex> hold(associations.lock);
  // The widget row is removed only when the list entry was, so widget rows and list indexes stay
  // aligned.
  if (DeleteAssociation(desktop_, QtDesktop::idOf(this), associations.list, row,
                        TheFrame().settings.confirmDelete))
    delete list_->takeItem(row);
}

void AssociateDialog::saveOnce() {
  // ended_ is set before saving, so a second close path or the destructor does nothing more.
  if (ended_) return;
  ended_ = true;
  if (changed_ && SaveAssociations() != 0) {
    // errno is taken right after SaveAssociations, which restores it after releasing its file
    // lock, and before Tell can change it.
    const SystemError reason{errno};
    Tell(desktop_, QtDesktop::idOf(this), msg::kAssociationsNotSaved,
         AssociationFileLocation(), reason);
  }
}

void AssociateDialog::exit() {
  saveOnce();
  done(QDialog::Accepted);
}

void AssociateDialog::closeEvent(QCloseEvent* event) {
  saveOnce();
  // Closing from the title bar saves first; the change is kept even though the dialog is not
  // accepted.
  event->accept();
}

// Reject, as on Escape, also saves any change before closing.
void AssociateDialog::reject() {
  saveOnce();
  QDialog::reject();
}

void OpenAssociateDialog(Desktop& desktop, WindowId owner) {
  // Restores the open dialog from minimized and brings it forward rather than making a second one.
  if (AssociateDialog* open = AssociateDialog::openDialog()) {
    open->showNormal();
    open->raise();
    open->activateWindow();
    return;
  }
  // The dialog's parent is the owner window's widget; WA_DeleteOnClose frees the dialog when it
  // closes.
  auto* dialog = new AssociateDialog(desktop, QtDesktop::widgetOf(owner));
  dialog->show();
}

}  // namespace qx
