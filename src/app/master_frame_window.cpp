#include "app/master_frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QShortcut>

#include <filesystem>

#include "archiver/archiver_dialogs.h"
#include "contents/contents_window.h"
#include "frame/file_search.h"
#include "frame/later_features.h"
#include "frame/qt_menu_table.h"
#include "launch/associate_dialog.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

constexpr int kHelpPanelMaster = 40;
constexpr int kHelpPanelKeys = 9;

struct MenuTable {
  const char* title;
  std::vector<const char*> items;  // nullptr is a separator
};

// The menu bar in its order; "~" marks the mnemonic, "\t" starts the key text.
const std::vector<MenuTable>& MenuBar() {
  static const std::vector<MenuTable> menus = {
      {"~Files",
       {"~View*\tF4",
        "~ArcView\tF6",
        "~Delete*\t^d",
        "~Copy*\t^c",
        "~Move*\t^m",
        "~Rename\t^R",
        "~Print*",
        "A~ttribs",
        "Des~ktop",
        "~Edit*\taF5",
        "Comma~nd\t^C",
        nullptr,
        "~Unmark all files\t^Home",
        "Mar~k all files\t^End",
        nullptr,
        "E~xec Now\taF2",
        "Exec w/ ~Args\t^aF2",
        "Exec w/ ~Options\tsaF2",
        nullptr,
        "Create ~Objects*"}},
      {"~Dirs",
       {"~Delete", "~Move/Rename", "M~ake", "~Tree\t^t", nullptr, "D~isk Info", nullptr,
        "Set Tar~get Path\t^T", "~Swap Target/Current Dirs", "~Current Dir->Target",
        "Ta~rget Dir->Current", nullptr, "~Rescan\tF2"}},
      {"M~asks", {"~Add Mask", "~Delete Mask", "~Save Masks"}},
      {"~Config",
       {"~Associations\taF8", "~Prog Setup\tF10", "~Restore defaults", "~Edit Archiver",
        "Edit ~Macros", "Add Arch~iver", "~Toggles", "~Save Position", nullptr,
        "Save ~Everything"}},
      {"~Misc",
       {"~Build Archive\tF7", "~Group Manager\tF8", "Ma~ss File Mgmt\tF5", "~Command prompt\tF9",
        "Cl~one", "Gre~p\t^G", nullptr, "~System Commands", nullptr, "~About"}},
  };
  return menus;
}

struct KeyBinding {
  QKeySequence key;
  const char* item;  // the menu item the key runs, as its plain text
};

// The key table: each key runs its menu item. Letters are case-sensitive, so
// Ctrl+t and Ctrl+Shift+T are different keys.
const std::vector<KeyBinding>& KeyTable() {
  static const std::vector<KeyBinding> keys = {
      {Qt::Key_F2, "Rescan"},
      {Qt::CTRL | Qt::Key_R, "Rescan"},
      {Qt::Key_F4, "View*"},
      {Qt::CTRL | Qt::Key_V, "View*"},
      {Qt::Key_F5, "Mass File Mgmt"},
      {Qt::CTRL | Qt::Key_F, "Mass File Mgmt"},
      {Qt::ALT | Qt::Key_F5, "Edit*"},
      {Qt::CTRL | Qt::Key_E, "Edit*"},
      {Qt::Key_F6, "ArcView"},
      {Qt::Key_F7, "Build Archive"},
      {Qt::CTRL | Qt::Key_B, "Build Archive"},
      {Qt::Key_F8, "Group Manager"},
      {Qt::CTRL | Qt::Key_G, "Group Manager"},
      {Qt::ALT | Qt::Key_F8, "Associations"},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_A, "Associations"},
      {Qt::Key_F9, "Command prompt"},
      {Qt::CTRL | Qt::Key_Z, "Command prompt"},
      {Qt::Key_F10, "Prog Setup"},
      {Qt::CTRL | Qt::Key_P, "Prog Setup"},
      {Qt::ALT | Qt::Key_F2, "Exec Now"},
      {Qt::CTRL | Qt::ALT | Qt::Key_F2, "Exec w/ Args"},
      {Qt::ALT | Qt::SHIFT | Qt::Key_F2, "Exec w/ Options"},
      {Qt::CTRL | Qt::Key_C, "Copy*"},
      {Qt::CTRL | Qt::Key_D, "Delete*"},
      {Qt::CTRL | Qt::Key_M, "Move*"},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_R, "Rename"},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_C, "Command"},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_G, "Grep"},
      {Qt::CTRL | Qt::Key_T, "Tree"},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_T, "Set Target Path"},
      {Qt::CTRL | Qt::Key_Home, "Unmark all files"},
      {Qt::CTRL | Qt::Key_End, "Mark all files"},
  };
  return keys;
}

QString PlainText(const char* text) {
  return QString::fromUtf8(text).section('\t', 0, 0).remove('~');
}

}  // namespace

MasterFrameWindow::MasterFrameWindow(Desktop& desktop, const std::vector<std::string>& arguments)
    : desktop_(desktop), opened_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("QX:  Select (Master)"));
  setCentralWidget(opened_);
  resize(720, 480);
  buildMenuBar();
  buildKeys();
  if (!arguments.empty() && !arguments[0].empty())
    openPath(QString::fromStdString(arguments[0]), QString());
}

void MasterFrameWindow::buildMenuBar() {
  for (const MenuTable& table : MenuBar()) {
    QMenu* menu = menuBar()->addMenu(MenuText(table.title));
    for (const char* item : table.items) {
      if (!item) {
        menu->addSeparator();
        continue;
      }
      QString name = PlainText(item);
      QAction* action = menu->addAction(MenuText(item));
      actions_.insert(name, action);
      connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
    }
  }
  QMenu* end = menuBar()->addMenu(QStringLiteral("&End"));
  connect(end->addAction(QStringLiteral("&End\tF3")), &QAction::triggered, this, &QWidget::close);
  end->addAction(QStringLiteral("&Resume"));
  connect(menuBar()->addAction(QStringLiteral("F1=Help")), &QAction::triggered, this,
          [this] { desktop_.showHelp(kHelpPanelMaster); });
}

void MasterFrameWindow::buildKeys() {
  auto bind = [this](QKeySequence key, auto handler) {
    connect(new QShortcut(key, this), &QShortcut::activated, this, handler);
  };
  bind(QKeySequence(Qt::Key_F1), [this] { desktop_.showHelp(kHelpPanelMaster); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_K), [this] { desktop_.showHelp(kHelpPanelKeys); });
  bind(QKeySequence(Qt::Key_F3), [this] { close(); });
  for (const KeyBinding& k : KeyTable()) {
    QAction* action = actions_.value(QString::fromUtf8(k.item));
    bind(k.key, [action] { action->trigger(); });
  }
  // Commands of the Toggles submenu and the file pop-up menu.
  bind(QKeySequence(Qt::CTRL | Qt::Key_A), [this] { notAvailableYet(tr("Archives Only")); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_X), [this] { notAvailableYet(tr("Exec")); });
  // Shift+F1..F12 run the even macros, Ctrl+F1..F12 the odd ones.
  for (int n = 0; n < 12; ++n) {
    const auto fn = static_cast<Qt::Key>(Qt::Key_F1 + n);
    bind(QKeySequence(Qt::SHIFT | fn), [this, n] { runMacro(2 * n); });
    bind(QKeySequence(Qt::CTRL | fn), [this, n] { runMacro(2 * n + 1); });
  }
}

void MasterFrameWindow::runCommand(const QString& command) {
  if (command == QStringLiteral("Associations"))
    OpenAssociateDialog(desktop_, QtDesktop::idOf(this));
  else if (command == QStringLiteral("Edit Archiver"))
    EditChosenArchiver(desktop_, QtDesktop::idOf(this));
  else if (command == QStringLiteral("Add Archiver"))
    AddArchiver(desktop_, QtDesktop::idOf(this));
  else
    notAvailableYet(command);
}

void MasterFrameWindow::notAvailableYet(const QString& command) {
  ShowNotAvailable(desktop_, QtDesktop::idOf(this), command.toStdString());
}

// The Filename field's text comes first once the window has one; until then
// every argument is empty.
void MasterFrameWindow::runMacro(int slot) {
  RunMacro(desktop_, QtDesktop::idOf(this), slot, MacroArguments{});
}

void MasterFrameWindow::openPath(const QString& path, const QString& baseDirectory) {
  openedPaths_.append(path);
  opened_->addItem(baseDirectory.isEmpty()
                       ? path
                       : path + QStringLiteral("   (from ") + baseDirectory + QStringLiteral(")"));
  const std::string full =
      (std::filesystem::path(baseDirectory.toStdString()) / path.toStdString()).string();
  if (!IsRegularFile(full)) return;
  OpenRequest request;
  request.path = full;
  request.owner = QtDesktop::idOf(this);
  OpenArchive(desktop_, request, true);
}

void MasterFrameWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QApplication::quit();
}

}  // namespace qx
