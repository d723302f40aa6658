#include "frame/qt_command_table.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qx {

namespace {

using Kind = CommandRow::Kind;

// The key as the table holds it: the keypad modifier does not count.
int KeyCode(QKeyCombination key) { return key.toCombined() & ~int(Qt::KeypadModifier); }

QString KeyName(int code) { return QKeySequence(code).toString(); }

// A control that types characters: it keeps the kTyped keys.
bool IsEntryField(const QObject* control) {
  if (const auto* box = qobject_cast<const QComboBox*>(control)) return box->isEditable();
  return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
         qobject_cast<const QPlainTextEdit*>(control) ||
         qobject_cast<const QAbstractSpinBox*>(control);
}

template <class Visit>
void ForEachKey(const CommandRow& row, Visit visit) {
  for (const std::optional<QKeyCombination>& key : {row.keys.first, row.keys.second})
    if (key) visit(KeyCode(*key));
}

}  // namespace

CommandRow Menu(const QString& title) { return {Kind::Menu, title, 0, {}, 0}; }
CommandRow Submenu(const QString& title) { return {Kind::Submenu, title, 0, {}, 0}; }
CommandRow EndSubmenu() { return {Kind::EndSubmenu, {}, 0, {}, 0}; }
CommandRow Separator() { return {Kind::Separator, {}, 0, {}, 0}; }

CommandRow Item(const QString& text, int command, KeyPair keys, unsigned flags) {
  return {Kind::Item, text, command, keys, flags};
}

CommandRow BarItem(const QString& text, int command, KeyPair keys) {
  return {Kind::BarItem, text, command, keys, 0};
}

CommandRow Popup(int number) { return {Kind::Popup, {}, number, {}, 0}; }

CommandRow Keys(int command, KeyPair keys, unsigned flags, const QString& name) {
  return {Kind::Keys, name, command, keys, flags};
}

void AddMacroKeys(CommandTable& table, int first) {
  for (int n = 0; n < 12; ++n) {
    const auto fn = Qt::Key(Qt::Key_F1 + n);
    table.push_back(Keys(first + 2 * n, Qt::SHIFT | fn));
    table.push_back(Keys(first + 2 * n + 1, Qt::CTRL | fn));
  }
}

QString MenuText(const QString& text) {
  return QString(text).replace('&', QStringLiteral("&&")).replace('~', '&');
}

QString PlainText(const QString& text) { return text.section('\t', 0, 0).remove('~'); }

QString CommandName(const CommandTable& table, int command) {
  for (const CommandRow& row : table)
    if (row.command == command && !row.text.isEmpty() && row.kind != Kind::Popup)
      return PlainText(row.text);
  return {};
}

QStringList CommandTableFaults(const CommandTable& table) {
  QStringList faults;
  QHash<int, int> bound;  // key -> command
  bool inMenu = false;    // items may follow
  int depth = 0;          // open submenus
  auto closeMenu = [&](const QString& at) {
    if (depth > 0) faults << QStringLiteral("a submenu is left open before %1").arg(at);
    depth = 0;
  };
  for (const CommandRow& row : table) {
    switch (row.kind) {
      case Kind::Menu:
      case Kind::Popup:
        closeMenu(row.kind == Kind::Menu ? row.text : QStringLiteral("pop-up %1").arg(row.command));
        inMenu = true;
        break;
      case Kind::BarItem:
        closeMenu(row.text);
        inMenu = false;
        break;
      case Kind::Submenu:
      case Kind::Separator:
      case Kind::Item:
        if (!inMenu)
          faults << (row.kind == Kind::Separator ? QStringLiteral("a separator")
                                                 : QStringLiteral("\"%1\"").arg(row.text)) +
                        QStringLiteral(" stands outside any menu");
        if (row.kind == Kind::Submenu) ++depth;
        break;
      case Kind::EndSubmenu:
        if (depth == 0) faults << QStringLiteral("a submenu is closed that is not open");
        else --depth;
        break;
      case Kind::Keys: break;
    }
    ForEachKey(row, [&](int key) {
      const auto other = bound.constFind(key);
      if (other != bound.constEnd())
        faults << QStringLiteral("%1 is bound to %2 and to %3")
                      .arg(KeyName(key)).arg(*other).arg(row.command);
      else
        bound.insert(key, row.command);
    });
  }
  closeMenu(QStringLiteral("the end"));
  return faults;
}

// ---- Menus.

CommandMenus::CommandMenus(const CommandTable& table, QMenuBar* bar, QWidget* owner,
                           const std::function<void(int)>& run) {
  QMenu* menu = nullptr;
  std::vector<QMenu*> outer;  // the menus around the open submenus
  auto add = [&](QWidget* where, const CommandRow& row) {
    QAction* action = new QAction(MenuText(row.text), where);
    where->addAction(action);
    action->setCheckable(row.flags & kCheckable);
    QObject::connect(action, &QAction::triggered, owner, [run, c = row.command] { run(c); });
    items_[row.command].append(action);
  };
  for (const CommandRow& row : table) {
    switch (row.kind) {
      case Kind::Menu:
        menu = bar ? bar->addMenu(MenuText(row.text)) : nullptr;
        outer.clear();
        break;
      case Kind::Popup:
        menu = new QMenu(owner);
        popups_.insert(row.command, menu);
        outer.clear();
        break;
      case Kind::Submenu:
        if (!menu) break;
        outer.push_back(menu);
        menu = menu->addMenu(MenuText(row.text));
        break;
      case Kind::EndSubmenu:
        if (outer.empty()) break;
        menu = outer.back();
        outer.pop_back();
        break;
      case Kind::Separator:
        if (menu) menu->addSeparator();
        break;
      case Kind::Item:
        if (menu) add(menu, row);
        break;
      case Kind::BarItem:
        if (bar) add(bar, row);
        menu = nullptr;
        break;
      case Kind::Keys: break;
    }
  }
}

QAction* CommandMenus::item(int command) const {
  const QList<QAction*> all = items_.value(command);
  return all.isEmpty() ? nullptr : all.first();
}

QList<QAction*> CommandMenus::items(int command) const { return items_.value(command); }

QMenu* CommandMenus::menuHolding(int command) const {
  QAction* action = item(command);
  return action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
}

// ---- Keys.

KeyDispatcher::KeyDispatcher(const CommandTable& table, QWidget* window,
                             std::function<void(int)> run)
    : QObject(window), window_(window), run_(std::move(run)) {
  for (const QString& fault : CommandTableFaults(table)) qWarning("Command table: %s", qPrintable(fault));
  for (const CommandRow& row : table)
    ForEachKey(row, [&](int key) {
      if (!keys_.contains(key)) keys_.insert(key, {row.command, row.flags});
    });
  // Every control of the window, also those made later, and the window itself.
  qApp->installEventFilter(this);
}

std::optional<int> KeyDispatcher::commandFor(const QKeyEvent& key, const QObject* control) const {
  const auto found = keys_.constFind(KeyCode(key.keyCombination()));
  if (found == keys_.constEnd()) return std::nullopt;
  if ((found->flags & kTyped) && IsEntryField(control)) return std::nullopt;
  if ((found->flags & kListOnly) && !qobject_cast<const QAbstractItemView*>(control))
    return std::nullopt;
  return found->command;
}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
    return false;
  // Dialogs and menus are windows of their own: their keys stay theirs.
  if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
    return false;
  const std::optional<int> command = commandFor(*static_cast<QKeyEvent*>(event), watched);
  if (!command) return false;
  // Accepting the override keeps the control from taking the key as its own.
  event->accept();
  if (event->type() == QEvent::KeyPress) run_(*command);
  return true;
}

void PostCommand(QObject* window, int command, const bool& running, std::vector<int>& waiting,
                 std::function<void(int)> run) {
  QMetaObject::invokeMethod(
      window,
      [command, &running, &waiting, run = std::move(run)] {
        if (running)
          waiting.push_back(command);
        else
          run(command);
      },
      Qt::QueuedConnection);
}

}  // namespace qx
