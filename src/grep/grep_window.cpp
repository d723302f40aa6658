/*
 * Drives the grep window, kept to one instance through a QPointer. search reads the fields into a
 * GrepRequest and hands it to GrepThread. Batches come back through showProgress and the end
 * through searchEnded, both on this window's thread. searching_ is the shared gate: while it is
 * set, Clear, Exit, closing and a new search are refused with a busy sound. focus_ follows the
 * focus so runCommand can put it back after each command.
 */
#include "grep/grep_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message.h"
#include "frame/text_helpers.h"
#include "grep/grep_masks.h"
#include "grep/qt_grep_list_model.h"
#include "grep/qt_grep_thread.h"
#include "launch/viewers.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

constexpr int kHelpPanelGrep = 61;

// The pointer turns null when the window is deleted on close, so the next OpenGrepWindow makes a
// new one.
QPointer<GrepWindow>& TheGrepWindow() {
  static QPointer<GrepWindow> window;
  return window;
}

QLabel* ValueField(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setMinimumWidth(70);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

QListView* ListOf(GrepListModel* model, QWidget* parent) {
  auto* list = new QListView(parent);
  list->setModel(model);
  list->setUniformItemSizes(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

}  // namespace

// `directory` is used only when a window is made; an open window keeps its own.
GrepWindow* OpenGrepWindow(Desktop& desktop, LaunchWindows& windows, const std::string& directory) {
  GrepWindow* window = TheGrepWindow();
  if (!window) {
    window = new GrepWindow(desktop, windows, directory.empty() ? CurrentDirectory() : directory);
    window->setAttribute(Qt::WA_DeleteOnClose);
    TheGrepWindow() = window;
  }
  // A minimized window is restored first, so raising it actually brings it into view.
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

const CommandTable& GrepWindow::commandTable() {
  // Built once and shared by every window; the button-only commands have an empty key list and are
  // reached only through their buttons.
  static const CommandTable table = {
      Keys(kClear, Qt::Key_Home, kTyped, "Clear").named("grep.clear"),
      Keys(kEnter, {Qt::Key_Return, Qt::Key_Enter}).named("grep.enter"),
      Keys(kEscape, Qt::Key_Escape).named("grep.escape"),
      Keys(kHelp, Qt::Key_F1, 0, "Help").named("grep.help"),
      // The buttons' own commands.
      Keys(kSearch, {}, 0, "Search").named("grep.search"),
      Keys(kExit, {}, 0, "Exit").named("grep.exit"),
      Keys(kStop, {}, 0, "Stop").named("grep.stop"),
  };
  return table;
}

// thread_ is a child of this window, and its destructor stops and joins a running search.
GrepWindow::GrepWindow(Desktop& desktop, LaunchWindows& windows, std::string directory)
    : CommandWindow(desktop, commandTable()),
      windows_(windows),
      directory_(std::move(directory)),
      filesModel_(new GrepListModel(true, this)),
      linesModel_(new GrepListModel(false, this)),
      thread_(new GrepThread([this](GrepProgress& progress) { showProgress(progress); },
                             [this](bool stopped) { searchEnded(stopped); }, this)) {
  setWindowTitle(QStringLiteral("QX:  Grep"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/qx.png")));
  buildControls();
  // Only focusable controls of this window are recorded; focus_ is a QPointer, so a control that
  // is gone reads as null.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this && now->focusPolicy() != Qt::NoFocus) focus_ = now;
  });
  // Leaves Stop disabled until a search starts.
  setRunning(false);
  focus_ = file_;
  file_->setFocus();
  resize(720, 560);
}

// The controls go after the members: focus changes meanwhile must not reach them.
GrepWindow::~GrepWindow() { disconnect(focusWatch_); }

void GrepWindow::buildControls() {
  auto* client = new QWidget(this);
  file_ = new QLineEdit(client);
  file_->setMaxLength(kMaxGrepMasks);
  search_ = new QLineEdit(client);
  search_->setMaxLength(kMaxGrepPattern);
  status_ = new QLabel(client);
  status_->setTextFormat(Qt::PlainText);
  // Lets the layout shrink the status label below its text's width, so a long path does not widen
  // the window.
  status_->setMinimumWidth(1);
  absolute_ = new QCheckBox(QStringLiteral("Absolute search"), client);
  absolute_->setChecked(true);  // a plain word is found as it is; wildcards when unticked
  case_ = new QCheckBox(QStringLiteral("Case Sensitive"), client);
  subdirectories_ = new QCheckBox(QStringLiteral("Search Subdirectories"), client);
  searchButton_ = new QPushButton(QStringLiteral("Search"), client);
  helpButton_ = new QPushButton(QStringLiteral("Help"), client);
  clearButton_ = new QPushButton(QStringLiteral("Clear"), client);
  exitButton_ = new QPushButton(QStringLiteral("Exit"), client);
  stopButton_ = new QPushButton(QStringLiteral("Stop"), client);
  filesValue_ = ValueField(client);
  foundValue_ = ValueField(client);
  files_ = ListOf(filesModel_, client);
  lines_ = ListOf(linesModel_, client);
  // A fixed-width font keeps the numbers and texts of matching lines in columns.
  lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("File:"), client), 0, 0);
  fields->addWidget(file_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Search:"), client), 1, 0);
  fields->addWidget(search_, 1, 1);

  auto* options = new QHBoxLayout;
  for (QWidget* box : {absolute_, case_, subdirectories_}) options->addWidget(box);
  options->addStretch();
  options->addWidget(new QLabel(QStringLiteral("Files:"), client));
  options->addWidget(filesValue_);
  options->addWidget(new QLabel(QStringLiteral("Found:"), client));
  options->addWidget(foundValue_);

  auto* buttons = new QHBoxLayout;
  const std::pair<QPushButton*, int> commands[] = {{searchButton_, kSearch}, {helpButton_, kHelp},
                                                   {clearButton_, kClear},   {exitButton_, kExit},
                                                   {stopButton_, kStop}};
  for (const auto& [button, command] : commands) {
    buttons->addWidget(button);
    button->setAutoDefault(false);
    // The copy `command = command` is needed because a C++17 lambda cannot capture a structured
    // binding.
    connect(button, &QPushButton::clicked, this, [this, command = command] { runCommand(command); });
  }
  buttons->addStretch();

  auto* lists = new QSplitter(Qt::Vertical, client);
  lists->addWidget(files_);
  lists->addWidget(lines_);
  // Only the lines list has a stretch factor, so it takes the room the splitter gains.
  lists->setStretchFactor(1, 3);

  auto* column = new QVBoxLayout(client);
  column->addLayout(fields);
  column->addWidget(status_);
  column->addLayout(options);
  column->addLayout(buttons);
  column->addWidget(lists, 1);
  setCentralWidget(client);

  QWidget* order[] = {file_, search_, absolute_, case_, subdirectories_, searchButton_,
                      helpButton_, clearButton_, exitButton_, stopButton_, files_, lines_};
  // Chains each control to the next, in the order the array lists them.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(files_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // An invalid index, as after the lists are cleared, empties selected_, and
            // openSelected then refuses.
            selected_ = current.isValid() ? filesModel_->text(current.row()) : std::string();
          });
  connect(files_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double click opens the clicked file even if the current row has not changed.
    selected_ = filesModel_->text(index.row());
    openSelected();
  });
}

// Null for kEnter and kEscape, which have no button.
QPushButton* GrepWindow::button(int command) const {
  switch (command) {
    case kSearch: return searchButton_;
    case kHelp: return helpButton_;
    case kClear: return clearButton_;
    case kExit: return exitButton_;
    case kStop: return stopButton_;
    default: return nullptr;
  }
}

// After most commands the focus goes back to the last focused control, or to the File field when
// that control is gone or disabled.
void GrepWindow::runCommand(int command) {
  switch (command) {
    case kSearch:
      search();
      break;
    case kHelp:
      desktop_.showHelp(kHelpPanelGrep);
      break;
    case kClear:
      if (!refuseWhileRunning()) clearLists();
      break;
    case kExit:
      if (!refuseWhileRunning()) close();
      // Returns without touching the focus, since the window may be closing.
      return;
    case kStop:
      if (searching_) thread_->stop();
      break;
    case kEnter:
      // Enter opens the selected file only from the files list; from anywhere else, the lines list
      // included, it starts a search.
      if (focusWidget() == files_)
        openSelected();
      else
        search();
      break;
    case kEscape:
      runCommand(searching_ ? kStop : kExit);
      // The inner call has already set the focus.
      return;
  }
  if (focus_ && focus_->isEnabled())
    focus_->setFocus();
  else
    file_->setFocus();
}

// Sounds the busy tone while a search runs and tells the caller to give up.
bool GrepWindow::refuseWhileRunning() {
  if (searching_) Sound(desktop_, Tone::Busy);
  return searching_;
}

void GrepWindow::clearLists() {
  filesModel_->clear();
  linesModel_->clear();
  selected_.clear();
}

void GrepWindow::search() {
  if (refuseWhileRunning()) return;
  // The lists are emptied before the fields are checked, so an empty field still clears the old
  // results.
  clearLists();
  GrepRequest request;
  std::string masks = file_->text().toStdString();
  TrimLeft(kBlanks, TrimRight(kBlanks, masks));
  if (masks.empty()) return Sound(desktop_, Tone::Empty);
  // The completed masks are shown back in the field; the length limit is raised first because
  // setText would cut them to maxLength, so 1500 completed characters raise the limit to 1500.
  masks = CompleteMasks(masks, directory_);
  const QString shown = QString::fromStdString(masks);
  file_->setMaxLength(std::max<int>(kMaxGrepMasks, shown.size()));
  file_->setText(shown);
  request.masks = std::move(masks);
  request.pattern = search_->text().toStdString();
  // The pattern is not trimmed: blanks around it are searched for.
  if (request.pattern.empty()) return Sound(desktop_, Tone::Empty);
  request.subdirectories = subdirectories_->isChecked();
  request.caseSensitive = case_->isChecked();
  request.absolute = absolute_->isChecked();
  request.directory = directory_;
  // If the thread cannot start, searching_ stays false and the status and counters keep their old
  // values.
  if (!thread_->start(std::move(request))) return Sound(desktop_, Tone::Busy);
  status_->clear();
  filesValue_->clear();
  foundValue_->clear();
  setRunning(true);
}

void GrepWindow::openSelected() {
  // Nothing selected, or selection cleared: refused with a sound.
  if (selected_.empty()) return Sound(desktop_, Tone::Refused);
  EditFile(desktop_, windows_, TheFrame().settings, QtDesktop::idOf(this), selected_);
}

void GrepWindow::showProgress(GrepProgress& progress) {
  // A batch leaves a field alone when it carries nothing for it: zero files, an empty name, or no
  // line.
  if (progress.filesSearched) filesValue_->setNum(static_cast<int>(progress.filesSearched));
  if (!progress.file.empty()) status_->setText(DisplayText(progress.file));
  // While searching, "Found:" shows the line reached in the current file; searchEnded replaces it
  // with the match count.
  if (progress.line) foundValue_->setNum(static_cast<int>(*progress.line));
  filesModel_->add(std::move(progress.files));
  linesModel_->add(std::move(progress.lines));
  // One busy sound per batch, however many files could not be opened in it.
  if (progress.unopened) Sound(desktop_, Tone::Busy);
}

void GrepWindow::searchEnded(bool stopped) {
  // A minimized or maximized window is set back to normal size when the search ends.
  if (isMinimized() || isMaximized()) showNormal();
  if (!stopped) Sound(desktop_, Tone::Finished);
  status_->setText(stopped ? QStringLiteral("Search stopped.") : QStringLiteral("Search complete."));
  const int files = filesModel_->rowCount();
  filesValue_->setText(QString::number(files));
  // Each file with matches adds one header row to the lines list, so the rest are matching lines:
  // 3 files and 13 rows give 10.
  foundValue_->setText(QString::number(linesModel_->rowCount() - files));
  setRunning(false);
}

void GrepWindow::setRunning(bool running) {
  searching_ = running;
  stopButton_->setEnabled(running);
  // A disabled Stop cannot keep the focus, so it passes to the File field both now and for the
  // next focus restore.
  if (!running && focus_ == stopButton_) focus_ = file_;
  if (!running && focusWidget() == stopButton_) file_->setFocus();
}

void GrepWindow::closeEvent(QCloseEvent* event) {
  // Closing is refused while a search runs, the same as Exit.
  if (refuseWhileRunning())
    event->ignore();
  else
    event->accept();
}

}  // namespace qx
