/*
 * Builds the master window: a list of opened paths in the centre, a menu bar made from a static
 * table, and shortcuts for help and for ending. Every item from the table only reports that its
 * command is not available yet. End, F3 and closing the window all quit the application, and F1
 * and Ctrl+K open help panels. The constructor opens the first argument when it is non-empty and
 * ignores the others.
 */
#include "frame/master_frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QShortcut>

#include "frame/messages.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

// Panel numbers handed to Desktop::showHelp: the master window's own panel, and the keys panel
// that Ctrl+K opens.
constexpr int kHelpPanelMaster = 40;
constexpr int kHelpPanelKeys = 9;

struct MenuTable {
  const char* title;
  std::vector<const char*> items;  // nullptr is a separator
};

// The menu bar in its order; "~" marks the mnemonic, "\t" starts the key text.
const std::vector<MenuTable>& MenuBar() {
  // Built on the first call and kept for the life of the process. The menus and items appear in
  // the table's order, and a null item becomes a separator.
  static const std::vector<MenuTable> menus = {
      {"~Files",
       {"~View*\tF4", "~ArcView\tF6", "~Delete*\t^d", "~Copy*\t^c", "~Move*\t^m",
        "~Rename\t^R", "~Print*", "A~ttribs", "Des~ktop", "~Edit*\taF5", "Comma~nd\t^C",
        nullptr, "~Unmark all files\t^Home", "Mar~k all files\t^End", nullptr,
        "E~xec Now\taF2", "Exec w/ ~Args\t^aF2", "Exec w/ ~Options\tsaF2", nullptr,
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
       {"~Build Archive\tF7", "~Group Manager\tF8", "Ma~ss File Mgmt\tF5",
        "~Command prompt\tF9", "Cl~one", "Gre~p\t^G", nullptr, "~System Commands", nullptr,
        "~About"}},
  };
  return menus;
}

// Turns the table's "~" into Qt's "&" mnemonic. A literal "&" is doubled first, so that it still
// shows and the "&" made from "~" is not doubled. "~Save Position" becomes "&Save Position".
QString MenuText(const char* text) {
  QString t = QString::fromUtf8(text);
  t.replace('&', "&&").replace('~', '&');
  return t;
}

// Gives the command name used in messages: the text before the tab, with "~" removed. "Des~ktop"
// gives "Desktop", and "~View*\tF4" gives "View*".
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
  // An empty first argument opens nothing. Only the first argument is looked at.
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
      // name is captured by value, so each action reports its own command after the loop variable
      // has moved on.
      connect(menu->addAction(MenuText(item)), &QAction::triggered, this,
              [this, name] { notAvailableYet(name); });
    }
  }
  QMenu* end = menuBar()->addMenu(QStringLiteral("&End"));
  // close() leads to closeEvent, which quits the application rather than only hiding this window.
  connect(end->addAction(QStringLiteral("&End\tF3")), &QAction::triggered, this,
          &QWidget::close);
  // Resume has no handler connected, so choosing it only dismisses the menu.
  end->addAction(QStringLiteral("&Resume"));
  // An action added directly to the menu bar is a clickable entry with no menu under it.
  connect(menuBar()->addAction(QStringLiteral("F1=Help")), &QAction::triggered, this,
          [this] { desktop_.showHelp(kHelpPanelMaster); });
}

void MasterFrameWindow::buildKeys() {
  // The handler parameter is generic, so each lambda keeps its own type for connect. Each
  // QShortcut has the window as its parent and lives as long as the window does.
  auto bind = [this](QKeySequence key, auto handler) {
    connect(new QShortcut(key, this), &QShortcut::activated, this, handler);
  };
  bind(QKeySequence(Qt::Key_F1), [this] { desktop_.showHelp(kHelpPanelMaster); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_K), [this] { desktop_.showHelp(kHelpPanelKeys); });
  // F3 ends QX the same way as the End menu entry, through closeEvent.
  bind(QKeySequence(Qt::Key_F3), [this] { close(); });
}

void MasterFrameWindow::notAvailableYet(const QString& command) {
  // The command fills the "%s" of ShowMessage's printf-style text. The c_str pointer stays valid
  // because its temporary string lasts until the end of the full expression.
  ShowMessage(desktop_, {Buttons::Enter, Icon::Information}, QtDesktop::idOf(this),
              "\"%s\" is not available in this version of QX yet.",
              command.toStdString().c_str());
}

void MasterFrameWindow::openPath(const QString& path, const QString& baseDirectory) {
  // openedPaths_ keeps the bare path. The list shows it with its base directory, for example
  // "a.zip   (from /home)".
  openedPaths_.append(path);
  opened_->addItem(baseDirectory.isEmpty() ? path : path + QStringLiteral("   (from ") +
                                                        baseDirectory + QStringLiteral(")"));
}

void MasterFrameWindow::closeEvent(QCloseEvent* event) {
  // Quitting here is what ends QX, because main turns off quitting when the last window closes.
  event->accept();
  QApplication::quit();
}

}  // namespace qx
