/*
 * Shows the tree lines of one mounted file system in a list and lets the user pick a directory
 * from them. showTreeOf ends any walk under way, clears the view and starts a thread that runs
 * BuildTree; the thread posts its lines back to the GUI thread through a queued call to walked.
 * Each walk gets a number, and endWalk raises walkNumber_, so walked drops the result of a walk
 * that was ended or replaced. While a walk runs, a timer refreshes the count of directories read.
 * selection_ follows the selected line and is what ChooseFromTree returns after Okay.
 */
#include "filemgr/tree_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "filemgr/dir_tree.h"
#include "filemgr/directory_op.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"
#include "frame/qt_dialog_help.h"
#include "frame/settings.h"
#include "launch/qt_small_font.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {
namespace {

constexpr int kHelpPanel = 59;
// The status line is refreshed ten times a second while a walk runs.
constexpr int kProgressEveryMs = 100;

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TreeDialog::TreeDialog(Desktop& desktop, QWidget* owner, const Settings& settings,
                       std::vector<std::string> drives)
    : QDialog(owner),
      desktop_(desktop),
      settings_(settings),
      driveList_(std::move(drives)),
      drives_(new QComboBox(this)),
      tree_(new QListView(this)),
      model_(new QStringListModel(this)),
      search_(new QLineEdit(this)),
      okay_(new QPushButton(QStringLiteral("Okay"), this)),
      help_(new QPushButton(QStringLiteral("Help"), this)),
      rebuild_(new QPushButton(QStringLiteral("Rebld"), this)),
      quit_(new QPushButton(QStringLiteral("Quit"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      status_(new QLabel(this)),
      progress_(new QTimer(this)) {
  setWindowTitle(QStringLiteral("Directory Tree"));
  // The combo's item indices must stay in step with driveList_, because the activated handler
  // below indexes driveList_ by the combo index.
  for (const std::string& drive : driveList_) drives_->addItem(Text(drive));
  tree_->setModel(model_);
  tree_->setUniformItemSizes(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  search_->setMaxLength(kMaxSearch);
  if (settings_.smallFont) search_->setFont(SmallBoldFont());
  // Cancel is enabled only while a walk runs; showTreeOf and endWalk switch it.
  cancel_->setEnabled(false);
  cancel_->setAutoDefault(false);
  progress_->setInterval(kProgressEveryMs);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(drives_);
  layout->addWidget(tree_);
  layout->addWidget(search_);
  auto* walkRow = new QHBoxLayout;
  walkRow->addWidget(status_, 1);
  walkRow->addWidget(cancel_);
  layout->addLayout(walkRow);
  layout->addLayout(ButtonRow({okay_, help_, rebuild_, quit_}));
  resize(520, 440);

  connect(drives_, &QComboBox::activated, this,
          [this](int index) { showTreeOf(driveList_[static_cast<std::size_t>(index)]); });
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
    // An empty selection gives take(-1), which clears selection_.
    take(selected.isEmpty() ? -1 : selected.first().row());
  });
  // Enter or a double click: that line, even when the focus merely rests on it.
  connect(tree_, &QListView::activated, this, [this](const QModelIndex& index) {
    take(index.row());
    accept();
  });
  connect(search_, &QLineEdit::textChanged, this, &TreeDialog::search);
  connect(okay_, &QPushButton::clicked, this, &QDialog::accept);
  connect(rebuild_, &QPushButton::clicked, this, &TreeDialog::rebuild);
  connect(quit_, &QPushButton::clicked, this, &QDialog::reject);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // This only raises the flag. The thread still finishes and posts what it read, which walked
    // then reports as incomplete.
    if (walk_) walk_->cancel = true;
  });
  connect(progress_, &QTimer::timeout, this, &TreeDialog::showProgress);
  WireHelp(*this, help_, desktop_, kHelpPanel);
}

// The thread captures this and the raw TreeWalk. Joining here keeps it from outliving them, and a
// joinable std::thread that is destroyed would end the program.
TreeDialog::~TreeDialog() { endWalk(); }

void TreeDialog::showTreeOf(const std::string& drive, const std::string& startAt) {
  // This joins the previous thread before walker_ is assigned again, since assigning to a joinable
  // std::thread ends the program.
  endWalk();
  // An empty startAt keeps the previous one, so a drive change or a rebuild still aims at the last
  // directory.
  if (!startAt.empty()) startAt_ = startAt;
  search_->setFocus();
  drive_ = drive;
  auto known = std::find(driveList_.begin(), driveList_.end(), drive);
  if (known == driveList_.end()) {
    // New drives are added to both the list and the combo, keeping their indices equal.
    driveList_.push_back(drive);
    drives_->addItem(Text(drive));
    known = driveList_.end() - 1;
  }
  drives_->setCurrentIndex(static_cast<int>(known - driveList_.begin()));
  lines_.clear();
  model_->setStringList({});
  selection_.clear();

  walk_ = std::make_unique<TreeWalk>();
  const unsigned number = ++walkNumber_;
  const bool save = settings_.saveTrees != 0;
  // The drive is captured by value because the reference argument may not outlive the call. The
  // raw walk pointer stays valid because walk_ is reset only after endWalk joins this thread.
  walker_ = std::thread([this, walk = walk_.get(), number, drive, save] {
    std::vector<std::string> lines;
    bool memory = true;
    try {
      lines = BuildTree(drive, save, walk);
    } catch (const std::bad_alloc&) {
      lines.clear();
      memory = false;
    }
    // The result counts as complete only when memory held out and the walk was not stopped.
    const bool complete = memory && !walk->stopped;
    // The lambda is queued on this object's thread, so walked and the widgets are touched only
    // from the GUI thread.
    QMetaObject::invokeMethod(
        this,
        [this, number, lines = std::move(lines), complete, memory]() mutable {
          // Said, and the tree left empty: ending the process would take the
          // unsaved work of other windows with it.
          if (!memory && number == walkNumber_)
            Tell(desktop_, QtDesktop::idOf(this), msg::kOutOfMemory);
          walked(number, std::move(lines), complete);
        },
        Qt::QueuedConnection);
  });
  cancel_->setEnabled(true);
  // The status is shown at once, not only after the first tick.
  showProgress();
  progress_->start();
}

void TreeDialog::endWalk() {
  if (!walk_) return;
  walk_->cancel = true;
  walker_.join();
  walk_.reset();
  // Raising the number makes walked drop any result this walk has already queued.
  ++walkNumber_;
  progress_->stop();
  cancel_->setEnabled(false);
}

void TreeDialog::showProgress() {
  if (!walk_) return;
  status_->setText(QStringLiteral("Reading %1: %2 directories")
                       .arg(Text(drive_), QLocale().toString(qulonglong(walk_->directories))));
}

void TreeDialog::walked(unsigned number, std::vector<std::string> lines, bool complete) {
  // This is the result of an ended or replaced walk.
  if (number != walkNumber_) return;
  // The posting thread has finished its work, so the join returns quickly, and walk_ is freed so
  // that walking() turns false.
  endWalk();
  status_->setText(complete ? QString()
                            : QStringLiteral("Stopped after %1 directories: the tree is "
                                             "incomplete, Rebld reads it again.")
                                  .arg(QLocale().toString(qulonglong(lines.empty() ? 0 : lines.size() - 1))));
  showLines(std::move(lines));
}

void TreeDialog::showLines(std::vector<std::string> lines) {
  // lines_ and the model hold the same rows in the same order, so a model row indexes lines_
  // directly.
  lines_ = std::move(lines);
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(lines_.size()));
  for (const std::string& line : lines_) shown.push_back(Text(line));
  model_->setStringList(shown);
  tree_->setFocus();
  // Search text that is already typed takes precedence over startAt_.
  if (!search_->text().isEmpty()) return search(search_->text());
  // The directory the tree was opened at, or the nearest one above it shown.
  for (std::string at = startAt_; at.starts_with('/'); at = ParentDirectory(at)) {
    const auto line = std::find_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
      return TreeLineDirectory(l) == at;
    });
    if (line != lines_.end()) {
      const QModelIndex index = model_->index(static_cast<int>(line - lines_.begin()));
      tree_->setCurrentIndex(index);
      tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
      return;
    }
    // The root was tried and is not shown either, so nothing is selected.
    if (at == "/") return;
  }
}

void TreeDialog::take(int row) {
  // Rows outside lines_, -1 among them, clear the selection.
  selection_ = row >= 0 && row < static_cast<int>(lines_.size())
                   ? TreeLineDirectory(lines_[static_cast<std::size_t>(row)])
                   : std::string();
}

void TreeDialog::search(const QString& text) {
  const int row = FindTreeLine(lines_, text.toStdString());
  // With no match, the current line stays where it is.
  if (row < 0) return;
  const QModelIndex index = model_->index(row);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

// The fresh tree opens where the selection was; the text in the search
// field looks again through it.
void TreeDialog::rebuild() {
  // startAt_ must be set before showTreeOf clears selection_.
  if (!selection_.empty()) startAt_ = selection_;
  // The cache is deleted first, so the tree is read again from the file system.
  DeleteTreeCacheOf(drive_);
  showTreeOf(drive_);
}

std::string ChooseFromTree(Desktop& desktop, QWidget* owner, const Settings& settings,
                           const std::string& directory) {
  TreeDialog dialog(desktop, owner, settings, TreeDrives(ExpandHome("~")));
  // The tree names directories by their real paths.
  std::error_code failed;
  // If canonical fails, it yields an empty path, and showTreeOf then ignores it, so no line is
  // preselected.
  const std::string real = std::filesystem::canonical(directory, failed).string();
  const std::string drive = MountPointOf(directory);
  const int result = RunDialog(dialog, [&] { dialog.showTreeOf(drive, real); });
  // After Quit or a close, the result is empty even if a line was selected.
  return result == QDialog::Accepted ? dialog.selection() : std::string();
}

}  // namespace qx
