/*
 * Shows a dialog for building an archive: lists of drives, directories and masked files to browse,
 * and a queue of full paths to archive. Files move into the BuildQueue through >Add>, double
 * clicks or Enter, and out through Remove< or double clicks. +All and -All act on whichever of the
 * two lists was last touched, tracked in lastList_. Build gathers the fields into BuildInputs,
 * lets PrepareBuild plan the build and ShowBuildJob start it. It ends the dialog with 1 only once
 * a progress window exists, which RunBuildArchive hands back. Masks can also be saved to or
 * deleted from the settings' slots.
 */
#include "contents/build_archive_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "archiver/archivers.h"
#include "contents/archiver_progress_window.h"
#include "contents/build_archive.h"
#include "filemgr/directory_op.h"
#include "filemgr/drive_list.h"
#include "filemgr/file_list.h"
#include "filemgr/mask_slots.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/qt_dialog_help.h"
#include "frame/work_directory.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {

// Length caps for the Archive and Mask fields.
constexpr int kArchiveLimit = 1024;
constexpr int kMaskLimit = 255;

// "Move to archive" lasts for the run; the box shows it at each opening.
bool& MoveChoice() {
  // One value shared by every dialog opened in this process; moveClicked flips it, and build reads
  // it rather than the box.
  static bool move = false;
  return move;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

// The selected items of `list`, in list order.
std::vector<QListWidgetItem*> SelectedInOrder(const QListWidget& list) {
  // Scans by index so the result follows the list's order, whatever order the items were selected
  // in.
  std::vector<QListWidgetItem*> items;
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected()) items.push_back(list.item(i));
  return items;
}

}  // namespace

BuildArchiveDialog::BuildArchiveDialog(const ContentsDoors& doors, QWidget* owner,
                                       const std::string& directory,
                                       std::optional<std::string> proposedName)
    : QDialog(owner),
      desktop_(doors.desktop),
      launch_(doors.launch),
      fileOps_(doors.fileOps),
      chooser_(doors.desktop),
      directory_(directory),
      proposedName_(std::move(proposedName)),
      queue_(TheFrame().settings.descendingSort),
      curDir_(new QLineEdit(this)),
      archive_(new QLineEdit(this)),
      mask_(new QLineEdit(this)),
      masks_(new QListWidget(this)),
      drives_(new QComboBox(this)),
      dirs_(new QListWidget(this)),
      count_(new QLabel(QStringLiteral("0"), this)),
      length_(new QLabel(QStringLiteral("0"), this)),
      move_(new QCheckBox(QStringLiteral("Move to archive"), this)),
      includeDirs_(new QCheckBox(QStringLiteral("Include Directories"), this)),
      editCmd_(new QCheckBox(QStringLiteral("Edit Cmd"), this)) {
  setWindowTitle(QStringLiteral("QX:  Build Archive"));
  // Must run before the layouts below, which place files_ and toArchive_; these two lists are the
  // only ones not made in the initializers.
  makeLists(TheFrame().settings.extendedSelection);
  curDir_->setReadOnly(true);
  archive_->setMaxLength(kArchiveLimit);
  // Empty when no name was proposed.
  archive_->setText(Q(proposedName_.value_or("")));
  mask_->setMaxLength(kMaskLimit);
  mask_->setText(QStringLiteral("*"));
  // The box shows the run-wide choice, not a fresh default.
  move_->setChecked(MoveChoice());

  auto* top = new QGridLayout;
  top->addWidget(Label(QStringLiteral("Cur Dir:"), curDir_, this), 0, 0);
  top->addWidget(curDir_, 0, 1);
  top->addWidget(Label(QStringLiteral("Archive:"), archive_, this), 0, 2);
  top->addWidget(archive_, 0, 3);
  top->addWidget(Label(QStringLiteral("Mask:"), mask_, this), 1, 0);
  top->addWidget(mask_, 1, 1);
  auto* maskButtons = new QHBoxLayout;
  maskButtons->addWidget(addButton(QStringLiteral("Add>"), &BuildArchiveDialog::saveMask));
  maskButtons->addWidget(addButton(QStringLiteral("Del>"), &BuildArchiveDialog::deleteMask));
  top->addLayout(maskButtons, 1, 2);
  top->addWidget(masks_, 1, 3);
  masks_->setMaximumHeight(60);

  auto* queueButtons = new QVBoxLayout;
  queueButtons->addStretch();
  for (const auto& [text, slot] :
       {std::pair{QStringLiteral(">Add>"), &BuildArchiveDialog::queueSelected},
        std::pair{QStringLiteral("Remove<"), &BuildArchiveDialog::removeSelected},
        std::pair{QStringLiteral("+All"), &BuildArchiveDialog::selectAll},
        std::pair{QStringLiteral("-All"), &BuildArchiveDialog::deselectAll}})
    queueButtons->addWidget(addButton(text, slot));
  queueButtons->addStretch();

  auto* lists = new QGridLayout;
  lists->addWidget(drives_, 0, 0);
  lists->addWidget(Label(QStringLiteral("Files"), files_, this), 0, 1);
  lists->addWidget(Label(QStringLiteral("To Archive"), toArchive_, this), 0, 3);
  lists->addWidget(Label(QStringLiteral("Dirs"), dirs_, this), 1, 0);
  lists->addWidget(dirs_, 2, 0);
  lists->addWidget(files_, 1, 1, 2, 1);
  lists->addLayout(queueButtons, 1, 2, 2, 1);
  lists->addWidget(toArchive_, 1, 3, 2, 1);
  lists->setRowStretch(2, 1);
  lists->setColumnStretch(0, 2);
  lists->setColumnStretch(1, 3);
  lists->setColumnStretch(3, 4);

  auto* options = new QHBoxLayout;
  options->addWidget(new QLabel(QStringLiteral("Files:"), this));
  options->addWidget(count_);
  options->addWidget(new QLabel(QStringLiteral("Characters:"), this));
  options->addWidget(length_);
  options->addStretch();
  options->addWidget(move_);
  options->addWidget(includeDirs_);
  options->addWidget(editCmd_);

  QPushButton* build = addButton(QStringLiteral("Build"), &BuildArchiveDialog::build);
  build->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  WireHelp(*this, help, desktop_, kHelpPanel);
  QPushButton* treeButton = addButton(QStringLiteral("Tree"), &BuildArchiveDialog::tree);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {build, help, treeButton, cancel}) buttons->addWidget(b);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(lists, 1);
  layout->addLayout(options);
  layout->addLayout(buttons);

  connect(drives_, &QComboBox::activated, this, &BuildArchiveDialog::driveChosen);
  connect(dirs_, &QListWidget::itemActivated, this, &BuildArchiveDialog::dirActivated);
  connect(masks_, &QListWidget::itemActivated, this, &BuildArchiveDialog::maskActivated);
  // A double click moves a file across, as >Add> and Remove< do; its two
  // clicks have toggled the item's selection back, so it is selected again.
  connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    item->setSelected(true);
    queueSelected();
  });
  connect(toArchive_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    item->setSelected(true);
    removeSelected();
  });
  connect(mask_, &QLineEdit::editingFinished, this, &BuildArchiveDialog::fillFiles);
  // clicked rather than toggled: moveClicked then sets the box itself from MoveChoice.
  connect(move_, &QCheckBox::clicked, this, &BuildArchiveDialog::moveClicked);
  // fillLists also fills the file list, through fillFiles.
  fillLists();
  fillMasks();
  files_->setFocus();
  resize(820, 460);
}

WindowId BuildArchiveDialog::id() { return QtDesktop::idOf(this); }

QPushButton* BuildArchiveDialog::addButton(const QString& text,
                                           void (BuildArchiveDialog::*slot)()) {
  auto* button = new QPushButton(text, this);
  // With autoDefault off, Enter goes to Build, the default button, and not to whichever button
  // last had focus.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, slot);
  return button;
}

QPushButton* BuildArchiveDialog::button(const QString& text) const {
  // The first button with exactly this text, or nullptr when there is none.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

void BuildArchiveDialog::makeLists(bool extended) {
  files_ = new QListWidget(this);
  toArchive_ = new QListWidget(this);
  // The file list counts as last touched until the user works in either list.
  lastList_ = files_;
  const auto mode =
      extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::MultiSelection;
  for (QListWidget* list : {files_, toArchive_}) {
    list->setSelectionMode(mode);
    // A press marks its list as well as a selection change does, so +All and -All act on the list
    // worked in last, even when a press left the selection unchanged.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { lastList_ = list; });
    connect(list, &QListWidget::itemPressed, this, [this, list] { lastList_ = list; });
  }
  // "10.Courier.Bold", also so that information lines line up.
  QFont courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  courier.setPointSize(10);
  courier.setBold(true);
  // The fixed font goes on the file list in extended mode or when file information is shown; the
  // queue list gets the smaller font only in extended mode.
  if (extended || TheFrame().settings.showFileInfo) files_->setFont(courier);
  if (!extended) return;
  QFont helv = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  helv.setPointSize(8);
  helv.setBold(true);
  toArchive_->setFont(helv);
}

void BuildArchiveDialog::fillLists() {
  const std::string home = ExpandHome("~");
  drives_->clear();
  for (const std::string& drive : DriveList(home)) drives_->addItem(Q(drive));
  // findText gives -1 for a mount point not in the list, and max turns that into the first drive.
  drives_->setCurrentIndex(std::max(0, drives_->findText(Q(MountPointOf(directory_)))));
  curDir_->setText(Q(directory_));
  fillFiles();
}

void BuildArchiveDialog::fillFiles() {
  const Settings& settings = TheFrame().settings;
  const FileListOptions options = ListOptionsFrom(settings, mask_->text().toStdString());
  const std::optional<DirectoryListing> listing = ListDirectory(directory_, options);
  // lastList_ is saved and put back around the clear, so refilling leaves the last-touched list as
  // it was.
  const bool oldLast = lastList_ == files_;
  dirs_->clear();
  files_->clear();
  lastList_ = oldLast ? files_ : toArchive_;
  // A directory that cannot be listed leaves both lists empty.
  if (!listing) return;
  for (const std::string& dir : listing->subdirectories) dirs_->addItem(Q(dir));
  for (std::size_t i = 0; i < listing->files.size(); ++i) {
    // Each item shows the listing's text and keeps the bare file name under Qt::UserRole, which
    // queueSelected reads instead of the shown text.
    auto* item = new QListWidgetItem(Q(std::string(listing->files.text(i))), files_);
    item->setData(Qt::UserRole, Q(std::string(listing->files.name(i))));
  }
}

void BuildArchiveDialog::fillMasks() {
  masks_->clear();
  for (const std::string& mask : MaskListItems(TheFrame().settings)) masks_->addItem(Q(mask));
}

void BuildArchiveDialog::changeDirectory(const std::string& path) {
  std::string changed;
  // A nonzero result leaves the dialog in its directory and rings the refusal tone; on success the
  // resolved directory replaces it and every list is refilled.
  if (DirectoryOp(DirOperation::Change, directory_, path, &changed) != 0)
    return Sound(desktop_, Tone::Refused);
  directory_ = changed;
  fillLists();
}

void BuildArchiveDialog::showQueue() {
  toArchive_->clear();
  // The queue list is rebuilt whole from full paths; removeSelected relies on each item's text
  // being its queued path.
  for (const std::string& path : queue_.items()) toArchive_->addItem(Q(path));
  count_->setText(QString::number(queue_.count()));
  length_->setText(QString::number(queue_.length()));
}

void BuildArchiveDialog::queueSelected() {
  std::vector<std::string> names;
  for (QListWidgetItem* item : SelectedInOrder(*files_))
    names.push_back(item->data(Qt::UserRole).toString().toStdString());
  // With Include Directories the chosen directory goes too, with its tree.
  if (includeDirs_->isChecked())
    if (QListWidgetItem* dir = dirs_->currentItem();
        dir && dir->isSelected() && dir->text() != "..")
      names.push_back(dir->text().toStdString());
  // The names are relative to directory_, and the dialog's id is passed for any message QueueFiles
  // gives.
  QueueFiles(desktop_, id(), queue_, directory_, names);
  showQueue();
  // Clearing the selection and marking files_ as last keeps +All on the file list after a
  // queueing.
  files_->clearSelection();
  lastList_ = files_;
}

void BuildArchiveDialog::removeSelected() {
  for (QListWidgetItem* item : SelectedInOrder(*toArchive_))
    queue_.remove(item->text().toStdString());
  showQueue();
}

void BuildArchiveDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = focusWidget();
  // Enter in any other widget falls through to QDialog, which presses the default button, Build.
  if (!enter || !(focus == mask_ || focus == dirs_ || focus == masks_ || focus == files_ ||
                  focus == toArchive_))
    return QDialog::keyPressEvent(event);
  // The lists of directories and masks act on Enter themselves (itemActivated).
  if (focus == mask_) fillFiles();
  // Enter in the queue list is swallowed: it neither builds nor removes.
  if (focus == files_) queueSelected();
}

// lastList_ is set in makeLists before any button exists, so it is never null here.
void BuildArchiveDialog::selectAll() { lastList_->selectAll(); }

void BuildArchiveDialog::deselectAll() { lastList_->clearSelection(); }

void BuildArchiveDialog::build() {
  // The move setting comes from MoveChoice(), not from move_; moveClicked keeps the two in step.
  BuildInputs inputs{directory_,  archive_->text().toStdString(), proposedName_,
                     MoveChoice(), editCmd_->isChecked(),        includeDirs_->isChecked()};
  const std::optional<BuildPlan> plan =
      PrepareBuild(desktop_, chooser_, launch_, id(), TheArchivers().arcTypes, queue_, inputs);
  // A refused plan leaves the dialog open; PrepareBuild has already told the user why.
  if (!plan) return;
  progress_ = ShowBuildJob(desktop_, id(), *plan, QStringLiteral("QX:  Build Archive"),
                           QStringLiteral("Building %1").arg(Q(plan->archive)));
  // When the job did not start, ShowBuildJob has shown the reason and returns none, and the dialog
  // stays open.
  if (progress_) done(1);
}

void BuildArchiveDialog::saveMask() {
  Settings& settings = TheFrame().settings;
  // A save that fills no slot changes nothing, so the list is neither refilled nor saved.
  if (!SaveBuildMask(desktop_, settings, mask_->text().toStdString())) return;
  fillMasks();
  if (settings.autoSave) SaveMasks(settings, TheFrame().profile);
}

void BuildArchiveDialog::deleteMask() {
  const QList<QListWidgetItem*> selected = masks_->selectedItems();
  // Only the first selected mask is deleted.
  if (selected.isEmpty()) return Sound(desktop_, Tone::Refused);
  Settings& settings = TheFrame().settings;
  DeleteMask(desktop_, id(), settings, selected.first()->text().toStdString());
  fillMasks();
  if (settings.autoSave) SaveMasks(settings, TheFrame().profile);
}

void BuildArchiveDialog::tree() {
  // An empty result means no directory was chosen.
  const std::string chosen = fileOps_.chooseFromTree(id(), directory_);
  if (!chosen.empty()) changeDirectory(chosen);
}

void BuildArchiveDialog::driveChosen(int index) {
  const std::string mount = drives_->itemText(index).toStdString();
  changeDirectory(OutsideWorkDirectory(LastVisitedDirectory(mount)));
}

void BuildArchiveDialog::dirActivated(QListWidgetItem* item) {
  // The entry's text, such as "..", is passed as it stands, and DirectoryOp resolves it against
  // directory_.
  changeDirectory(item->text().toStdString());
}

void BuildArchiveDialog::maskActivated(QListWidgetItem* item) {
  mask_->setText(item->text());
  fillFiles();
}

void BuildArchiveDialog::moveClicked() {
  MoveChoice() = !MoveChoice();
  move_->setChecked(MoveChoice());
}

int RunBuildArchive(const ContentsDoors& doors, WindowId owner, const std::string& directory,
                    const std::string& proposedName, ArchiverProgressWindow** progress) {
  std::optional<std::string> proposed;
  if (!proposedName.empty()) proposed = proposedName;
  // An empty proposedName means none: the Archive field starts empty and Build has no name to fall
  // back on.
  BuildArchiveDialog dialog(doors, QtDesktop::widgetOf(owner), directory, proposed);
  const int result = RunDialog(dialog);
  // The progress pointer, null unless Build started a job, is read before the dialog is destroyed;
  // the window lives on because it deletes only itself when closed.
  if (progress) *progress = dialog.progress();
  // Only done(1) from build counts as a build; Cancel or closing the dialog gives 0.
  return result == 1 ? 1 : 0;
}

}  // namespace qx
