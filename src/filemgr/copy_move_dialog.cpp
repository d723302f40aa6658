/*
 * Builds the Copy/Move dialog's widgets over a CopyMoveRequest and hands each user action to the
 * request's functions. After any change it fills the path field, the directory list and the drive
 * list again from request_.dialogDirectory. OpenCopyMove updates the request before any widget is
 * set up, so the title and the shown source name come from it. Okay calls SelectPathOkay or
 * CopyMoveOkay, depending on the mode, and accepts the dialog only when they return Close.
 */
#include "filemgr/copy_move_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "filemgr/directory_op.h"
#include "frame/qt_button_row.h"
#include "frame/qt_dialog_help.h"
#include "platform/qt_desktop.h"

namespace qx {
namespace {

constexpr int kHelpPanel = 49;

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CopyMoveDialog::CopyMoveDialog(Desktop& desktop, FileOpDialogs& dialogs, QWidget* owner,
                               CopyMoveRequest& request)
    : QDialog(owner),
      desktop_(desktop),
      dialogs_(dialogs),
      request_(request),
      path_(new QLineEdit(this)),
      drives_(new QComboBox(this)),
      directories_(new QListWidget(this)),
      okay_(new QPushButton(QStringLiteral("Okay"), this)),
      help_(new QPushButton(QStringLiteral("Help"), this)),
      tree_(new QPushButton(QStringLiteral("Tree"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  // This must run first because it sets dialogDirectory and sourceCopy, which the title, the
  // target field and fillLists read.
  OpenCopyMove(request_);
  setWindowTitle(Text(CopyMoveTitle(request_)));
  auto* layout = new QVBoxLayout(this);
  if (request_.selectPath) {
    path_->setMaxLength(kMaxSelectedPath);
    layout->addWidget(path_);
  } else {
    source_ = new QLabel(Text(request_.sourceCopy), this);
    target_ = new QLineEdit(this);
    target_->setMaxLength(kMaxTargetName);
    // The field is capped at kMaxTargetName, so a longer source name is cut to that length before
    // it is shown.
    target_->setText(Text(request_.sourceCopy).left(kMaxTargetName));
    path_->setReadOnly(true);
    layout->addWidget(source_);
    layout->addWidget(target_);
    layout->addWidget(path_);
  }
  layout->addWidget(new QLabel(QStringLiteral("Drives"), this));
  layout->addWidget(drives_);
  if (!request_.selectPath) layout->addWidget(new QLabel(QStringLiteral("Directories"), this));
  layout->addWidget(directories_);
  layout->addLayout(ButtonRow({okay_, help_, tree_, cancel_}));
  setMinimumWidth(420);

  connect(directories_, &QListWidget::itemActivated, this, &CopyMoveDialog::enterItem);
  connect(drives_, &QComboBox::activated, this, &CopyMoveDialog::chooseDrive);
  connect(okay_, &QPushButton::clicked, this, &CopyMoveDialog::okay);
  connect(tree_, &QPushButton::clicked, this, &CopyMoveDialog::pickFromTree);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  WireHelp(*this, help_, desktop_, kHelpPanel);
  fillLists();
  // Select-path mode starts at the directories; copy and move at the new name.
  if (request_.selectPath) {
    directories_->setFocus();
  } else {
    target_->setFocus();
    target_->selectAll();
  }
}

void CopyMoveDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter that reaches the dialog while the directory list has focus is dropped here, so QDialog's
  // default handling does not press Okay.
  if (enter && focusWidget() == directories_) return;
  QDialog::keyPressEvent(event);
}

void CopyMoveDialog::fillLists() {
  path_->setText(Text(request_.dialogDirectory));
  directories_->clear();
  for (const std::string& name : DialogSubdirectories(request_))
    directories_->addItem(Text(name));
  // Row 0 is ".." everywhere except at "/", so the cursor starts on the way up.
  directories_->setCurrentRow(0);
  drives_->clear();
  const std::string mount = MountPointOf(request_.dialogDirectory);
  for (const std::string& drive : request_.drives) {
    drives_->addItem(Text(drive));
    // The drive whose mount point holds the dialog directory becomes current. With no match the
    // combo box stays on the first item it was given.
    if (drive == mount) drives_->setCurrentIndex(drives_->count() - 1);
  }
}

void CopyMoveDialog::enterItem(QListWidgetItem* item) {
  if (item && EnterDialogDirectory(request_, item->text().toStdString())) fillLists();
}

void CopyMoveDialog::chooseDrive(int index) {
  // The combo items are added in the order of request_.drives, so an index picks the same mount
  // point. An index outside that range is ignored.
  if (index < 0 || index >= static_cast<int>(request_.drives.size())) return;
  ChooseDialogDrive(request_, request_.drives[index]);
  fillLists();
}

void CopyMoveDialog::pickFromTree() {
  // An empty choice leaves the dialog directory and the lists as they were.
  const std::string chosen = dialogs_.chooseFromTree(QtDesktop::idOf(this), request_.dialogDirectory);
  if (!chosen.empty() && GoToDialogDirectory(request_, chosen)) fillLists();
}

void CopyMoveDialog::okay() {
  const WindowId self = QtDesktop::idOf(this);
  const DialogStep step =
      request_.selectPath
          ? SelectPathOkay(desktop_, self, request_, path_->text().toStdString())
          : CopyMoveOkay(desktop_, dialogs_, self, request_, target_->text().toStdString());
  if (step == DialogStep::Close) return accept();
  // After a refused Okay in select-path mode the lists are read again so they show the directories
  // as they are now. Copy and move mode leaves them as they are.
  if (request_.selectPath) fillLists();
}

}  // namespace qx
