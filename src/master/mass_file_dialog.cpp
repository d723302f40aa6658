/*
 * Builds and runs the mass file dialog. The user browses directories through a mask, gathers files
 * into a sorted CollectedFiles, picks an action radio button, and "Act" packs everything into a
 * MassRequest for ActOnCollected. The dialog also serves as the MassWindows that View and Edit
 * open windows through. acting_ is true for the whole walk, and every click handler, Enter key,
 * activation and reject checks it, so the lists stay fixed beneath the walk. Each rebuild of
 * "Files" leaves out paths already collected. After Act the collection is emptied, whatever became
 * of the files.
 */
#include "master/mass_file_dialog.h"

#include <sys/stat.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "archiver/archivers.h"
#include "contents/contents_record.h"
#include "contents/contents_window.h"
#include "filemgr/copy_move_request.h"
#include "filemgr/directory_op.h"
#include "filemgr/drive_list.h"
#include "filemgr/file_list.h"
#include "filemgr/mask_slots.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/qt_dialog_help.h"
#include "frame/work_directory.h"
#include "launch/launch_windows.h"
#include "master/command_dialogs.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {

// Help panel number handed to WireHelp for the Help button.
constexpr int kHelpPanel = 52;
// Longest mask the mask field accepts.
constexpr int kMaskLimit = 255;
// Item role that holds the bare file name, because an item's text is the listing's display line
// and may carry more than the name.
constexpr int kNameRole = Qt::UserRole;
// How long fillFiles waits for FileSem; it lists the directory even when the wait fails.
constexpr int kFileSemWaitMs = 10000;

// One radio button: the action it picks and its label.
struct ActionButton {
  MassAction action;
  const char* text;
};
// The order here is the left-to-right order of the radio buttons. Each button's id in actions_ is
// its MassAction cast to int, and chosenAction casts that id back. None has no button.
constexpr ActionButton kActions[] = {
    {MassAction::Copy, "Copy"},       {MassAction::Delete, "Delete"},
    {MassAction::Move, "Move"},       {MassAction::Command, "Command"},
    {MassAction::OneCommand, "1Command"}, {MassAction::Exec, "Exec"},
    {MassAction::View, "View"},       {MassAction::Edit, "Edit"},
    {MassAction::Print, "Print"},     {MassAction::Extract, "Extr"},
};

// A null widget, such as a QPointer whose window was destroyed, maps to kDesktopWindow.
WindowId IdOf(QWidget* w) { return w ? QtDesktop::idOf(w) : kDesktopWindow; }

// With ExtendedSelection a plain click replaces the selection and Ctrl or Shift extend it; with
// MultiSelection every click toggles one item.
QListWidget* MultiList(QWidget* parent, bool extended) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::MultiSelection);
  return list;
}

}  // namespace

// The collection's sort direction is read from the settings once, here; lastWindow_ starts at the
// owner.
MassFileDialog::MassFileDialog(const ContentsDoors& doors, FileOpDialogs& dialogs, QWidget* owner,
                               const std::string& directory)
    : QDialog(owner),
      doors_(doors),
      dialogs_(dialogs),
      directory_(directory),
      collection_(TheFrame().settings.descendingSort),
      lastWindow_(owner) {
  setWindowTitle(QStringLiteral("QX:  Mass File Management"));
  buildControls();
  connectControls();
  // Without a canned commands group, Pick Cmd is disabled and hidden, so it stays unchecked and
  // askCommand always goes straight to the command question.
  if (!CannedCommandsGroup()) {
    pickCommand_->setEnabled(false);
    pickCommand_->hide();
  }
  // selectAll dereferences lastList_, which starts as nullptr, so "+All" and "-All" need this
  // target before any list is pressed.
  lastList_ = files_;
  confirm_->setChecked(TheFrame().settings.confirmDelete);
  fillMasks();
  // fillLists ends in fillFiles, which reads the mask field set up in buildControls.
  fillLists();
  showCounts();
  resize(900, 460);
  files_->setFocus();
}

void MassFileDialog::buildControls() {
  // Besides the selection mode, the extended setting makes the file font bold and the collected
  // list's font small and bold.
  const bool extended = TheFrame().settings.extendedSelection;
  directoryField_ = new QLineEdit(this);
  directoryField_->setReadOnly(true);
  maskField_ = new QLineEdit(QStringLiteral("*"), this);
  maskField_->setMaxLength(kMaskLimit);
  maskList_ = new QListWidget(this);
  addMask_ = new QPushButton(QStringLiteral("Add>"), this);
  deleteMask_ = new QPushButton(QStringLiteral("Del>"), this);
  drives_ = new QComboBox(this);
  directories_ = new QListWidget(this);
  files_ = MultiList(this, extended);
  collected_ = MultiList(this, extended);
  // Information lines line up in a fixed font.
  if (extended || TheFrame().settings.showFileInfo) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    fixed.setBold(extended);
    files_->setFont(fixed);
  }
  if (extended) {
    QFont small = font();
    small.setPointSize(8);
    small.setBold(true);
    collected_->setFont(small);
  }
  countLabel_ = new QLabel(this);
  sizeLabel_ = new QLabel(this);
  add_ = new QPushButton(QStringLiteral(">> Add >>"), this);
  remove_ = new QPushButton(QStringLiteral("Remove<<"), this);
  actions_ = new QButtonGroup(this);
  auto* actionRow = new QHBoxLayout;
  for (const ActionButton& a : kActions) {
    auto* button = new QRadioButton(QString::fromLatin1(a.text), this);
    actions_->addButton(button, static_cast<int>(a.action));
    actionRow->addWidget(button);
  }
  confirm_ = new QCheckBox(QStringLiteral("Confirm"), this);
  pickCommand_ = new QCheckBox(QStringLiteral("Pick Cmd"), this);
  actionRow->addWidget(confirm_);
  actionRow->addWidget(pickCommand_);
  tree_ = new QPushButton(QStringLiteral("Tree"), this);
  act_ = new QPushButton(QStringLiteral("Act"), this);
  help_ = new QPushButton(QStringLiteral("Help"), this);
  all_ = new QPushButton(QStringLiteral("+All"), this);
  none_ = new QPushButton(QStringLiteral("-All"), this);
  exit_ = new QPushButton(QStringLiteral("Exit"), this);
  // Act is the only default button, so Enter reaches it only through QDialog::keyPressEvent, which
  // keyPressEvent bypasses for the lists and the mask field.
  act_->setDefault(true);
  for (QPushButton* b : {addMask_, deleteMask_, add_, remove_, tree_, help_, all_, none_, exit_})
    b->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Cur Dir:"), this));
  top->addWidget(directoryField_, 3);
  top->addWidget(new QLabel(QStringLiteral("Mask:"), this));
  top->addWidget(maskField_, 1);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("Drives"), this), 0, 0);
  lists->addWidget(drives_, 1, 0);
  lists->addWidget(new QLabel(QStringLiteral("Directories"), this), 2, 0);
  lists->addWidget(directories_, 3, 0);
  lists->addWidget(new QLabel(QStringLiteral("Files"), this), 0, 1);
  lists->addWidget(files_, 1, 1, 3, 1);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(add_);
  middle->addWidget(remove_);
  middle->addStretch();
  lists->addLayout(middle, 1, 2, 3, 1);
  lists->addWidget(new QLabel(QStringLiteral("To be acted upon"), this), 0, 3);
  lists->addWidget(collected_, 1, 3, 3, 1);
  auto* counts = new QHBoxLayout;
  counts->addWidget(countLabel_);
  counts->addStretch();
  counts->addWidget(sizeLabel_);
  lists->addLayout(counts, 4, 3);
  auto* maskButtons = new QHBoxLayout;
  maskButtons->addWidget(addMask_);
  maskButtons->addWidget(deleteMask_);
  lists->addLayout(maskButtons, 0, 4);
  lists->addWidget(maskList_, 1, 4, 3, 1);
  // Column 2 holds the Add/Remove buttons and gets no stretch; the drives and directories, files,
  // collected and mask columns share the width 2:5:5:2.
  for (const auto& [column, stretch] : {std::pair{0, 2}, {1, 5}, {3, 5}, {4, 2}})
    lists->setColumnStretch(column, stretch);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {act_, help_, all_, none_, tree_, exit_}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(lists, 1);
  layout->addLayout(actionRow);
  layout->addLayout(buttons);
}

template <typename Handler>
void MassFileDialog::onClick(QPushButton* button, Handler handler) {
  // The handler is copied into the slot, and acting_ is tested at click time, not when the slot is
  // connected.
  connect(button, &QPushButton::clicked, this, [this, handler] {
    if (!acting_) handler();
  });
}

void MassFileDialog::connectControls() {
  onClick(add_, [this] { addSelected(); });
  onClick(remove_, [this] { removeSelected(); });
  onClick(act_, [this] { act(); });
  onClick(all_, [this] { selectAll(true); });
  onClick(none_, [this] { selectAll(false); });
  // Help is connected directly and still responds during a walk.
  WireHelp(*this, help_, doors_.desktop, kHelpPanel);
  onClick(exit_, [this] { reject(); });
  onClick(tree_, [this] {
    const std::string chosen = dialogs_.chooseFromTree(IdOf(this), directory_);
    // An empty result means the tree was cancelled; choosing the directory already shown does
    // nothing.
    if (!chosen.empty() && chosen != directory_) goTo(chosen);
  });
  onClick(addMask_, [this] {
    Settings& settings = TheFrame().settings;
    // When AddMask refuses, nothing is saved or refilled; with autoSave set, the mask list is
    // written to the profile at once.
    if (!AddMask(doors_.desktop, IdOf(this), settings, maskField_->text().toStdString())) return;
    if (settings.autoSave) SaveMasks(settings, TheFrame().profile);
    fillMasks();
  });
  onClick(deleteMask_, [this] {
    Settings& settings = TheFrame().settings;
    QListWidgetItem* item = maskList_->currentItem();
    // When no mask is both current and selected, DeleteMask is given an empty string.
    const std::string mask =
        item && item->isSelected() ? item->text().toStdString() : std::string();
    if (!DeleteMask(doors_.desktop, IdOf(this), settings, mask)) return;
    if (settings.autoSave) SaveMasks(settings, TheFrame().profile);
    fillMasks();
  });
  connect(directories_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (acting_) return;
    const std::filesystem::path here(directory_);
    const std::string name = item->text().toStdString();
    // ".." goes to the parent: "/home/a" becomes "/home". Any other name is joined onto the
    // current directory, and goTo normalizes the result.
    goTo(name == ".." ? here.parent_path().string() : (here / name).string());
  });
  connect(drives_, &QComboBox::activated, this, [this](int index) {
    if (acting_ || index < 0) return;
    // The drive text is turned into a directory by LastVisitedDirectory and then
    // OutsideWorkDirectory before goTo checks it.
    goTo(OutsideWorkDirectory(LastVisitedDirectory(drives_->itemText(index).toStdString())));
  });
  connect(maskList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (acting_) return;
    maskField_->setText(item->text());
    fillFiles();
  });
  // Leaving the mask field refreshes "Files" through eventFilter.
  maskField_->installEventFilter(this);
  for (QListWidget* list : {files_, collected_})
    connect(list, &QListWidget::itemPressed, this, [this, list] { lastList_ = list; });
}

QAbstractButton* MassFileDialog::actionButton(MassAction action) const {
  return actions_->button(static_cast<int>(action));
}

MassAction MassFileDialog::chosenAction() const {
  const int id = actions_->checkedId();
  // checkedId is -1 when no button is checked, which maps to None.
  return id < 0 ? MassAction::None : static_cast<MassAction>(id);
}

// Escape and closing the window wait for an action under way.
void MassFileDialog::reject() {
  if (!acting_) QDialog::reject();
}

bool MassFileDialog::eventFilter(QObject* watched, QEvent* event) {
  // The event is still passed to QDialog::eventFilter, so the focus change proceeds normally.
  if (watched == maskField_ && event->type() == QEvent::FocusOut && !acting_) fillFiles();
  return QDialog::eventFilter(watched, event);
}

// Enter in the mask field and the lists does their own work and never
// reaches "Act": entering a directory must not act on the collected files.
// The lists of directories and masks act on Enter themselves (itemActivated).
void MassFileDialog::keyPressEvent(QKeyEvent* event) {
  // Enter in any other widget falls through to QDialog and so presses Act. Enter in the directory
  // and mask lists is swallowed here and handled by itemActivated, and Enter in "To be acted upon"
  // does nothing.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* focus = focusWidget();
  if (!enter || !(focus == maskField_ || focus == directories_ || focus == maskList_ ||
                  focus == files_ || focus == collected_))
    return QDialog::keyPressEvent(event);
  if (acting_) return;
  if (focus == maskField_) fillFiles();
  if (focus == files_) addSelected();
}

// ---- The lists.

void MassFileDialog::goTo(const std::string& directory) {
  struct stat st;
  // A failed stat reports its errno, and an existing non-directory reports ENOTDIR; either way the
  // directory shown stays as it was.
  const int error = stat(directory.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (error != 0) {
    Sound(doors_.desktop, Tone::Refused);
    Tell(doors_.desktop, IdOf(this), msg::kCantEnterDirectory, directory, SystemError{error});
    return;
  }
  // lexically_normal keeps a trailing separator: "/home/a/b/.." becomes "/home/a/", which the next
  // line trims to "/home/a". The root "/" keeps its slash.
  directory_ = std::filesystem::path(directory).lexically_normal().string();
  if (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  RememberVisited(directory_);
  fillLists();
}

void MassFileDialog::fillLists() {
  directoryField_->setText(QString::fromStdString(directory_));
  drives_->clear();
  // The drive box is rebuilt on every directory change from DriveList of the home directory.
  for (const std::string& drive : DriveList(ExpandHome("~")))
    drives_->addItem(QString::fromStdString(drive));
  fillFiles();
}

// The directories, and the files that match the mask and are not collected.
void MassFileDialog::fillFiles() {
  const Settings& settings = TheFrame().settings;
  const FileListOptions options = ListOptionsFrom(settings, maskField_->text().toStdString());
  // FileSem is released only when the wait got it.
  const bool held = TheFrame().FileSem.wait(kFileSemWaitMs);
  const std::optional<DirectoryListing> listing = ListDirectory(directory_, options);
  if (held) TheFrame().FileSem.release();
  directories_->clear();
  files_->clear();
  // A failed listing leaves both lists empty.
  if (!listing) return;
  for (const std::string& name : listing->subdirectories)
    directories_->addItem(QString::fromStdString(name));
  const auto& collected = collection_.paths();
  for (std::size_t i = 0; i < listing->files.size(); ++i) {
    const std::string name(listing->files.name(i));
    // A file is matched against the collection by its full path, so a collected file stays out of
    // "Files" whenever its directory is shown again.
    if (std::find(collected.begin(), collected.end(), PathIn(directory_, name)) != collected.end())
      continue;
    auto* item = new QListWidgetItem(QString::fromStdString(std::string(listing->files.text(i))));
    item->setData(kNameRole, QString::fromStdString(name));
    files_->addItem(item);
  }
}

void MassFileDialog::fillMasks() {
  maskList_->clear();
  for (const std::string& mask : MaskListItems(TheFrame().settings))
    maskList_->addItem(QString::fromStdString(mask));
}

void MassFileDialog::showCounts() {
  // The labels show the raw count and the byte total from CollectedFiles.
  countLabel_->setText(QString::asprintf("%u", collection_.count()));
  sizeLabel_->setText(QString::asprintf("%llu", static_cast<unsigned long long>(collection_.totalSize())));
}

void MassFileDialog::selectAll(bool select) {
  if (select)
    lastList_->selectAll();
  else
    lastList_->clearSelection();
}

// ">> Add >>": the selected files, and the directory selected in
// "Directories" (to copy or move it whole, or move it to the trash; Delete
// for good refuses a directory, which only the Dirs menu's Delete wipes,
// with its own question), into "To be acted upon";
// a file gone meanwhile is not collected.
void MassFileDialog::addSelected() {
  // CollectedFiles::add returns false for duplicates and vanished files, and those are skipped
  // silently.
  for (int row = 0; row < files_->count(); ++row) {
    QListWidgetItem* item = files_->item(row);
    if (item->isSelected())
      collection_.add(PathIn(directory_, item->data(kNameRole).toString().toStdString()));
  }
  for (const QListWidgetItem* item : directories_->selectedItems())
    if (item->text() != QStringLiteral(".."))
      collection_.add(PathIn(directory_, item->text().toStdString()));
  // "To be acted upon" is rebuilt from the collection, so it shows the collection's sort order,
  // not the order of selection.
  collected_->clear();
  for (const std::string& path : collection_.paths())
    collected_->addItem(QString::fromStdString(path));
  // Refilling drops the newly collected files from "Files"; lastList_ then returns to files_
  // because the pressed items are gone.
  fillFiles();
  lastList_ = files_;
  showCounts();
}

// "Remove<<": the selected ones out again; those of the directory shown go
// back into "Files".
void MassFileDialog::removeSelected() {
  for (QListWidgetItem* item : collected_->selectedItems()) {
    // The item text is the full path, which is the collection's key; deleting the item takes it
    // out of collected_.
    collection_.remove(item->text().toStdString());
    delete item;
  }
  // A removed file of the directory shown reappears in "Files" when it still matches the mask.
  fillFiles();
  showCounts();
}

// ---- Act.

bool MassFileDialog::askCommand(std::string& command) {
  // With Pick Cmd checked, Cancel stops, RunIt runs the chosen command at once, and any other
  // choice opens the command question, possibly with the picked text filled in. An empty command
  // counts as cancelled.
  command.clear();
  LaunchFlags& flags = TheCommandFlags();
  if (pickCommand_->isChecked()) {
    const CannedChoice choice = ChooseCannedCommand(doors_.desktop, this, command, flags);
    if (choice == CannedChoice::Cancel) return false;
    if (choice == CannedChoice::RunIt) return true;
  }
  return AskCommandToRun(doors_.desktop, this, command, flags) && !command.empty();
}

void MassFileDialog::act() {
  const WindowId self = IdOf(this);
  // An empty collection only gets a message, and View's chain restarts at the owner.
  if (collection_.count() == 0) {
    Tell(doors_.desktop, self, msg::kSelectFilesFirst);
    lastWindow_ = parentWidget();
    return;
  }
  MassRequest request;
  request.action = chosenAction();
  FileOpDoors fileDoors{doors_.desktop, dialogs_, doors_.features, TheFrame().settings,
                        &TheFrame().profile};
  // Extract asks for its target before anything else. The directory is read back from
  // TheExtractDirectory when the request is filled.
  if (request.action == MassAction::Extract) {
    OperationRequest where;
    where.currentDirectory = directory_;
    for (int i = 0; i < drives_->count(); ++i) where.drives.push_back(drives_->itemText(i).toStdString());
    if (!SelectPath(fileDoors, self, TheExtractDirectory(), false, where)) return;
  }
  if (request.action == MassAction::None) {
    Tell(doors_.desktop, self, msg::kSelectCommandFirst);
    return;
  }
  if ((request.action == MassAction::Command || request.action == MassAction::OneCommand) &&
      !askCommand(request.command))
    return;
  // The request copies the paths, so the collection can be cleared after the walk without
  // affecting it.
  request.paths = collection_.paths();
  request.directory = directory_;
  request.confirm = confirm_->isChecked();
  request.toTrash = !TheFrame().settings.deleteForGood;
  request.commandFlags = TheCommandFlags();
  request.extractDirectory = TheExtractDirectory();
  // While acting_ is true, the handlers above ignore input that arrives as the walk pumps
  // messages.
  acting_ = true;
  // The dialog is passed as the MassWindows that View and Edit go through.
  MassDoors doors{doors_.desktop, dialogs_, doors_.features, *this, TheArchivers().arcTypes};
  ActOnCollected(doors, self, request);
  acting_ = false;
  // Whatever became of each file, the list starts afresh.
  collection_.clear();
  collected_->clear();
  showCounts();
  fillLists();
  // The next View chain starts again at the owner.
  lastWindow_ = parentWidget();
}

void MassFileDialog::view(const std::string& path) {
  // Each viewer is owned by the window opened last, so a walk viewing several files chains them.
  // If that window has closed, the QPointer is null and the desktop owns the next viewer.
  OpenRequest request;
  request.path = path;
  request.owner = IdOf(lastWindow_);
  request.independent = true;
  request.viewOnly = true;
  if (QWidget* opened = OpenArchive(doors_, request, true)) lastWindow_ = opened;
}

// The editor is owned by the dialog's owner, so it outlives the dialog.
void MassFileDialog::edit(const std::string& path) {
  doors_.launch.openBuiltInViewer(IdOf(parentWidget()), path, true);
}

void RunMassFileManagement(const ContentsDoors& doors, FileOpDialogs& dialogs, QWidget* owner,
                           const std::string& directory) {
  // The dialog lives on the stack for the duration of RunDialog.
  MassFileDialog dialog(doors, dialogs, owner, directory);
  RunDialog(dialog);
}

}  // namespace qx
