/*
 * Shows one directory in a Qt main window: drives, subdirectories and the files that match a mask,
 * with fields for the current and target paths, the filename and the mask. The constructor fills
 * the record from the shared settings and builds controls and menus, then refreshLists starts an
 * asynchronous read through fill_, whose callback listed fills the directory list and the file
 * model. Selection notices go through TrackSelection into record_ and the Filename field, and
 * typed paths and masks take effect when focus leaves their fields. Settings and the process's
 * working directory are shared by all master windows, so activation re-applies both. Closing the
 * main window saves the profile and quits.
 */
#include "master/master_window.h"

#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "archiver/archivers.h"
#include "contents/contents_record.h"
#include "filemgr/directory_op.h"
#include "filemgr/drive_list.h"
#include "filemgr/ensure_directory.h"
#include "filemgr/file_list.h"
#include "filemgr/mask_slots.h"
#include "filemgr/qt_file_list_fill.h"
#include "frame/case_fold.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"
#include "frame/work_directory.h"
#include "launch/program_check.h"
#include "master/config_toggles.h"
#include "master/file_selection.h"
#include "master/master_layout.h"
#include "master/qt_file_list_model.h"
#include "master/type_ahead.h"

namespace qx {

namespace {

using M = MasterWindow;

// The most characters the Current, Target and Filename fields accept; the Filemask field takes
// kMaskLimit.
constexpr int kFieldLimit = 1026;
constexpr int kMaskLimit = 256;

// Clone numbers: 0 for the first master window, never reused.
long& NextCloneNumber() {
  // One counter for every master window in the process; the constructor post-increments it, so the
  // first window gets 0 and only that one counts as the main window.
  static long next = 0;
  return next;
}

// With no archive types, the constructor forces launcher mode and buildMenus disables the archive
// commands.
bool NoArchivers() { return TheArchivers().arcTypes.empty(); }

// Strips kBlanks from both ends, so text of blanks alone comes back empty and counts as nothing
// typed.
std::string Trimmed(const QString& text) {
  std::string s = text.toStdString();
  return TrimLeft(kBlanks, TrimRight(kBlanks, s));
}

// "8.Helv.Bold" with SmallFont, else the system font.
QFont ListFont(bool small) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (small) {
    font.setPointSize(8);
    font.setBold(true);
  }
  return font;
}

// "8.Courier.Bold" or "10.Courier.Bold": the columns of information lines line up.
QFont InfoFont(bool small) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(small ? 8 : 10);
  font.setBold(true);
  return font;
}

// The counters say what they count: "Files: 52", "Marked: 3".
void ShowCount(QLabel* label, std::size_t count, const char* what) {
  label->setText(QStringLiteral("%1: %2").arg(QLatin1String(what)).arg(count));
  // A right-aligned label keeps the width Place gave it, so its text stays against its right edge;
  // a left-aligned one is resized to fit its new text.
  if (!(label->alignment() & Qt::AlignRight)) label->adjustSize();
}

// Width 0 means the control's natural size, its bottom on the rect's bottom: for y 40, height 18
// and a 16-pixel label it goes to y 42; one taller than the rect stays at y.
void Place(QWidget* widget, const ControlRect& r) {
  if (r.width == 0) {
    widget->adjustSize();
    widget->move(r.x, r.y + std::max(0, r.height - widget->height()));
  } else {
    widget->setGeometry(r.x, r.y, r.width, r.height);
  }
}

}  // namespace

// The record is filled before the controls and menus are built because buildMenus reads
// mainWindow; the fill's callback hands each finished read to listed.
MasterWindow::MasterWindow(const MasterDoors& doors, const std::vector<std::string>& arguments)
    : CommandWindow(doors.desktop, commandTable()),
      doors_(doors),
      model_(new FileListModel(this)),
      fill_(new FileListFill(this, [this](std::optional<DirectoryListing> listing, int error) {
        // A read gives either a listing or nullopt with an error number; listed deals with both.
        listed(std::move(listing), error);
      })),
      fileOpDialogs_(doors.desktop, TheFrame().settings) {
  FrameState& frame = TheFrame();
  Settings& settings = frame.settings;
  record_.startupDirectory = CurrentDirectory();
  // An unknown process directory makes the window start at the root.
  record_.currentDirectory = record_.startupDirectory.empty() ? "/" : record_.startupDirectory;
  record_.cloneNumber = NextCloneNumber()++;
  record_.mainWindow = record_.cloneNumber == 0;
  record_.fileMask = settings.fileMask;
  // The settings are shared, so this also changes them for every other master window.
  if (NoArchivers()) {
    settings.archivesOnly = false;
    settings.launcherMode = true;
  }
  if (frame.RunningAsShell) settings.launcherMode = true;
  setWindowTitle(record_.mainWindow
                     ? QStringLiteral("QX:  Select (Master)")
                     : QStringLiteral("QX: Select (Clone %1)").arg(record_.cloneNumber));

  buildControls();
  buildMenus();
  setUpDragAndDrop();
  // The default size, kept unless restorePosition finds a saved one.
  resize(780, 560);
  keepPosition(kMainPosKey, record_.mainWindow);
  restorePosition();

  record_.targetDirectory = settings.targetPath;
  // setText emits no textEdited, so the edited flags stay false and focus leaving the field
  // changes nothing.
  targetField_->setText(QString::fromStdString(record_.targetDirectory));
  filemaskField_->setText(QString::fromStdString(record_.fileMask));
  refreshChecks();
  fillMasks();
  if (record_.mainWindow) handleArguments(arguments);
  // The process works in the window's directory before the read starts; a directory that can't be
  // read is dealt with in listed.
  chdir(record_.currentDirectory.c_str());
  // Only starts the read: the directory and file lists fill when listed runs.
  refreshLists();
  // Fonts change the field height that layOut scales the band by, so placing waits for them.
  applyFonts();
  focusControl_ = fileList_;
  fileList_->setFocus();
}

MasterWindow::~MasterWindow() = default;

void MasterWindow::saveState() {
  // The position is written only while Autosave is on.
  if (TheFrame().settings.autoSave) storePosition();
}

// True from fill_->start until listed has been called.
bool MasterWindow::filling() const { return fill_->running(); }

std::vector<std::string> MasterWindow::listedNames() const {
  std::vector<std::string> names;
  const FileLines& lines = model_->lines();
  // One name per model row, in row order.
  for (std::size_t i = 0; i < lines.size(); ++i) names.emplace_back(lines.name(i));
  return names;
}

// ---- Construction.

void MasterWindow::buildControls() {
  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  client->setBackgroundRole(QPalette::Window);
  // The client widget paints the window's background behind the controls.
  setCentralWidget(client);
  currentLabel_ = new QLabel(QStringLiteral("Current:"), client);
  targetLabel_ = new QLabel(QStringLiteral("Target:"), client);
  filenameLabel_ = new QLabel(QStringLiteral("Filename:"), client);
  filemaskLabel_ = new QLabel(QStringLiteral("Filemask:"), client);
  currentField_ = new QLineEdit(client);
  targetField_ = new QLineEdit(client);
  filenameField_ = new QLineEdit(client);
  filemaskField_ = new QLineEdit(client);
  toTarget_ = new QPushButton(QStringLiteral(">"), client);
  chooseTarget_ = new QPushButton(QStringLiteral("?"), client);
  toCurrent_ = new QPushButton(QStringLiteral("<"), client);
  swap_ = new QPushButton(QStringLiteral("<>"), client);
  maskList_ = new QListWidget(client);
  listedLabel_ = new QLabel(client);
  selectedLabel_ = new QLabel(client);
  selectedLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The labels exist now, so they show the record's initial zero counts.
  showCounts();
  driveList_ = new QListWidget(client);
  directoryList_ = new QListWidget(client);
  fileList_ = new HeadedListView(client);

  for (QLineEdit* field : {currentField_, targetField_, filenameField_})
    field->setMaxLength(kFieldLimit);
  filemaskField_->setMaxLength(kMaskLimit);
  const std::pair<QPushButton*, int> buttons[] = {
      {toTarget_, kCurrentToTarget}, {chooseTarget_, kSetTargetPath},
      {toCurrent_, kTargetToCurrent}, {swap_, kSwapDirs}};
  for (auto [button, command] : buttons) {
    // The buttons take no focus, so clicking one leaves focus in the field being typed in.
    button->setFocusPolicy(Qt::NoFocus);
    // Each button posts its command through the window's command handling rather than acting here.
    connect(button, &QPushButton::clicked, this, [this, command = command] { post(command); });
  }

  fileList_->setModel(model_);
  fileList_->setUniformItemSizes(true);
  // Each model reset sizes the grid anew for the longest line of the new contents.
  connect(model_, &QAbstractItemModel::modelReset, this, &MasterWindow::fitFileList);
  fileList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The setting chooses between click-and-modifier selection and selection where each click
  // toggles a row.
  fileList_->setSelectionMode(TheFrame().settings.extendedSelection
                                  ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::MultiSelection);
  connect(fileList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MasterWindow::selectionChanged);
  connect(fileList_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { fileActivated(index.row()); });
  // textEdited fires only for typing, so setFilename never starts a type-ahead scroll.
  connect(filenameField_, &QLineEdit::textEdited, this, &MasterWindow::filenameTyped);
  // These flags mark typed changes; the matching ...Left method clears them when focus leaves the
  // field.
  connect(currentField_, &QLineEdit::textEdited, this, [this] { record_.currentEdited = true; });
  connect(targetField_, &QLineEdit::textEdited, this, [this] { record_.targetEdited = true; });
  connect(filemaskField_, &QLineEdit::textEdited, this, [this] { record_.maskEdited = true; });
  connect(driveList_, &QListWidget::itemDoubleClicked, this, &MasterWindow::driveChosen);
  connect(directoryList_, &QListWidget::itemDoubleClicked, this, &MasterWindow::directoryChosen);
  connect(maskList_, &QListWidget::itemDoubleClicked, this, &MasterWindow::maskChosen);

  setFocusOrder({currentField_, targetField_, filenameField_, filemaskField_, maskList_,
                 driveList_, directoryList_, fileList_});
  // The filter on each list's viewport catches the mouse presses that open popups and switch
  // lists.
  for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
           maskList_, driveList_, directoryList_, fileList_})
    view->viewport()->installEventFilter(this);
}

void MasterWindow::buildMenus() {
  // The End item reads Shutdown only for the main window of a running shell.
  const bool shell = record_.mainWindow && TheFrame().RunningAsShell;
  showLauncherMode();
  if (NoArchivers())
    for (int command : {kEditArchiver, kArchivesOnly, kViewerMode, kExtractFollows, kBuildArchive})
      for (QAction* item : menus_.items(command)) item->setEnabled(false);
  // The Desktop commands are usable only in that shell window.
  if (shell)
    menus_.setText(kEnd, QStringLiteral("Shutdown"));
  else
    for (QAction* item : menus_.items(kDesktop)) item->setEnabled(false);
  // Without object classes the object commands are disabled.
  if (TheFrame().objectClasses.empty())
    for (int command : {kObjects, kCreateObjects})
      for (QAction* item : menus_.items(command)) item->setEnabled(false);

  // "Don't Confirm Exit": opening the End menu ends the window at once.
  endWithoutMenu(kEnd, [this] { post(kEnd); });

  // Hiding any popup clears the open list, so showPopup may open one again.
  for (int list : {kDirectoryPopup, kFilePopup, kMaskPopup, kDrivePopup})
    connect(popupMenu(list), &QMenu::aboutToHide, this, [this] { openPopups_.clear(); });
}

// The default action's text and the frame's icon tell launcher mode.
void MasterWindow::showLauncherMode() {
  const bool launcher = TheFrame().settings.launcherMode;
  setWindowIcon(launcher ? style()->standardIcon(QStyle::SP_CommandLink)
                         : QIcon(QStringLiteral(":/icons/qx.png")));
  // Three texts: not in launcher mode; launcher without archivers; launcher with archivers.
  menus_.setText(kArcView, !launcher      ? QStringLiteral("~ArcView")
                           : NoArchivers() ? QStringLiteral("Exec/~View")
                                           : QStringLiteral("ArcView/~Exec"));
}

// The toggles' check marks and the keys in use show the shared settings, which
// any master window may have changed.
void MasterWindow::refreshChecks() {
  const Settings& s = TheFrame().settings;
  const std::pair<int, bool> checks[] = {
      {kArchivesOnly, s.archivesOnly},       {kExecutablesOnly, s.executablesOnly},
      {kHidden, s.showHidden},               {kSystem, s.showSystem},
      {kLauncherMode, s.launcherMode},       {kViewerMode, s.viewerMode},
      {kEditMode, s.editMode},           {kExtractFollows, s.extractFollows},
      {kStartMinimized, s.startMinimized},     {kConfirmConvert, s.confirmConvert},
      {kConfirmView, s.confirmView},     {kConfirmDelete, s.confirmDelete},
      {kDontConfirmExit, s.dontConfirmExit},  {kRunImmediate, s.runImmediately},
      {kRunWithArgs, s.runWithArguments},        {kRunWithOptions, s.runWithOptions},
      {kDescending, s.descendingSort},       {kSmallFont, s.smallFont},
      {kUseForeground, s.useForeground},    {kExtendedSelect, s.extendedSelection},
      {kSaveTrees, s.saveTrees != 0},    {kUseAnyArchiver, s.useAnyArchiver},
      {kInfoInFileBoxes, s.showFileInfo},    {kAutosave, s.autoSave},
      {kConvertKeepsOld, s.keepConvertedArchive}, {kClassicKeys, s.classicKeys},
      {kClassicInfo, s.classicInfoLines},    {kSizeUnits, s.sizeUnits},
      {kKeepSpecialFiles, s.keepSpecialFiles}, {kDeleteForGood, s.deleteForGood}};
  // A command may appear in several menus, so each of its items gets the mark.
  for (const auto& [command, on] : checks)
    for (QAction* item : menus_.items(command)) item->setChecked(on);
  // Classic keys replace the key bindings; otherwise no overrides apply.
  useKeys(s.classicKeys ? classicKeys() : KeyOverrides{});
  // Restore Defaults can be chosen only while Autosave is off.
  menuItem(kRestoreDefaults)->setEnabled(!s.autoSave);
}

void MasterWindow::applyFonts() {
  const Settings& settings = TheFrame().settings;
  const QFont font = ListFont(settings.smallFont);
  for (QWidget* w : std::initializer_list<QWidget*>{
           currentLabel_, targetLabel_, filenameLabel_, filemaskLabel_, currentField_,
           targetField_, filenameField_, filemaskField_, maskList_, driveList_, directoryList_,
           listedLabel_, selectedLabel_, swap_})
    w->setFont(font);
  // With information lines the file list takes the fixed-width font so their columns line up.
  fileList_->setFont(settings.showFileInfo ? InfoFont(settings.smallFont) : font);
  // Row sizes change with the font, so the grid is fitted again and the controls placed anew.
  fitFileList();
  layOut();
}

// The list gives all rows the size of one of them (uniform sizes, for speed),
// which cuts a longer line elsewhere; a grid sized to the longest line lets
// every line scroll into view whole.
void MasterWindow::fitFileList() {
  // longest gives no row for an empty list; QSize() then switches the grid off.
  const auto row = model_->lines().longest();
  fileList_->setGridSize(
      row ? fileList_->sizeHintForIndex(model_->index(static_cast<int>(*row))) : QSize());
}

void MasterWindow::layOut() {
  // The central widget's size, not the window's, so the menu bar is left out.
  const QWidget* client = centralWidget();
  // At 780 pixels wide: drives take max(42, 111) = 111, left = 118, w = (780 - 118) / 2 - 2 = 329;
  // with information lines directories get 329 - 109 = 220 and files 329 + 109 = 438.
  const MasterLayout l = LayOutMaster(client->width(), client->height(),
                                      TheFrame().settings.showFileInfo,
                                      currentField_->sizeHint().height());
  const std::pair<QWidget*, ControlRect> places[] = {
      {currentLabel_, l.currentLabel},   {toTarget_, l.toTargetButton},
      {chooseTarget_, l.chooseTargetButton}, {toCurrent_, l.toCurrentButton},
      {targetLabel_, l.targetLabel},     {currentField_, l.currentField},
      {targetField_, l.targetField},     {swap_, l.swapButton},
      {filenameLabel_, l.filenameLabel}, {filenameField_, l.filenameField},
      {filemaskLabel_, l.filemaskLabel}, {filemaskField_, l.filemaskField},
      {maskList_, l.maskList},           {listedLabel_, l.listedCount},
      {selectedLabel_, l.selectedCount}, {driveList_, l.driveList},
      {directoryList_, l.directoryList}, {fileList_, l.fileList}};
  for (const auto& [widget, rect] : places) Place(widget, rect);
}

void MasterWindow::resizeEvent(QResizeEvent* event) {
  // The base handler first, so the central widget already has its new size when layOut reads it.
  QMainWindow::resizeEvent(event);
  layOut();
}

// The main window takes the saved place and size; a clone the saved size at
// its own place: the window manager's for a new one, else where it stands,
// moved left and up as far as it must to stay on the screen.
void MasterWindow::restorePosition() {
  const auto saved = storedPosition();
  // Nothing saved, or saved while minimized: the default size stays.
  if (!saved || saved->minimized) return;
  // The desktop puts the main window's frame at its saved place and size.
  if (record_.mainWindow) return desktop_.setFramePosition(id(), *saved);
  restoreSavedSize(*saved);
}

void MasterWindow::restoreSavedSize(const FramePosition& saved) {
  // A window not shown yet has no place of its own: a position given now
  // would put its frame at the screen's corner, the title bar off the top.
  if (!isVisible()) return resize(saved.width, saved.height);
  // Without a screen the rect is invalid and the window is not clamped.
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  QRect wanted(geometry().topLeft(), QSize(saved.width, saved.height));
  if (screen.isValid()) {
    // moveRight keeps the width and shifts left: a right edge at 2100 on a screen ending at 1919
    // moves the window 181 pixels left.
    wanted.moveRight(std::min(wanted.right(), screen.right()));
    wanted.moveBottom(std::min(wanted.bottom(), screen.bottom()));
  }
  setGeometry(wanted);
}

// ---- Filling the lists.

// The Current field and the drive list at once; the directory and file lists
// once the directory has been read.
void MasterWindow::refreshLists() {
  const Settings& settings = TheFrame().settings;
  // With Extract Follows the extract directory tracks the shown directory.
  if (settings.extractFollows) TheExtractDirectory() = record_.currentDirectory;
  currentField_->setText(QString::fromStdString(record_.currentDirectory));
  // The field now shows the window's own text, so leaving it must not act as if typed.
  record_.currentEdited = false;
  driveList_->clear();
  // Drives are listed from the home directory, expanded from "~".
  for (const std::string& drive : DriveList(ExpandHome("~")))
    driveList_->addItem(QString::fromStdString(drive));
  directoryList_->clear();
  // The rows are about to change, so the selection and its anchor no longer hold.
  record_.selection.clear();
  record_.anchor = -1;
  showCounts();
  // The file list empties before the read, so old rows never stand next to new ones.
  model_->setLines({});
  FileListOptions options = ListOptionsFrom(settings, record_.fileMask);
  options.filters = FiltersFrom(settings, TheArchivers().arcTypes);
  // One busy pointer for the read; if one is already held it is kept, and listed releases it.
  if (!busy_) busy_.emplace(desktop_, Pointer::Busy);
  fill_->start(record_.currentDirectory, options);
}

// A directory that can no longer be read (removed, or its medium gone) gives
// way to the start-up directory, then to the root, then to empty lists.
void MasterWindow::listed(std::optional<DirectoryListing> listing, int error) {
  // The read has ended either way, so the busy pointer goes.
  busy_.reset();
  if (!listing) {
    Tell(desktop_, id(), msg::kCurrentPathError, record_.currentDirectory, SystemError{error});
    const std::string& current = record_.currentDirectory;
    // For example, /mnt/usb failing with start-up /home/u tries /home/u; the start-up directory
    // failing tries "/"; "/" failing with the start-up directory also "/" gives empty.
    const std::string fallback = current != record_.startupDirectory ? record_.startupDirectory
                                 : current != "/"                    ? std::string("/")
                                                                     : std::string();
    // A fallback is taken only if it can be entered; refreshLists then starts a new read.
    if (!fallback.empty() && chdir(fallback.c_str()) == 0) {
      record_.currentDirectory = fallback;
      return refreshLists();
    }
    // Nothing could be read or entered: the lists below fill from an empty listing.
    listing.emplace();
  }
  for (const std::string& name : listing->subdirectories)
    directoryList_->addItem(QString::fromStdString(name));
  model_->setLines(std::move(listing->files));
  // The header holds the column titles that go with information lines.
  fileList_->setHeader(QString::fromStdString(listing->infoHeader));
  record_.listedCount = static_cast<unsigned>(model_->lines().size());
  showCounts();
  // A name in the Filename field survives the refill: the list scrolls to the first file starting
  // with it, or the field is cleared if none does.
  const std::string typed = filenameField_->text().toStdString();
  if (!typed.empty()) {
    if (const auto row = model_->lines().firstStartingWith(typed))
      fileList_->scrollTo(model_->index(static_cast<int>(*row)), QAbstractItemView::PositionAtTop);
    else
      setFilename({});
  }
  focusControl_ = fileList_;
  fileList_->setFocus();
}

void MasterWindow::fillMasks() {
  maskList_->clear();
  for (const std::string& mask : MaskListItems(TheFrame().settings))
    maskList_->addItem(QString::fromStdString(mask));
}

void MasterWindow::changeDirectory(const std::string& directory) {
  // The path as the user went, links kept, so that ".." comes back the same way.
  const bool absolute = !directory.empty() && directory[0] == '/';
  const std::string logical = absolute ? LogicalDirectory(directory) : directory;
  if (chdir(logical.c_str()) != 0) {
    Tell(desktop_, id(), msg::kCantEnterDirectory, directory, SystemError{errno});
    return;
  }
  record_.currentDirectory = absolute ? logical : CurrentDirectory();
  RememberVisited(record_.currentDirectory);
  refreshLists();
}

// ---- Notices of the controls.

void MasterWindow::selectionChanged() {
  // Mark all selects many rows; its own notices are ignored, and it sets the record itself.
  if (record_.marking) return;
  std::vector<int> rows;
  for (const QModelIndex& index : fileList_->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // Sorted to keep the record's ascending order.
  std::sort(rows.begin(), rows.end());
  // TrackSelection compares the old and new rows and gives the new selection and anchor.
  SelectionUpdate update = TrackSelection(record_.selection, std::move(rows));
  record_.selection = std::move(update.selection);
  record_.anchor = update.anchor;
  // The Filename field shows the file most recently added.
  if (record_.anchor >= 0)
    setFilename(std::string(model_->lines().name(static_cast<std::size_t>(record_.anchor))));
  showCounts();
  // Last, so an empty selection always leaves the field empty.
  if (record_.selection.empty()) setFilename({});
}

void MasterWindow::showCounts() {
  ShowCount(listedLabel_, record_.listedCount, "Files");
  ShowCount(selectedLabel_, record_.selectedCount(), "Marked");
}

// A double click names the file clicked, selected or not.
void MasterWindow::fileActivated(int row) {
  // A row outside the model does nothing.
  if (row < 0 || row >= model_->rowCount()) return;
  // The field is rewritten only when the anchor changes; the default action is posted either way.
  if (record_.anchor != row) {
    record_.anchor = row;
    setFilename(std::string(model_->lines().name(static_cast<std::size_t>(row))));
  }
  post(kArcView);
}

void MasterWindow::filenameTyped(const QString& text) {
  // Each prefix scrolls in turn; the last one that matches a row decides where the list stands.
  for (const std::string& prefix : TypeAheadPrefixes(text.toStdString()))
    scrollToItemStartingWith(prefix);
}

void MasterWindow::scrollToItemStartingWith(const std::string& prefix) {
  // No file starting with the prefix leaves the list where it is.
  if (const auto row = model_->lines().firstStartingWith(prefix))
    fileList_->scrollTo(model_->index(static_cast<int>(*row)), QAbstractItemView::PositionAtTop);
}

// The directory typed into `field` when it names another one than `shown`:
// a missing one is made after asking. Nothing when it is the same, blank or
// not made.
std::optional<std::string> MasterWindow::typedDirectory(const QLineEdit* field,
                                                        const std::string& shown) {
  const std::string text = Trimmed(field->text());
  if (text.empty() || text == shown) return std::nullopt;
  // "~" is expanded and a relative path taken from the window's directory.
  const std::string path = AbsoluteName(ExpandHome(text), record_.currentDirectory);
  if (EnsureDirectory(desktop_, id(), path, true) != kDirectoryReady) return std::nullopt;
  return path;
}

void MasterWindow::currentLeft() {
  // exchange reads and clears the flag at once, so a second focus-out without typing does nothing.
  if (!std::exchange(record_.currentEdited, false)) return;
  if (const auto directory = typedDirectory(currentField_, record_.currentDirectory))
    changeDirectory(*directory);
  // The field is rewritten either way, so a refused or failed path gives way to the directory
  // still shown.
  currentField_->setText(QString::fromStdString(record_.currentDirectory));
}

void MasterWindow::targetLeft() {
  if (!std::exchange(record_.targetEdited, false)) return;
  if (const auto directory = typedDirectory(targetField_, record_.targetDirectory))
    record_.targetDirectory = TheFrame().settings.targetPath = *directory;
  targetField_->setText(QString::fromStdString(record_.targetDirectory));
}

void MasterWindow::maskLeft() {
  if (!record_.maskEdited) return;
  record_.maskEdited = false;
  std::string text = Trimmed(filemaskField_->text());
  // An empty mask means every file: "*".
  if (text.empty()) text.push_back('*');
  // The comparison ignores case: "*.TXT" after "*.txt" starts no new read.
  if (EqualNoCase(text, record_.fileMask)) return;
  setMask(text);
  refreshLists();
}

// A drive is entered at the directory last visited on it; never inside a
// work directory.
void MasterWindow::driveChosen(QListWidgetItem* item) {
  if (!item) return;
  changeDirectory(OutsideWorkDirectory(LastVisitedDirectory(item->text().toStdString())));
}

void MasterWindow::directoryChosen(QListWidgetItem* item) {
  if (!item) return;
  const std::string name = item->text().toStdString();
  // Only a warning: the work directory is still entered.
  if (IsWorkDirectoryName(name))
    Tell(desktop_, id(), msg::kWorkDirectorySmell);
  const std::filesystem::path here(record_.currentDirectory);
  // ".." takes the parent of the stored path, links kept: /home/u/link/sub gives /home/u/link.
  changeDirectory(name == ".." ? here.parent_path().string() : (here / name).string());
}

void MasterWindow::maskChosen(QListWidgetItem* item) {
  if (!item) return;
  setMask(item->text().toStdString());
  refreshLists();
}

// The menu opens at the pointer, its usual item made the active one.
void MasterWindow::showPopup(int list, const QPoint& pointer) {
  // A popup already open is not opened a second time.
  if (std::find(openPopups_.begin(), openPopups_.end(), list) != openPopups_.end()) return;
  static constexpr std::pair<int, int> kPreselected[] = {{kDirectoryPopup, kDirDelete},
                                                         {kFilePopup, kArcView},
                                                         {kMaskPopup, kAddMask},
                                                         {kDrivePopup, kDiskInfo}};
  // list must be one of the four popups here; eventFilter passes only those.
  const int preselected =
      std::find_if(std::begin(kPreselected), std::end(kPreselected),
                   [list](const auto& p) { return p.first == list; })->second;
  QMenu* menu = popupMenu(list);
  // Kept as open until the menu's aboutToHide clears the list.
  openPopups_.push_back(list);
  // Of the preselected command's items, the one in this menu becomes the active action.
  for (QAction* item : menus_.items(preselected))
    if (menu->actions().contains(item)) menu->setActiveAction(item);
  menu->popup(pointer);
}

// A right click acts on the item under the pointer: an unmarked file becomes
// the one marked file (marked files stay marked), a directory, mask or drive
// the highlighted one.
void MasterWindow::pointAt(QAbstractItemView* view, const QPoint& at) {
  const QModelIndex index = view->indexAt(at);
  // A click beside every item does nothing.
  if (!index.isValid()) return;
  QItemSelectionModel* selection = view->selectionModel();
  if (view != fileList_) {
    // In the other lists the clicked item becomes the current one.
    view->setCurrentIndex(index);
  } else if (!selection->isSelected(index)) {
    // An unmarked file replaces the whole selection; a click on a marked file leaves the selection
    // as it is.
    selection->select(index, QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  }
}

// The process works in the active window's directory.
void MasterWindow::activated() {
  // The process's working directory is shared, so each activation sets it back to this window's.
  chdir(record_.currentDirectory.c_str());
  if (TheFrame().settings.extractFollows) TheExtractDirectory() = record_.currentDirectory;
  // Another window may have changed the shared settings while this one was inactive.
  refreshChecks();
  refocusLater();
}

// ---- Events.

bool MasterWindow::event(QEvent* event) {
  // The window is brought up to date, then the base class handles the event as usual.
  if (event->type() == QEvent::WindowActivate) activated();
  return QMainWindow::event(event);
}

bool MasterWindow::eventFilter(QObject* watched, QEvent* event) {
  // Maps a watched viewport to its popup; 0 for anything else.
  const auto list = [this](QObject* o) -> int {
    if (o == directoryList_->viewport()) return kDirectoryPopup;
    if (o == fileList_->viewport()) return kFilePopup;
    if (o == maskList_->viewport()) return kMaskPopup;
    if (o == driveList_->viewport()) return kDrivePopup;
    return 0;
  };
  switch (event->type()) {
    case QEvent::FocusOut:
      if (watched == currentField_) currentLeft();
      if (watched == targetField_) targetLeft();
      if (watched == filemaskField_) maskLeft();
      break;
    case QEvent::MouseButtonPress: {
      const int popup = list(watched);
      if (!popup) break;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Both buttons held switches lists, and the press goes no further.
      if ((mouse->buttons() & Qt::LeftButton) && (mouse->buttons() & Qt::RightButton)) {
        post(kSwitchlist);
        return true;
      }
      // Only the right button opens popups.
      if (mouse->button() != Qt::RightButton) break;
      // Each watched viewport's parent is its list view.
      pointAt(static_cast<QAbstractItemView*>(static_cast<QWidget*>(watched)->parentWidget()),
              mouse->position().toPoint());
      // Queued, so the menu opens after this press is handled and after pointAt's change of
      // selection.
      QMetaObject::invokeMethod(
          this, [this, popup, at = mouse->globalPosition().toPoint()] { showPopup(popup, at); },
          Qt::QueuedConnection);
      // A right click never toggles a file's selection by itself.
      if (popup == kFilePopup) return true;
      break;
    }
    default: break;
  }
  // Everything else goes on to the base filter.
  return CommandWindow::eventFilter(watched, event);
}

void MasterWindow::closeEvent(QCloseEvent* event) {
  if (running_) {  // a loop of a command is still on the stack
    Sound(desktop_, Tone::Busy);
    event->ignore();
    return;
  }
  // The shell's main window is only minimized, never closed.
  if (record_.mainWindow && TheFrame().RunningAsShell) {
    Sound(desktop_, Tone::Dismissed);
    TheFrame().StartedWithFile = false;
    event->ignore();
    showMinimized();
    return;
  }
  event->accept();
  // A clone just closes; the main window saves the settings as a new profile and ends the
  // application.
  if (!record_.mainWindow) return;
  SaveNewProfile(TheFrame().settings, TheFrame().profile, desktop_, id());
  QApplication::quit();
}

}  // namespace qx
