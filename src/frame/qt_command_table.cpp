/*
 * Turns a command table, a flat list of rows read in order, into menus and key bindings. Menu and
 * Popup rows open a menu, Submenu and EndSubmenu nest inside it, Item and Separator rows fill the
 * open menu, BarItem rows sit on the bar itself, and Keys rows bind keys with no menu entry.
 * CommandTableFaults and CommandIdFaults check this structure and the names. CommandMenus walks
 * the rows with a current menu and a stack of outer menus. KeyDispatcher maps each key to the
 * first row that claims it and intercepts key presses application-wide.
 */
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
#include <algorithm>
#include <iterator>

namespace qx {

namespace {

using Kind = CommandRow::Kind;

// The key as the table holds it: the keypad modifier does not count.
int KeyCode(QKeyCombination key) { return key.toCombined() & ~int(Qt::KeypadModifier); }

QString KeyName(int code) { return QKeySequence(code).toString(); }

// A control that types characters: it keeps the kTyped keys.
bool IsEntryField(const QObject* control) {
  // An editable combo box types into its line edit; a fixed one only picks entries, so window keys
  // still reach it.
  if (const auto* box = qobject_cast<const QComboBox*>(control)) return box->isEditable();
  return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
         qobject_cast<const QPlainTextEdit*>(control) ||
         qobject_cast<const QAbstractSpinBox*>(control);
}

// The desktop's text-editing keys (select all, clipboard, undo, caret moves and
// selections, deleting): inside an entry field they edit its text, whatever
// the window binds to them; the window's commands on them act from elsewhere.
bool IsEditingKey(const QKeyEvent& key) {
  using K = QKeySequence;
  // Matched with QKeyEvent::matches, so a key counts when it is one of the desktop's bindings for
  // any of these standard keys.
  static const K::StandardKey editing[] = {
      K::SelectAll, K::Copy, K::Cut, K::Paste, K::Undo, K::Redo, K::Delete, K::Backspace,
      K::MoveToNextChar, K::MoveToPreviousChar, K::MoveToNextWord, K::MoveToPreviousWord,
      K::MoveToStartOfLine, K::MoveToEndOfLine, K::MoveToStartOfDocument,
      K::MoveToEndOfDocument, K::SelectNextChar, K::SelectPreviousChar, K::SelectNextWord,
      K::SelectPreviousWord, K::SelectStartOfLine, K::SelectEndOfLine,
      K::SelectStartOfDocument, K::SelectEndOfDocument, K::DeleteStartOfWord,
      K::DeleteEndOfWord};
  return std::any_of(std::begin(editing), std::end(editing),
                     [&](K::StandardKey k) { return key.matches(k); });
}

template <class Visit>
void ForEachKey(const CommandRow& row, Visit visit) {
  for (const std::optional<QKeyCombination>& key : {row.keys.first, row.keys.second})
    if (key) visit(KeyCode(*key));
}

bool NamesCommand(const CommandRow& row) {
  // Only these rows bind a runnable command; a Popup row's number is not a command, and menu
  // titles, separators and submenu markers carry none.
  return row.kind == Kind::Item || row.kind == Kind::BarItem || row.kind == Kind::Keys;
}

// The items of one menu, by their mnemonic letters.
class MnemonicScope {
 public:
  explicit MnemonicScope(QString where) : where_(std::move(where)) {}

  void add(const QString& text, QStringList& faults) {
    // Only the first '~' marks the mnemonic, and a '~' at the very end marks nothing; the letter
    // is upper-cased, so "~file" and "~Find" clash on F.
    const qsizetype mark = text.indexOf('~');
    if (mark < 0 || mark + 1 >= text.size()) return;
    const QChar letter = text[mark + 1].toUpper();
    const auto other = texts_.constFind(letter);
    if (other == texts_.constEnd())
      texts_.insert(letter, text);
    else
      faults << QStringLiteral("\"%1\" and \"%2\" share the mnemonic %3 in %4")
                    .arg(*other, text, letter, where_);
  }

 private:
  QString where_;
  QHash<QChar, QString> texts_;
};

void CheckMnemonics(const CommandTable& table, QStringList& faults) {
  MnemonicScope bar(QStringLiteral("the menu bar"));
  std::vector<MnemonicScope> open;  // the present menu and its open submenus
  for (const CommandRow& row : table) {
    switch (row.kind) {
      case Kind::Menu:
        bar.add(row.text, faults);
        // A menu restarts the stack with a single scope, so submenus left open by an earlier menu
        // do not carry over.
        open.assign(1, MnemonicScope(row.text));
        break;
      case Kind::Popup:
        open.assign(1, MnemonicScope(QStringLiteral("pop-up %1").arg(row.command)));
        break;
      case Kind::BarItem:
        bar.add(row.text, faults);
        // After a bar item no menu is open, so the items that follow are not checked here;
        // CommandTableFaults reports them.
        open.clear();
        break;
      case Kind::Submenu:
        // The submenu's own title competes in the menu around it; its items then compete only with
        // each other.
        if (!open.empty()) open.back().add(row.text, faults);
        open.emplace_back(row.text);
        break;
      case Kind::EndSubmenu:
        // The outermost scope is never popped, so an unmatched EndSubmenu leaves later items in
        // the menu itself.
        if (open.size() > 1) open.pop_back();
        break;
      case Kind::Item:
        if (!open.empty()) open.back().add(row.text, faults);
        break;
      case Kind::Separator:
      case Kind::Keys: break;
    }
  }
}

}  // namespace

// Rvalue-qualified so it chains on a row just built, as in Keys(...).named(...), and hands that
// row on by move.
CommandRow CommandRow::named(const QString& commandName) && {
  name = commandName;
  return std::move(*this);
}

CommandRow Menu(const QString& title) { return {Kind::Menu, title, 0, {}, 0, {}}; }
CommandRow Submenu(const QString& title) { return {Kind::Submenu, title, 0, {}, 0, {}}; }
CommandRow EndSubmenu() { return {Kind::EndSubmenu, {}, 0, {}, 0, {}}; }
CommandRow Separator() { return {Kind::Separator, {}, 0, {}, 0, {}}; }

CommandRow Item(const QString& text, int command, KeyPair keys, unsigned flags) {
  return {Kind::Item, text, command, keys, flags, {}};
}

CommandRow BarItem(const QString& text, int command, KeyPair keys) {
  return {Kind::BarItem, text, command, keys, 0, {}};
}

CommandRow Popup(int number) { return {Kind::Popup, {}, number, {}, 0, {}}; }

CommandRow Keys(int command, KeyPair keys, unsigned flags, const QString& name) {
  return {Kind::Keys, name, command, keys, flags, {}};
}

void AddMacroKeys(CommandTable& table, int first, const QString& window) {
  // Twelve function keys give 24 commands from `first`, Shift before Ctrl: for `first` 100, n 2 is
  // F3, so Shift+F3 runs 104 and Ctrl+F3 runs 105.
  for (int n = 0; n < 12; ++n) {
    const auto fn = Qt::Key(Qt::Key_F1 + n);
    table.push_back(Keys(first + 2 * n, Qt::SHIFT | fn, kMacroKey)
                        .named(QStringLiteral("%1.macroShiftF%2").arg(window).arg(n + 1)));
    table.push_back(Keys(first + 2 * n + 1, Qt::CTRL | fn, kMacroKey)
                        .named(QStringLiteral("%1.macroCtrlF%2").arg(window).arg(n + 1)));
  }
}

QString MenuText(const QString& text) {
  // Literal ampersands are doubled before '~' becomes '&', so the new mnemonic marks are not
  // doubled too: "Save ~As & Close" becomes "Save &As && Close".
  return QString(text).replace('&', QStringLiteral("&&")).replace('~', '&');
}

QString PlainText(const QString& text) { return QString(text).remove('~'); }

KeyPair KeysOf(const CommandRow& row, const KeyOverrides& overrides) {
  // A row with no default key stays unbound even when an override names its command.
  if (!row.keys.first) return {};
  for (const KeyOverride& o : overrides)
    if (o.command == row.command) return o.keys;
  auto taken = [&](const QKeyCombination& key) {
    return std::any_of(overrides.begin(), overrides.end(), [&](const KeyOverride& o) {
      return o.keys.first == key || o.keys.second == key;
    });
  };
  std::vector<QKeyCombination> kept;
  // Default keys that any override gives to some command are dropped and the rest close up: with
  // Ctrl+S and F2, and Ctrl+S overridden elsewhere, F2 becomes the first key.
  for (const std::optional<QKeyCombination>& key : {row.keys.first, row.keys.second})
    if (key && !taken(*key)) kept.push_back(*key);
  if (kept.empty()) return {};
  return kept.size() == 1 ? KeyPair(kept[0]) : KeyPair(kept[0], kept[1]);
}

QString KeyText(const KeyPair& keys) {
  return keys.first ? QKeySequence(*keys.first).toString(QKeySequence::NativeText) : QString();
}

QString CommandName(const CommandTable& table, int command) {
  // The first row of the command that has a text gives its name, with '~' removed; a Popup row's
  // number is not a command, so it never matches.
  for (const CommandRow& row : table)
    if (row.command == command && !row.text.isEmpty() && row.kind != Kind::Popup)
      return PlainText(row.text);
  return {};
}

QString CommandId(const CommandTable& table, int command) {
  for (const CommandRow& row : table)
    if (row.command == command && !row.name.isEmpty() && NamesCommand(row)) return row.name;
  return {};
}

QStringList CommandTableFaults(const CommandTable& table) {
  QStringList faults;
  QHash<int, int> bound;  // key -> command
  bool inMenu = false;    // items may follow
  int depth = 0;          // open submenus
  // Starting a new menu, reaching a bar item or reaching the end of the table closes every submenu
  // still open, reporting them once.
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
        // Items, separators and submenus need a Menu or Popup row before them, with no bar item in
        // between.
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
    // Key text is appended after a tab when the menus are built, so a tab in the table's own text
    // would give a second one.
    if (row.text.contains('\t'))
      faults << QStringLiteral("\"%1\" writes its key text by hand").arg(row.text);
    // A key may be bound once across the whole table, whatever the kind of row; the first binding
    // stays and each later one is reported.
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
  CheckMnemonics(table, faults);
  return faults;
}

QStringList CommandIdFaults(const CommandTable& table) {
  QStringList faults;
  QHash<int, QString> names;     // command -> its name
  QHash<QString, int> commands;  // name -> its command
  QList<int> unnamed;
  for (const CommandRow& row : table) {
    if (!NamesCommand(row)) continue;
    if (row.name.isEmpty()) {
      if (!unnamed.contains(row.command)) unnamed << row.command;
      continue;
    }
    const QString known = names.value(row.command);
    if (!known.isEmpty() && known != row.name)
      faults << QStringLiteral("%1 is named %2 and %3").arg(row.command).arg(known, row.name);
    names.insert(row.command, row.name);
    // Defaults to the row's own command, so a name seen for the first time never reports.
    const int other = commands.value(row.name, row.command);
    if (other != row.command)
      faults << QStringLiteral("%1 names %2 and %3").arg(row.name).arg(other).arg(row.command);
    commands.insert(row.name, row.command);
  }
  for (int command : unnamed)
    if (!names.contains(command)) faults << QStringLiteral("%1 has no name").arg(command);
  return faults;
}

// ---- Menus.

CommandMenus::CommandMenus(const CommandTable& table, QMenuBar* bar, QWidget* owner,
                           const std::function<void(int)>& run) {
  // The menu receiving rows; null while no menu is open, which makes items and separators drop
  // silently.
  QMenu* menu = nullptr;
  std::vector<QMenu*> outer;  // the menus around the open submenus
  // A bar item says its key in its own text ("F1=Help").
  auto add = [&](QWidget* where, const CommandRow& row) {
    const QString keys = row.kind == Kind::Item ? KeyText(row.keys) : QString();
    auto* action =
        new QAction(MenuText(row.text) + (keys.isEmpty() ? QString() : '\t' + keys), where);
    action->setObjectName(CommandId(table, row.command));
    where->addAction(action);
    action->setCheckable(row.flags & kCheckable);
    QObject::connect(action, &QAction::triggered, owner, [run, c = row.command] { run(c); });
    // Actions are appended in table order, which showKeys relies on to pair each row with its own
    // action.
    items_[row.command].append(action);
  };
  for (const CommandRow& row : table) {
    switch (row.kind) {
      case Kind::Menu:
        // Without a menu bar this menu's rows are skipped, but pop-up menus are still built.
        menu = bar ? bar->addMenu(MenuText(row.text)) : nullptr;
        outer.clear();
        break;
      case Kind::Popup:
        // Pop-up menus are owned by `owner` through QObject parenthood and kept by their number.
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

void CommandMenus::setText(int command, const QString& text) const {
  for (QAction* action : items(command)) {
    const qsizetype tab = action->text().indexOf('\t');
    action->setText(MenuText(text) + (tab < 0 ? QString() : action->text().mid(tab)));
  }
}

void CommandMenus::showKeys(const CommandTable& table, const KeyOverrides& overrides) const {
  QHash<int, int> seen;  // items of each command passed so far
  for (const CommandRow& row : table) {
    if (row.kind != Kind::Item && row.kind != Kind::BarItem) continue;
    // `seen` counts the rows of each command so far, so the Nth row of a command updates the Nth
    // action built for it.
    QAction* action = items(row.command).value(seen[row.command]++);
    if (!action || row.kind == Kind::BarItem || !row.keys.first) continue;
    const QString keys = KeyText(KeysOf(row, overrides));
    const QString text = action->text();
    // QString::left with a negative count returns the whole text, so an action with no tab keeps
    // all of it before the new key text.
    action->setText(text.left(text.indexOf('\t')) + (keys.isEmpty() ? QString() : '\t' + keys));
  }
}

QMenu* CommandMenus::menuHolding(int command) const {
  QAction* action = item(command);
  // An item's parent is the menu it was added to; for a bar item the parent is the bar, and the
  // cast yields null.
  return action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
}

// ---- Keys.

KeyDispatcher::KeyDispatcher(const CommandTable& table, QWidget* window,
                             std::function<void(int)> run)
    : QObject(window), window_(window), run_(std::move(run)) {
  for (const QString& fault : CommandTableFaults(table)) qWarning("Command table: %s", qPrintable(fault));
  bind(table, {});
  // Every control of the window, also those made later, and the window itself.
  qApp->installEventFilter(this);
}

std::optional<int> KeyDispatcher::commandFor(const QKeyEvent& key, const QObject* control) const {
  const auto found = keys_.constFind(KeyCode(key.keyCombination()));
  if (found == keys_.constEnd()) return std::nullopt;
  // In a field that types, keys flagged kTyped and the desktop's editing keys go to the field: a
  // Copy key bound to a window command copies the field's selection instead.
  if (((found->flags & kTyped) || IsEditingKey(key)) && IsEntryField(control))
    return std::nullopt;
  // List-only keys act only when the key arrives at an item view.
  if ((found->flags & kListOnly) && !qobject_cast<const QAbstractItemView*>(control))
    return std::nullopt;
  return found->command;
}

void KeyDispatcher::bind(const CommandTable& table, const KeyOverrides& overrides) {
  // Rebinding starts from nothing, and among rows claiming the same key the first in the table
  // wins.
  keys_.clear();
  for (const CommandRow& row : table) {
    const KeyPair keys = KeysOf(row, overrides);
    for (const std::optional<QKeyCombination>& key : {keys.first, keys.second})
      if (key && !keys_.contains(KeyCode(*key))) keys_.insert(KeyCode(*key), {row.command, row.flags});
  }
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
  // Both events are consumed, but the command runs only on the KeyPress, so one keystroke runs it
  // once.
  if (event->type() == QEvent::KeyPress) run_(*command);
  return true;
}

}  // namespace qx
