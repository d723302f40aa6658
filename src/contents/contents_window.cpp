#include "contents/contents_window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "contents/command_lines.h"
#include "contents/contents_commands.h"
#include "contents/member_list.h"
#include "contents/qt_listing_sinks.h"
#include "contents/qt_member_model.h"
#include "contents/window_directory.h"
#include "filemgr/ensure_directory.h"
#include "frame/case_fold.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/qt_command_table.h"
#include "frame/text_helpers.h"
#include "frame/work_directory.h"
#include "launch/execute.h"
#include "launch/program_check.h"
#include "launch/viewers.h"
#include "platform/qt_desktop.h"
#include "viewer/viewer_record.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

constexpr int kMaskLimit = 255;
constexpr int kFieldLimit = 1024;
// While a listing runs: rows shown at once, and how often more join after them.
constexpr std::size_t kScreenful = 200;
constexpr std::chrono::milliseconds kRowsInterval(300);
// How often the window takes its input while the shown list is worked out.
constexpr std::chrono::milliseconds kPumpInterval(5);

QString FromBytes(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The title's name: the text after the path's last "/".
QString TitleOf(const std::string& path) {
  return QStringLiteral("QX: \"%1\"").arg(QString::fromStdString(MemberFileName(path)));
}

}  // namespace

ContentsWindow::ContentsWindow(const ContentsDoors& doors, OpenRequest& request, QWidget* owner,
                               bool conSemHeld, bool listing)
    : CommandWindow(doors.desktop, commandTable(), owner, Qt::Window),
      doors_(doors),
      model_(new MemberListModel(record_, this)),
      opener_(owner ? owner : QtDesktop::widgetOf(request.owner)) {
  record_.entries = std::move(request.entries);
  record_.arcType = request.arcType.value_or(ArcType());
  record_.archivePath = AbsoluteName(request.path);
  record_.extractDir = TheExtractDirectory();
  showTitle();
  record_.windowDir = MakeWindowDirectory(TheWorkDirectory().name);
  if (conSemHeld) TheFrame().ConSem.release();

  buildControls();
  buildMenus();
  setUpDragAndDrop();
  resize(640, 420);
  keepPosition(kContentsPosKey, true);
  restoreSize();
  record_.archiveStamp = ReadFileStamp(record_.archivePath);
  if (listing) {
    beginListing();
    return;
  }
  // Filling pumps messages: it starts once the window is up.
  QMetaObject::invokeMethod(
      this,
      [this] {
        fill();
        if (TheFrame().settings.viewerMode && record_.entries.size() == 1) autoView();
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
  if (TheFrame().settings.viewerMode && record_.entries.size() == 1 && complete)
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
  list_ = new HeadedListView(client);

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

  model_->showClassic(TheFrame().settings.classicInfoLines);
  list_->setModel(model_);
  list_->setUniformItemSizes(true);
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setHeader(model_->header());
  connect(model_, &MemberListModel::headerChanged, list_, &HeadedListView::setHeader);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setSelectionMode(TheFrame().settings.extendedSelection
                              ? QAbstractItemView::ExtendedSelection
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

  setFocusOrder({list_, extractDir_, mask_, find_});
  focusControl_ = list_;
  list_->setFocus();
}

void ContentsWindow::buildMenus() {
  QFont framed = menuItem(kViewPlus)->font();
  framed.setBold(true);
  menuItem(kViewPlus)->setFont(framed);

  // "Don't Confirm Exit": opening the Exit menu closes the window at once.
  endWithoutMenu(kExit, [this] { closeLater(); });
  connect(popupMenu(), &QMenu::aboutToHide, this, [this] { record_.popupOpen = false; });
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
  if (record_.entries.empty() && !record_.listingIncomplete) {
    record_.selectSuspended = true;
    model_->setShown({});
    record_.selectSuspended = false;
    record_.filling = false;
    postCall(&ContentsWindow::rescan);
    return;
  }
  // The rows shown so far (a listing's growing list) stay until the new
  // ones replace them.
  bool quit = false;
  std::optional<std::vector<std::size_t>> shown = shownEntriesMeanwhile(quit);
  if (quit) desktop_.requestQuit();
  record_.selectSuspended = true;
  DropCurrentCopy(record_);
  // The edited copy stays, its member found again by name: the editor may
  // still have it open and Refresh is still to put it back.
  FindEditedAgain(record_);
  record_.current.reset();
  record_.marked.clear();
  model_->setShown(shown.value_or(std::vector<std::size_t>{}));
  record_.selectSuspended = false;
  if (shown && shown->empty() && record_.fileMask != "*" &&
      Tell(desktop_, id(), msg::kNoMatchingFiles) == Answer::Yes) {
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

// Sorting a million members takes about a second: the window goes on
// painting and taking keys meanwhile. The entries stay as they are, since a
// listing or a rescan waits for the fill.
std::optional<std::vector<std::size_t>> ContentsWindow::shownEntriesMeanwhile(bool& quit) {
  std::atomic<bool> stop = false;
  std::future<std::optional<std::vector<std::size_t>>> shown =
      std::async(std::launch::async, [&entries = record_.entries, mask = record_.fileMask,
                                      descending = TheFrame().settings.descendingSort, &stop] {
        return ShownEntries(entries, mask, descending, [&stop] { return stop.load(); });
      });
  while (shown.wait_for(kPumpInterval) != std::future_status::ready)
    if (!quit && desktop_.pumpMessages()) quit = stop = true;
  return shown.get();
}

bool ContentsWindow::settleEditedCopy() {
  if (!EditedCopyPending(record_)) return true;
  switch (Tell(desktop_, id(), msg::kPutBackEdited, record_.editedMember)) {
    case Answer::Yes: return RefreshEdited(record_, desktop_, id());
    case Answer::No: ForgetEdited(record_); return true;
    default: return false;
  }
}

void ContentsWindow::rescan() {
  if (closed_) return;
  if (running_ || record_.filling) {
    rescanDeferred_ = true;
    return;
  }
  running_ = true;
  const bool settled = settleEditedCopy();
  running_ = false;
  if (!settled) return;
  record_.selectSuspended = true;
  model_->setShown({});
  record_.selectSuspended = false;
  count_->setText(QStringLiteral("0"));
  beginListing();
  WindowSink sink(*this);
  ListingEnd end;
  const bool listed = RelistArchive(record_, desktop_, doors_.details, id(), sink, end);
  if (listed || end.cancelled) {
    endListing(listed ? nullptr : end.cancelledType, listed && !end.incomplete);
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
  if (!TheFrame().settings.confirmView ||
      Tell(desktop_, id(), msg::kMayNotBeArchive, record_.archivePath) == Answer::Yes)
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
    Tell(desktop_, id(), msg::kSpecifyDrive);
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
  const auto saved = storedPosition();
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
      if (watched == list_) showCurrentInFind();
      break;
    case QEvent::FocusOut:
      if (watched == mask_) maskLeft();
      if (watched == extractDir_) extractDirLeft();
      if (watched == list_) showCurrentInFind();
      break;
    default: break;
  }
  return CommandWindow::eventFilter(watched, event);
}

void ContentsWindow::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  refocusLater();
}

void ContentsWindow::closeEvent(QCloseEvent* event) {
  if (running_ || record_.busy) {  // a wait of a command is still on the stack
    Sound(desktop_, Tone::Busy);
    event->ignore();
    return;
  }
  running_ = true;
  const bool settled = settleEditedCopy();
  running_ = false;
  if (!settled) {
    event->ignore();
    return;
  }
  closed_ = true;
  event->accept();
  if (opener_) {
    if (opener_->isMinimized() || opener_->isMaximized()) opener_->showNormal();
    opener_->show();
    opener_->raise();
    opener_->activateWindow();
  }
}

void ContentsWindow::showExtractDir() {
  // The limit holds for typing; a longer directory the window puts there
  // itself is shown whole, since a cut one would name another directory.
  const QString dir = QString::fromStdString(record_.extractDir);
  extractDir_->setMaxLength(std::max(kFieldLimit, static_cast<int>(dir.size())));
  extractDir_->setText(dir);
}

}  // namespace qx
