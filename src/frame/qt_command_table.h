#pragma once
// A window's commands as one table: its menu bar, its pop-up menus and its key
// table are made from the same rows, and every item and key reaches the window
// as the row's command number.
//
//   const CommandTable table = {
//       Menu("~Files"),
//         Item("~View+", kViewPlus, Qt::CTRL | Qt::Key_V).named("contents.viewPlus"),
//         Item("V~iew", kView, {Qt::Key_F4, Qt::CTRL | Qt::SHIFT | Qt::Key_V})
//             .named("contents.view"),
//         Separator(),
//         Submenu("~Toggles"), Item(...), EndSubmenu(),
//       BarItem("F1=Help", kHelp, Qt::Key_F1).named("contents.help"),
//       Popup(296),
//         Item("~View+", kViewPlus),
//       Keys(kMarkAll, {Qt::Key_Plus, Qt::SHIFT | Qt::Key_Plus}, kTyped)
//           .named("contents.markAll"),
//   };
//
// A pop-up lists its items in its own order with its own texts; a command may
// stand in the menu bar and in pop-ups at once. Its keys go with one row only.
//
// Each command has a number, which help pages and macros know it by, and a
// name ("window.command"), given on its first row, which its menu items carry
// as their object name.
//
// Texts: "~" stands before the mnemonic letter, unique in its menu. The key
// text at the right of an item is made from the row's first key, in the
// desktop's own form ("Ctrl+Shift+G"). Keys are Qt's key combinations with
// their modifiers; letters are case-sensitive, so Ctrl+t (Qt::CTRL |
// Qt::Key_T) and Ctrl+Shift+T (Qt::CTRL | Qt::SHIFT | Qt::Key_T) are different
// keys. The keypad modifier is ignored.
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace qx {

// Row flags.
enum CommandFlag : unsigned {
  kCheckable = 1,  // the item carries a check mark
  kTyped = 2,      // a character key: an entry field with the focus types it
  kListOnly = 4,   // the keys act only while a list has the focus (Enter on a list)
  kMacroKey = 8,   // a function-key macro (AddMacroKeys)
};

// The one or two keys of a row.
struct KeyPair {
  KeyPair() = default;
  KeyPair(Qt::Key key) : first(key) {}
  KeyPair(QKeyCombination key) : first(key) {}
  KeyPair(QKeyCombination key, QKeyCombination other) : first(key), second(other) {}

  std::optional<QKeyCombination> first, second;

  bool operator==(const KeyPair&) const = default;
};

struct CommandRow {
  enum class Kind { Menu, Submenu, EndSubmenu, Separator, Item, BarItem, Popup, Keys };
  Kind kind;
  QString text;     // Menu, Submenu, Item, BarItem; for Keys a name only
  int command = 0;  // Item, BarItem, Keys; for Popup its number
  KeyPair keys;
  unsigned flags = 0;
  QString name;  // the command's name, on one of its rows

  CommandRow named(const QString& commandName) &&;
};

using CommandTable = std::vector<CommandRow>;

// Keys that replace a command's keys of the table, for a second key scheme of
// the same window. A key an override takes is taken from the command that has
// it in the table; the overridden command keeps its table row's flags.
struct KeyOverride {
  int command;
  KeyPair keys;

  bool operator==(const KeyOverride&) const = default;
};
using KeyOverrides = std::vector<KeyOverride>;

// The keys of `row` under `overrides`.
KeyPair KeysOf(const CommandRow& row, const KeyOverrides& overrides);

// A menu of the bar; its rows follow up to the next Menu, BarItem or Popup.
CommandRow Menu(const QString& title);
// A submenu of the present menu; its rows follow up to its EndSubmenu.
CommandRow Submenu(const QString& title);
CommandRow EndSubmenu();
CommandRow Separator();
// An item of the present menu, submenu or pop-up, with the keys that run it too.
CommandRow Item(const QString& text, int command, KeyPair keys = {}, unsigned flags = 0);
// An item on the menu bar itself ("F1=Help").
CommandRow BarItem(const QString& text, int command, KeyPair keys = {});
// A pop-up menu, known by `number`; its items follow up to the next Menu or Popup.
CommandRow Popup(int number);
// Keys with no menu item. `name`, when given, names the command in messages.
CommandRow Keys(int command, KeyPair keys, unsigned flags = 0, const QString& name = {});

// Shift+F1 .. Shift+F12 run first, first + 2, .. first + 22; Ctrl+F1 .. Ctrl+F12
// run first + 1, first + 3, .. first + 23: the function-key macros, named
// "<window>.macroShiftF1", "<window>.macroCtrlF1" ...
void AddMacroKeys(CommandTable& table, int first, const QString& window);

// The item text as Qt shows it: "~" becomes the mnemonic mark, a "&" stays one.
QString MenuText(const QString& text);
// The text without its mnemonic mark: "~View*" is "View*".
QString PlainText(const QString& text);
// The text shown at the right of an item for `keys`: the first one, as the
// desktop writes keys ("Ctrl+Shift+G"); empty without keys.
QString KeyText(const KeyPair& keys);
// What a user reads of `command`: the plain text of its first row that has a text.
QString CommandName(const CommandTable& table, int command);
// The name given to `command` ("master.view"); empty when it has none.
QString CommandId(const CommandTable& table, int command);

// What is wrong with a table: a key bound twice, a submenu left open or closed
// twice, an item outside any menu, a mnemonic shared within one menu, a key
// text written into an item's text. Empty for a sound table.
QStringList CommandTableFaults(const CommandTable& table);
// What is wrong with the names of a table's commands: a command without a
// name or with two, a name given to two commands.
QStringList CommandIdFaults(const CommandTable& table);

// The menu bar and pop-ups made from a table. Each item runs its command;
// windows reach the items by command number to disable, check or rename them.
class CommandMenus {
 public:
  // Fills `bar` (when given) and makes the pop-ups as children of `owner`.
  CommandMenus(const CommandTable& table, QMenuBar* bar, QWidget* owner,
               const std::function<void(int)>& run);

  // The first item of `command`: its menu bar item before a pop-up's.
  QAction* item(int command) const;
  // Every item of `command`, in table order.
  QList<QAction*> items(int command) const;
  // The menu or submenu that holds the first item of `command`.
  QMenu* menuHolding(int command) const;
  // Gives every item of `command` the text `text` ("~" before the mnemonic),
  // keeping its key text.
  void setText(int command, const QString& text) const;
  QMenu* popup(int number) const { return popups_.value(number); }
  // Shows at the right of each item the first of its keys under `overrides`.
  void showKeys(const CommandTable& table, const KeyOverrides& overrides) const;

 private:
  QHash<int, QList<QAction*>> items_;
  QHash<int, QMenu*> popups_;
};

// The key table of a window: a key pressed in the window or any of its
// controls runs its command. The window's keys win over the controls' own
// (the ShortcutOverride is accepted), but for kTyped keys in entry fields and
// kListOnly keys outside lists.
class KeyDispatcher : public QObject {
 public:
  // Becomes a child of `window`.
  KeyDispatcher(const CommandTable& table, QWidget* window, std::function<void(int)> run);

  // The command of `key` pressed in `control`; none when it has none there.
  std::optional<int> commandFor(const QKeyEvent& key, const QObject* control) const;
  // Binds the table's keys again, with `overrides` in place of their commands' keys.
  void bind(const CommandTable& table, const KeyOverrides& overrides);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Binding {
    int command;
    unsigned flags;
  };
  QWidget* window_;
  std::function<void(int)> run_;
  QHash<int, Binding> keys_;  // by the combined key, keypad modifier taken out
};

}  // namespace qx
