#include "contents/contents_window.h"

#include <algorithm>
#include <chrono>

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

#include "archiver/archiver_dialogs.h"
#include "archiver/archivers.h"
#include "contents/command_lines.h"
#include "contents/contents_commands.h"
#include "contents/member_list.h"
#include "contents/qt_conversion.h"
#include "contents/qt_member_model.h"
#include "contents/window_directory.h"
#include "filemgr/copy_move_request.h"
#include "filemgr/drive_list.h"
#include "filemgr/ensure_directory.h"
#include "frame/case_fold.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/qt_command_table.h"
#include "frame/text_helpers.h"
#include "frame/work_directory.h"
#include "launch/execute.h"
#include "launch/program_check.h"
#include "launch/run_associated.h"
#include "launch/viewers.h"
#include "platform/qt_desktop.h"
#include "resources/string_table.h"
#include "viewer/viewer_record.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

using C = ContentsWindow;

constexpr int kHelpPanelContents = 41;
constexpr int kHelpPanelKeys = 9;
constexpr int kMaskLimit = 255;
constexpr int kFieldLimit = 1024;
// While a listing runs: rows shown at once, and how often more join after them.
constexpr std::size_t kScreenful = 200;
constexpr std::chrono::milliseconds kRowsInterval(300);

QString FromBytes(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Commands that first check whether the archive changed on disk.
bool ChecksStaleness(int command) {
  switch (command) {
    case C::kViewPlus: case C::kView: case C::kEdit: case C::kExtract: case C::kExtractDirs:
    case C::kExec: case C::kRefresh: return true;
    default: return false;
  }
}

// The title's name: the text after the path's last "/".
QString TitleOf(const std::string& path) {
  return QStringLiteral("QX: \"%1\"").arg(QString::fromStdString(MemberFileName(path)));
}

}  // namespace

namespace {

// Opens the contents window with the first members listed and hands it the
// rest as they come.
class OpeningSink : public ListingSink {
 public:
  OpeningSink(const ContentsDoors& doors, OpenRequest& request) : doors_(doors), request_(request) {}

  void listed(ArcEntryList&& batch) override {
    if (!window_) open();
    window_->membersListed(std::move(batch));
  }
  void restart() override {
    if (window_) window_->listingRestarted();
  }
  ContentsWindow* window() const { return window_; }

 private:
  void open() {
    const bool held = TheFrame().ConSem.wait(5000);
    QWidget* owner = request_.independent ? nullptr : QtDesktop::widgetOf(request_.owner);
    window_ = new ContentsWindow(doors_, request_, owner, held, true);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->show();
    window_->activateWindow();
  }

  const ContentsDoors& doors_;
  OpenRequest& request_;
  ContentsWindow* window_ = nullptr;  // it cannot close while it is listing
};

// Hands a window's new listing to it.
class WindowSink : public ListingSink {
 public:
  explicit WindowSink(ContentsWindow& window) : window_(window) {}
  void listed(ArcEntryList&& batch) override { window_.membersListed(std::move(batch)); }
  void restart() override { window_.listingRestarted(); }

 private:
  ContentsWindow& window_;
};

}  // namespace

QWidget* OpenArchive(const ContentsDoors& doors, OpenRequest& request, bool fromCommand) {
  Desktop& desktop = doors.desktop;
  OpeningSink sink(doors, request);
  ListingEnd end;
  std::optional<ArchiveListing> listing;
  if (!TheArchivers().arcTypes.empty())
    listing = ListArchiveFile(desktop, doors.details, request.owner, request.path,
                              TheWorkDirectory().name, sink, end);
  if (ContentsWindow* window = sink.window()) {
    if (listing || end.cancelled) {
      if (listing) request.arcType = *listing->type;
      window->listingEnded(listing ? listing->type : end.cancelledType, listing.has_value());
      return window;
    }
    window->abandonListing();
  }
  if (end.cancelled) return nullptr;
  if (end.quitSeen) {
    desktop.requestQuit();
    return nullptr;
  }
  const ViewWay way =
      ViewInsteadOfListing(desktop, TheFrame().settings, request.owner, request.path,
                           !TheArchivers().arcTypes.empty());
  if (way != ViewWay::BuiltIn) return nullptr;
  unsigned options = kViewerMustExist;
  if (TheFrame().settings.EditMode && !request.viewOnly) options |= kViewerEdit;
  if (fromCommand) options |= kViewerKeepPlace;
  return OpenViewerWindow(desktop, doors.later, request.path, options);
}

ContentsWindow::ContentsWindow(const ContentsDoors& doors, OpenRequest& request, QWidget* owner,
                               bool conSemHeld, bool listing)
    : QMainWindow(owner, Qt::Window),
      doors_(doors),
      desktop_(doors.desktop),
      model_(new MemberListModel(record_, this)),
      opener_(owner ? owner : QtDesktop::widgetOf(request.owner)),
      menus_(commandTable(), menuBar(), this, [this](int command) { runCommand(command); }) {
  record_.entries = std::move(request.entries);
  record_.arcType = request.arcType.value_or(ArcType());
  record_.archivePath = AbsoluteName(request.path);
  record_.extractDir = TheExtractDirectory();
  showTitle();
  record_.windowDir = MakeWindowDirectory(TheWorkDirectory().name);
  if (conSemHeld) TheFrame().ConSem.release();

  buildControls();
  buildMenus();
  new KeyDispatcher(commandTable(), this, [this](int command) { runCommand(command); });
  resize(640, 420);
  restoreSize();
  record_.archiveStamp = ReadFileStamp(record_.archivePath);
  connect(qApp, &QGuiApplication::saveStateRequest, this, [this] {
    if (TheFrame().settings.AutoSave) storePosition();
  });
  if (listing) {
    beginListing();
    return;
  }
  // Filling pumps messages: it starts once the window is up.
  QMetaObject::invokeMethod(
      this,
      [this] {
        fill();
        if (TheFrame().settings.ViewerMode && record_.entries.size() == 1) autoView();
      },
      Qt::QueuedConnection);
}

void ContentsWindow::showTitle() {
  QString title = TitleOf(record_.archivePath);
  if (record_.listingIncomplete) title += QStringLiteral(" - listing incomplete");
  setWindowTitle(title);
}

// ---- A listing under way.

void ContentsWindow::beginListing() {
  record_.listing = true;
  running_ = true;
}

// New members join the list at its end, in the archiver's order; the end of
// the listing sorts them. Once a screenful shows, the list takes them in
// every few hundred milliseconds: a view that lays out a large list anew for
// every batch would never get round to painting it.
void ContentsWindow::membersListed(ArcEntryList&& batch) {
  const std::size_t from = record_.entries.size();
  record_.entries.append(std::move(batch));
  const std::vector<std::size_t> matching = MatchingEntries(record_.entries, from, record_.fileMask);
  waitingRows_.insert(waitingRows_.end(), matching.begin(), matching.end());
  if (record_.shownCount() < kScreenful || !sinceRowsAdded_.isValid() ||
      sinceRowsAdded_.elapsed() >= kRowsInterval.count()) {
    model_->appendShown(std::exchange(waitingRows_, {}));
    sinceRowsAdded_.start();
  }
  count_->setText(QString::number(record_.shownCount() + waitingRows_.size()));
}

void ContentsWindow::listingRestarted() {
  waitingRows_.clear();
  record_.selectSuspended = true;
  record_.current.reset();
  record_.marked.clear();
  model_->setShown({});
  record_.entries = ArcEntryList();
  record_.selectSuspended = false;
  count_->setText(QStringLiteral("0"));
  markedLabel_->setText(QStringLiteral("0"));
}

void ContentsWindow::endListing(const ArcType* type, bool complete) {
  waitingRows_.clear();  // the fill that follows shows them
  record_.listing = false;
  running_ = false;
  if (type) record_.arcType = *type;
  record_.archiveStamp = ReadFileStamp(record_.archivePath);
  record_.listingIncomplete = !complete;
  showTitle();
}

// The window is up already: the sorted list replaces the growing one at once.
void ContentsWindow::listingEnded(const ArcType* type, bool complete) {
  endListing(type, complete);
  fill();
  if (TheFrame().settings.ViewerMode && record_.entries.size() == 1 && complete)
    postCall(&ContentsWindow::autoView);
}

void ContentsWindow::abandonListing() {
  record_.listing = false;
  running_ = false;
  close();
}

ContentsWindow::~ContentsWindow() { RemoveWindowDirectory(record_.windowDir); }

void ContentsWindow::buildControls() {
  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  client->setBackgroundRole(QPalette::Window);
  count_ = new QLabel(QStringLiteral("0"), client);
  mask_ = new QLineEdit(QString::fromStdString(record_.fileMask), client);
  markedLabel_ = new QLabel(QStringLiteral("0"), client);
  find_ = new QLineEdit(client);
  extractDir_ = new QLineEdit(client);
  chooseButton_ = new QPushButton(QStringLiteral("?"), client);
  targetButton_ = new QPushButton(QStringLiteral("T"), client);
  list_ = new QListView(client);

  const int labelWidth = count_->fontMetrics().horizontalAdvance(QStringLiteral("0000000"));
  count_->setFixedWidth(labelWidth);
  markedLabel_->setFixedWidth(labelWidth);
  mask_->setMaxLength(kMaskLimit);
  find_->setMaxLength(kFieldLimit - 1);
  showExtractDir();
  for (QPushButton* b : {chooseButton_, targetButton_}) {
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(chooseButton_, &QPushButton::clicked, this, [this] { runCommand(kSetExtractDir); });
  connect(targetButton_, &QPushButton::clicked, this, [this] { runCommand(kCopyTargetDir); });

  list_->setModel(model_);
  list_->setUniformItemSizes(true);
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setSelectionMode(TheFrame().settings.Extended ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::MultiSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this] { postCall(&ContentsWindow::showPopup); });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ContentsWindow::selectionChanged);
  connect(list_, &QAbstractItemView::doubleClicked, this, &ContentsWindow::activated);
  connect(find_, &QLineEdit::textEdited, this, &ContentsWindow::findTyped);
  connect(mask_, &QLineEdit::textEdited, this, [this] { record_.maskEdited = true; });
  connect(extractDir_, &QLineEdit::textEdited, this, [this] { record_.extractDirEdited = true; });

  // Top row: count, mask, marked, find; the two fields share the width.
  auto* top = new QHBoxLayout;
  top->addWidget(count_);
  top->addWidget(mask_, 1);
  top->addWidget(markedLabel_);
  top->addWidget(find_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(extractDir_, 1);
  bottom->addWidget(chooseButton_);
  bottom->addWidget(targetButton_);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addLayout(top);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);
  setCentralWidget(client);

  for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(mask_),
                     static_cast<QWidget*>(find_), static_cast<QWidget*>(extractDir_)})
    w->installEventFilter(this);
  focusControl_ = list_;
  list_->setFocus();
}

const CommandTable& ContentsWindow::commandTable() {
  static const CommandTable table = [] {
    const auto ctrl = Qt::CTRL, shift = Qt::SHIFT;
    CommandTable t = {
        Menu("~Files"),
          Item("~View+\t^v", kViewPlus, ctrl | Qt::Key_V),
          Item("V~iew\tF4", kView, {Qt::Key_F4, ctrl | shift | Qt::Key_V}),
          Item("~Extract\tF6", kExtract, {Qt::Key_F6, ctrl | Qt::Key_X}),
          Item("Extract ~w/Dirs", kExtractDirs),
          Item("Edi~t\tF5", kEdit, {Qt::Key_F5, ctrl | shift | Qt::Key_E}),
          Item("~Print", kPrint),
          Item("~Refresh", kRefresh),
          Item("E~xec", kExec),
          Item("~Delete\t^d", kDelete, ctrl | Qt::Key_D),
          Separator(),
          Item("Mark ~All\t^End", kMarkAll, ctrl | Qt::Key_End),
          Item("~Unmark All\t^Home", kUnmarkAll, ctrl | Qt::Key_Home),
        Menu("~Archive"),
          Item("~Convert", kConvert),
          Item("~Test", kTest),
          Item("~Rescan\tF2", kRescan, {Qt::Key_F2, ctrl | Qt::Key_R}),
        Menu("M~isc"),
          Item("~Prog Setup\tF10", kProgSetup, {Qt::Key_F10, ctrl | Qt::Key_P}),
          Item("~Set Extract Dir\taF10", kSetExtractDir, {Qt::ALT | Qt::Key_F10, ctrl | Qt::Key_E}),
          Item("Copy Target Dir to ~Extract Dir", kCopyTargetDir),
          Item("~Edit Arc", kEditArc),
          Item("Sa~ve Position", kSavePosition),
        Menu("E~xit"),
          Item("E~xit\tEsc", kExit, Qt::Key_F3),
          Item("~Resume", kResume),
        BarItem("F1=Help", kHelp, Qt::Key_F1),
        Popup(kPopup),
          Item("~View+", kViewPlus),
          Item("V~iew", kView),
          Item("~Extract", kExtract),
          Item("Extract ~w/Dirs", kExtractDirs),
          Item("Edi~t", kEdit),
          Item("~Print", kPrint),
          Item("~Refresh", kRefresh),
          Item("E~xec", kExec),
          Item("~Delete", kDelete),
          Item("~Set Extract Dir", kSetExtractDir),
          Item("~Prog Setup", kProgSetup),
        // "+" and "-" mark from the list and are typed in the entry fields.
        Keys(kMarkAll, {Qt::Key_Plus, shift | Qt::Key_Plus}, kTyped),
        Keys(kUnmarkAll, Qt::Key_Minus, kTyped),
        Keys(kEnter, {Qt::Key_Return, Qt::Key_Enter}, kListOnly),
        Keys(kNextControl, Qt::Key_Tab),
        Keys(kPreviousControl, {Qt::Key_Backtab, shift | Qt::Key_Backtab}),
        Keys(kPreviousControl, shift | Qt::Key_Tab),
        Keys(kKeysHelp, ctrl | Qt::Key_K),
        Keys(kEscape, Qt::Key_Escape),
    };
    AddMacroKeys(t, kMacro);
    return t;
  }();
  return table;
}

void ContentsWindow::buildMenus() {
  QFont framed = menuItem(kViewPlus)->font();
  framed.setBold(true);
  menuItem(kViewPlus)->setFont(framed);

  // "Don't Confirm Exit": opening the Exit menu closes the window at once.
  QMenu* exit = menus_.menuHolding(kExit);
  connect(exit, &QMenu::aboutToShow, this, [this, exit] {
    if (!TheFrame().settings.ExitDammit) return;
    QMetaObject::invokeMethod(exit, &QMenu::close, Qt::QueuedConnection);
    closeLater();
  });

  // "F1=Help" stands at the right end of the menu bar.
  auto* helpBar = new QMenuBar(menuBar());
  QAction* help = menuItem(kHelp);
  menuBar()->removeAction(help);
  helpBar->addAction(help);
  menuBar()->setCornerWidget(helpBar, Qt::TopRightCorner);

  connect(popupMenu(), &QMenu::aboutToHide, this, [this] { record_.popupOpen = false; });
}

// A posted command that meets another one still waiting runs after it.
void ContentsWindow::post(int command) {
  PostCommand(this, command, running_, deferredCommands_, [this](int c) { runCommand(c); });
}

void ContentsWindow::postCall(void (ContentsWindow::*slot)()) {
  QMetaObject::invokeMethod(this, [this, slot] { (this->*slot)(); }, Qt::QueuedConnection);
}

void ContentsWindow::closeLater() {
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// ---- Filling and listing.

// A fill or rescan that arrives while a command or another fill waits (their
// waits pump messages) would pull the listing from under it: it runs after.
void ContentsWindow::fill() {
  if (record_.filling) return;
  if (running_) {
    fillDeferred_ = true;
    return;
  }
  record_.filling = true;
  record_.selectSuspended = true;
  DropCurrentCopy(record_);
  // The edited copy stays: the editor may still have it open.
  record_.edited.reset();
  record_.current.reset();
  record_.marked.clear();
  model_->setShown({});
  record_.selectSuspended = false;
  if (record_.entries.empty() && !record_.listingIncomplete) {
    record_.filling = false;
    postCall(&ContentsWindow::rescan);
    return;
  }
  bool quit = false;
  std::optional<std::vector<std::size_t>> shown = ShownEntries(
      record_.entries, record_.fileMask, TheFrame().settings.Descending,
      [this, &quit] { return quit = desktop_.pumpMessages(); });
  if (quit) desktop_.requestQuit();
  record_.selectSuspended = true;
  model_->setShown(shown.value_or(std::vector<std::size_t>{}));
  record_.selectSuspended = false;
  if (shown && shown->empty() && record_.fileMask != "*" &&
      ShowMessage(desktop_, {Buttons::YesNo, Icon::None}, id(),
                  "No matching files.  Reset filemask to \"*\"?") == Answer::Yes) {
    record_.fileMask = "*";
    mask_->setText(QStringLiteral("*"));
    postCall(&ContentsWindow::fill);
  }
  count_->setText(QString::number(record_.shownCount()));
  markedLabel_->setText(QStringLiteral("0"));
  find_->clear();
  record_.filling = false;
  runDeferred();
}

void ContentsWindow::rescan() {
  if (running_ || record_.filling) {
    rescanDeferred_ = true;
    return;
  }
  record_.selectSuspended = true;
  model_->setShown({});
  record_.selectSuspended = false;
  count_->setText(QStringLiteral("0"));
  beginListing();
  WindowSink sink(*this);
  ListingEnd end;
  const bool listed = RelistArchive(record_, desktop_, doors_.details, id(), sink, end);
  if (listed || end.cancelled) {
    endListing(listed ? nullptr : end.cancelledType, listed);
    if (end.quitSeen) desktop_.requestQuit();
    postCall(&ContentsWindow::fill);
    return;
  }
  record_.listing = false;
  running_ = false;
  // A listing that a quit request cut short says nothing about the archive.
  if (end.quitSeen) {
    desktop_.requestQuit();
    closeLater();
    return;
  }
  if (!TheFrame().settings.ConfirmView ||
      ShowMessage(desktop_, {Buttons::YesNo, Icon::None}, id(),
                  "%s may not be an archive.  View it?",
                  record_.archivePath.c_str()) == Answer::Yes)
    ViewFile(desktop_, doors_.launch, TheFrame().settings, id(), record_.archivePath);
  closeLater();
}

// ---- Notices of the controls.

void ContentsWindow::selectionChanged() {
  if (record_.selectSuspended || record_.busy) return;
  const std::vector<std::size_t> old = std::move(record_.marked);
  DropCurrentCopy(record_);
  QModelIndexList rows = list_->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<std::size_t> selected;
  selected.reserve(static_cast<std::size_t>(rows.size()));
  for (const QModelIndex& row : rows) selected.push_back(model_->entryAt(row.row()));
  SelectionOutcome outcome = ApplySelection(selected, old);
  record_.marked = std::move(outcome.marked);
  if (outcome.current) record_.current = outcome.current;
  markedLabel_->setText(QString::number(record_.markedCount()));
  showCurrentInFind();
}

void ContentsWindow::activated() {
  if (record_.busy) return;
  if (!record_.marked.empty()) {
    post(kViewPlus);
    if (record_.markedCount() < 2) post(kUnmarkAll);
  } else {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
      DropCurrentCopy(record_);
    } else {
      const std::size_t entry = model_->entryAt(rows.first().row());
      if (record_.current != entry) DropCurrentCopy(record_);
      record_.current = entry;
      post(kViewPlus);
      post(kUnmarkAll);
    }
  }
  showCurrentInFind();
}

void ContentsWindow::showCurrentInFind() {
  find_->setText(record_.current ? FromBytes(record_.entries[*record_.current].name) : QString());
}

void ContentsWindow::findTyped(const QString& text) {
  if (record_.busy) return;
  std::string prefix = text.toStdString();
  TrimLeft(kBlanks, TrimRight(kBlanks, prefix));
  if (prefix.empty()) {
    find_->clear();
    return;
  }
  for (std::size_t row = 0; row < record_.shown.size(); ++row)
    if (StartsWithNoCase(record_.entries[record_.shown[row]].line, prefix)) {
      list_->scrollTo(model_->index(static_cast<int>(row)), QAbstractItemView::PositionAtTop);
      return;
    }
}

void ContentsWindow::maskLeft() {
  if (!record_.maskEdited) return;
  std::string text = mask_->text().toStdString();
  TrimLeft(kBlanks, TrimRight(kBlanks, text));
  if (text.empty()) text = "*";
  mask_->setText(QString::fromStdString(text));
  if (!EqualNoCase(text, record_.fileMask)) {
    record_.fileMask = text;
    postCall(&ContentsWindow::fill);
  }
  record_.maskEdited = false;
}

// The check stays armed: every later loss of focus checks the field again.
void ContentsWindow::extractDirLeft() {
  if (!record_.extractDirEdited) return;
  const std::string text = extractDir_->text().toStdString();
  if (text.empty()) {
    record_.extractDir = TheExtractDirectory() = ".";
    extractDir_->setText(QStringLiteral("."));
    return;
  }
  if (EnsureDirectory(desktop_, id(), text, true) != kDirectoryReady) return;
  record_.extractDir = TheExtractDirectory() = ExpandHome(text);
  // The warning about a missing drive stands for a path that is not absolute.
  if (record_.extractDir[0] != '/' && record_.extractDir[0] != '.')
    ShowMessage(desktop_, {Buttons::Enter, Icon::None}, id(),
                "Warning:  it's a good idea to specify the drive.");
}

void ContentsWindow::moveFocus(int step) {
  const QWidget* order[] = {list_, extractDir_, mask_, find_};
  int at = 0;
  while (at < 4 && order[at] != focusControl_) ++at;
  focusControl_ = const_cast<QWidget*>(order[((at == 4 ? 0 : at) + step + 4) % 4]);
  focusControl_->setFocus(Qt::TabFocusReason);
}

void ContentsWindow::refocus() {
  if (focusControl_) focusControl_->setFocus();
}

// The menu's lower left corner goes 10 pixels left of and 128 below the
// pointer; popup() keeps it on the screen.
void ContentsWindow::showPopup() {
  if (record_.popupOpen) return;
  record_.popupOpen = true;
  const QPoint pointer = QCursor::pos();
  QMenu* popup = popupMenu();
  popup->popup(QPoint(pointer.x() - 10, pointer.y() + 128 - popup->sizeHint().height()));
}

void ContentsWindow::autoView() {
  if (record_.shown.empty()) return;
  list_->selectionModel()->select(model_->index(0), QItemSelectionModel::Select);
  runCommand(kViewPlus);
}

// The saved size, keeping the present place unless the window would then reach
// past the desktop's right edge, or past the edge it grows towards (the
// bottom: a window keeps its top left corner when it is sized).
void ContentsWindow::restoreSize() {
  const auto saved = ReadFramePosition(TheFrame().profile, kContentsPosKey);
  if (!saved || isMinimized()) return;
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  int x = geometry().x();
  int y = geometry().y();
  if (screen.isValid() && x + saved->width > screen.right() + 1)
    x = screen.right() + 1 - saved->width;
  if (screen.isValid() && y + saved->height > screen.bottom() + 1)
    y = screen.bottom() + 1 - saved->height;
  // The record holds the client's geometry, as framePosition gives it.
  setGeometry(x, y, saved->width, saved->height);
}

void ContentsWindow::storePosition() {
  if (const auto pos = desktop_.framePosition(QtDesktop::idOf(this)))
    WriteFramePosition(TheFrame().profile, kContentsPosKey, *pos);
}

// ---- Events.

bool ContentsWindow::event(QEvent* event) {
  if (event->type() == MessageEvent(UM_SESSIONENDED)) {
    record_.busy = false;
    return true;
  }
  return QMainWindow::event(event);
}

bool ContentsWindow::eventFilter(QObject* watched, QEvent* event) {
  // While Exec's extraction runs, the controls' notices are ignored.
  if (record_.busy && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched == list_ || watched == mask_ || watched == find_ || watched == extractDir_)
        focusControl_ = static_cast<QWidget*>(watched);
      if (watched == list_) showCurrentInFind();
      break;
    case QEvent::FocusOut:
      if (watched == mask_) maskLeft();
      if (watched == extractDir_) extractDirLeft();
      if (watched == list_) showCurrentInFind();
      break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void ContentsWindow::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  postCall(&ContentsWindow::refocus);
}

void ContentsWindow::closeEvent(QCloseEvent* event) {
  if (running_ || record_.busy) {  // a wait of a command is still on the stack
    desktop_.tone(50, 100);
    event->ignore();
    return;
  }
  event->accept();
  if (opener_) {
    if (opener_->isMinimized() || opener_->isMaximized()) opener_->showNormal();
    opener_->show();
    opener_->raise();
    opener_->activateWindow();
  }
}

// ---- Commands.

void ContentsWindow::runCommand(int command) {
  if (record_.busy) return;
  if (command == kEnter) return activated();  // it posts its commands
  if (running_) {
    desktop_.tone(50, 100);
    return;
  }
  running_ = true;
  const bool stale = ChecksStaleness(command) && ArchiveChanged(record_);
  if (command >= kMacro && command < kMacro + 24) {
    runMacro(command - kMacro);
  } else {
    switch (command) {
      case kViewPlus: viewCurrent(true); break;
      case kView: viewCurrent(false); break;
      case kEdit: editCurrent(); break;
      case kPrint: printCurrent(); break;
      case kExtract:
        ExtractMarked(record_, desktop_, TheFrame().settings, id(), TheFrame().settings.Exwdirs);
        break;
      case kExtractDirs: ExtractMarked(record_, desktop_, TheFrame().settings, id(), true); break;
      case kExec: ExecCurrent(record_, desktop_, doors_.launch, TheFrame().settings, id()); break;
      case kDelete:
        if (DeleteMarked(record_, desktop_, TheFrame().settings, id()))
          postCall(&ContentsWindow::rescan);
        break;
      case kTest: TestArchive(record_, desktop_, id()); break;
      case kRefresh: RefreshEdited(record_, desktop_, id()); break;
      case kMarkAll: markAll(); break;
      case kUnmarkAll: unmarkAll(); break;
      case kRescan: postCall(&ContentsWindow::rescan); break;
      case kConvert:
        if (RunConversion(desktop_, id(), record_.archivePath, record_.arcType,
                          record_.entries))
          closeLater();
        break;
      case kProgSetup: doors_.later.programSetup(id()); break;
      case kSetExtractDir: setExtractDir(); break;
      case kCopyTargetDir: copyTargetDir(); break;
      case kEditArc: EditChosenArchiver(desktop_, id()); break;
      case kSavePosition: postCall(&ContentsWindow::storePosition); break;
      case kExit:
      case kEscape: closeLater(); break;
      case kHelp: desktop_.showHelp(kHelpPanelContents); break;
      case kKeysHelp: desktop_.showHelp(kHelpPanelKeys); break;
      case kNextControl: moveFocus(1); break;
      case kPreviousControl: moveFocus(-1); break;
      default: break;
    }
  }
  running_ = false;
  if (stale) rescanDeferred_ = true;
  runDeferred();
}

void ContentsWindow::runDeferred() {
  if (rescanDeferred_) postCall(&ContentsWindow::rescan);
  if (fillDeferred_) postCall(&ContentsWindow::fill);
  rescanDeferred_ = fillDeferred_ = false;
  for (int command : std::exchange(deferredCommands_, {})) post(command);
}

void ContentsWindow::viewCurrent(bool associations) {
  const std::optional<std::string> copy = FetchCurrent(record_, desktop_, id());
  if (!copy) return;
  if (associations && RunAssociated(desktop_, id(), *copy, record_.windowDir) == 0) return;
  OpenRequest request;
  request.path = *copy;
  request.owner = id();
  request.viewOnly = true;
  OpenArchive(doors_, request, false);
}

void ContentsWindow::editCurrent() {
  const std::optional<std::string> copy = FetchCurrent(record_, desktop_, id());
  if (!copy) return;
  MarkCurrentEdited(record_);
  EditFile(desktop_, doors_.launch, TheFrame().settings, id(), *copy);
}

void ContentsWindow::printCurrent() {
  if (!doors_.later.printing()) return ShowNotAvailable(desktop_, id(), "Print");
  if (const std::optional<std::string> copy = FetchCurrent(record_, desktop_, id()))
    doors_.later.printFile(id(), *copy);
}

void ContentsWindow::markAll() {
  record_.selectSuspended = true;
  DropCurrentCopy(record_);
  record_.current.reset();
  if (!record_.shown.empty())
    list_->selectionModel()->select(
        QItemSelection(model_->index(0), model_->index(model_->rowCount() - 1)),
        QItemSelectionModel::Select);
  record_.marked = record_.shown;
  if (!record_.marked.empty()) record_.current = record_.marked.back();
  markedLabel_->setText(QString::number(record_.markedCount()));
  showCurrentInFind();
  record_.selectSuspended = false;
}

void ContentsWindow::unmarkAll() {
  record_.selectSuspended = true;
  // The copy stays: Enter queues View+ and then Unmark All, and the viewer
  // that View+ started may not have opened it yet.
  record_.marked.clear();
  record_.current.reset();
  list_->selectionModel()->clearSelection();
  markedLabel_->setText(QStringLiteral("0"));
  find_->clear();
  record_.selectSuspended = false;
}

// The directory chooser (Select Path, whose Tree button shows the directory
// tree) on the process-wide extraction directory.
void ContentsWindow::setExtractDir() {
  Settings& settings = TheFrame().settings;
  FileOpDoors fileOps{desktop_, doors_.fileOps, doors_.later, settings, nullptr};
  OperationRequest request;
  request.currentDirectory = TheExtractDirectory();
  request.drives = DriveList(ExpandHome("~"));
  SelectPath(fileOps, id(), TheExtractDirectory(), false, request);
  if (record_.extractDir != TheExtractDirectory()) {
    record_.extractDir = TheExtractDirectory();
    showExtractDir();
  }
  postCall(&ContentsWindow::refocus);
}

void ContentsWindow::copyTargetDir() {
  const std::string& target = TheFrame().settings.TargetPath;
  if (target.empty()) {
    desktop_.tone(25, 100);
  } else {
    record_.extractDir = target;
    showExtractDir();
  }
  postCall(&ContentsWindow::refocus);
}

void ContentsWindow::showExtractDir() {
  // The limit holds for typing; a longer directory the window puts there
  // itself is shown whole, since a cut one would name another directory.
  const QString dir = QString::fromStdString(record_.extractDir);
  extractDir_->setMaxLength(std::max(kFieldLimit, static_cast<int>(dir.size())));
  extractDir_->setText(dir);
}

void ContentsWindow::runMacro(int slot) {
  MacroArguments arguments;
  arguments[0] = record_.archivePath;
  if (record_.current) arguments[1] = std::string(record_.entries[*record_.current].line);
  doors_.later.runMacro(id(), slot, arguments);
}

}  // namespace qx
