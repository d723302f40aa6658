#include "filemgr/tree_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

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
      quit_(new QPushButton(QStringLiteral("Quit"), this)) {
  setWindowTitle(QStringLiteral("Directory Tree"));
  for (const std::string& drive : driveList_) drives_->addItem(Text(drive));
  tree_->setModel(model_);
  tree_->setUniformItemSizes(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  search_->setMaxLength(kMaxSearch);
  if (settings_.smallFont) search_->setFont(SmallBoldFont());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(drives_);
  layout->addWidget(tree_);
  layout->addWidget(search_);
  layout->addLayout(ButtonRow({okay_, help_, rebuild_, quit_}));
  resize(520, 420);

  connect(drives_, &QComboBox::activated, this,
          [this](int index) { showTreeOf(driveList_[static_cast<std::size_t>(index)]); });
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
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
  WireHelp(*this, help_, desktop_, kHelpPanel);
}

void TreeDialog::showTreeOf(const std::string& drive) {
  search_->setFocus();
  drive_ = drive;
  auto known = std::find(driveList_.begin(), driveList_.end(), drive);
  if (known == driveList_.end()) {
    driveList_.push_back(drive);
    drives_->addItem(Text(drive));
    known = driveList_.end() - 1;
  }
  drives_->setCurrentIndex(static_cast<int>(known - driveList_.begin()));
  appear();
  try {
    const PointerGuard busy(desktop_, Pointer::Wait);
    lines_ = BuildTree(drive, settings_.saveTrees != 0);
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines_.size()));
    for (const std::string& line : lines_) shown.push_back(Text(line));
    model_->setStringList(shown);
  } catch (const std::bad_alloc&) {
    // Said, and the tree left empty: ending the process would take the
    // unsaved work of other windows with it.
    lines_.clear();
    model_->setStringList({});
    Tell(desktop_, QtDesktop::idOf(this), msg::kOutOfMemory);
  }
  selection_.clear();
  tree_->setFocus();
}

// Reading a large file system takes a while: the dialog is put on the
// screen first. The window system's events are handled until it is, the
// user's input waits.
void TreeDialog::appear() {
  QElapsedTimer waited;
  waited.start();
  do QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 500);
  repaint();
}

void TreeDialog::take(int row) {
  selection_ = row >= 0 && row < static_cast<int>(lines_.size())
                   ? TreeLineDirectory(lines_[static_cast<std::size_t>(row)])
                   : std::string();
}

void TreeDialog::search(const QString& text) {
  const int row = FindTreeLine(lines_, text.toStdString());
  if (row < 0) return;
  const QModelIndex index = model_->index(row);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

// The text in the search field looks again through the fresh tree.
void TreeDialog::rebuild() {
  DeleteTreeCacheOf(drive_);
  showTreeOf(drive_);
  search(search_->text());
}

std::string ChooseFromTree(Desktop& desktop, QWidget* owner, const Settings& settings,
                           const std::string& directory) {
  TreeDialog dialog(desktop, owner, settings, TreeDrives(ExpandHome("~")));
  const std::string drive = MountPointOf(directory);
  const int result = RunDialog(dialog, [&] { dialog.showTreeOf(drive); });
  return result == QDialog::Accepted ? dialog.selection() : std::string();
}

}  // namespace qx
