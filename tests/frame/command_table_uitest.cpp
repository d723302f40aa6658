// The command table: its checks, the menus built from it and the key
// dispatcher's rules, on small tables of its own and on the windows' tables.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtTest>

#include "contents/archiver_progress_window.h"
#include "contents/contents_window.h"
#include "frame/qt_command_table.h"
#include "grep/grep_window.h"
#include "launch/group_manager_window.h"
#include "launch/group_window.h"
#include "master/master_window.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

// Command numbers run from kOpen=10 to kExec=19. The fault texts below quote them: 10 is kOpen, 11
// kTree, 13 kMark and 14 kEnter.
enum { kOpen = 10, kTree, kTarget, kMark, kEnter, kCopy, kToggle, kResume, kHelp, kExec };

// A window with an entry field and a list, whose keys run commands of `table`
// into `ran`.
struct KeyWindow {
  explicit KeyWindow(const CommandTable& table) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(list);
    // Every command the dispatcher runs is appended to `ran`, so tests compare the commands run
    // with the keys pressed, in order.
    dispatcher = new KeyDispatcher(table, &window, [this](int command) { ran << command; });
    // Shown so that the widgets can take focus and receive key events.
    window.show();
  }
  QWidget window;
  QLineEdit* field = new QLineEdit(&window);
  QListWidget* list = new QListWidget(&window);
  KeyDispatcher* dispatcher;
  QList<int> ran;
};

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  // A separator is written as "-", so a menu's whole shape compares as one list of strings.
  for (QAction* a : actions) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

}  // namespace

class CommandTableTest : public QObject {
  Q_OBJECT

 private slots:
  void textsOfTheRows() {
    // The ~ becomes Qt's & mnemonic mark, and a literal & is doubled so it is not read as one.
    // PlainText drops the ~ and keeps the rest.
    QCOMPARE(MenuText("Sa~ve & Go"), QStringLiteral("Sa&ve && Go"));
    QCOMPARE(PlainText("~View*"), QStringLiteral("View*"));
    const CommandTable table = {Menu("~Files"), Item("Archives ~Only", kOpen).named("t.only"),
                                Keys(kExec, Qt::CTRL | Qt::Key_X, 0, "E~xec")};
    // CommandName gives the plain text of the command's row, and an empty string for a command the
    // table lacks. CommandId gives the name set with .named, or an empty string when none was set.
    QCOMPARE(CommandName(table, kOpen), QStringLiteral("Archives Only"));
    QCOMPARE(CommandName(table, kExec), QStringLiteral("Exec"));
    QCOMPARE(CommandName(table, kTree), QString());
    QCOMPARE(CommandId(table, kOpen), QStringLiteral("t.only"));
    QCOMPARE(CommandId(table, kExec), QString());
  }

  // The key text is the first key in the desktop's own form.
  void keyTextsAreMadeFromTheKeys() {
    const struct {
      KeyPair keys;
      QString text;
    } cases[] = {
        {{}, {}},
        {Qt::Key_F4, "F4"},
        {{Qt::CTRL | Qt::SHIFT | Qt::Key_G, Qt::Key_F8}, "Ctrl+Shift+G"},
        {Qt::CTRL | Qt::Key_G, "Ctrl+G"},
        {Qt::ALT | Qt::SHIFT | Qt::Key_F2, "Alt+Shift+F2"},
        {Qt::CTRL | Qt::Key_End, "Ctrl+End"},
    };
    // Only the first key of a pair shows, so the pair with F8 reads Ctrl+Shift+G, and an empty
    // pair gives an empty text.
    for (const auto& c : cases) QCOMPARE(KeyText(c.keys), c.text);
  }

  // An override replaces its command's keys and takes its keys from the
  // commands that had them; the rest keep theirs.
  void overridesReplaceAndTakeKeys() {
    const KeyOverrides overrides = {{1, {Qt::Key_F2, Qt::CTRL | Qt::Key_R}},
                                    {2, Qt::CTRL | Qt::SHIFT | Qt::Key_R}};
    const struct {
      CommandRow row;
      KeyPair keys;
    } cases[] = {
        {Item("~A", 1, Qt::Key_F5), {Qt::Key_F2, Qt::CTRL | Qt::Key_R}},
        {Item("~B", 2, {Qt::Key_F2, Qt::Key_F6}), Qt::CTRL | Qt::SHIFT | Qt::Key_R},
        {Item("~C", 3, {Qt::Key_F2, Qt::Key_F6}), Qt::Key_F6},
        {Item("~D", 3, {Qt::Key_F7, Qt::CTRL | Qt::Key_R}), Qt::Key_F7},
        {Item("~E", 3, Qt::Key_F2), {}},
        {Item("~F", 1), {}},  // a pop-up's item without keys stays without
        {Item("~G", 4, {Qt::Key_F7, Qt::Key_F8}), {Qt::Key_F7, Qt::Key_F8}},
    };
    // Traced: A and B take their overrides outright. C keeps F6 but loses F2 to command 1, and D
    // keeps F7 but loses Ctrl+R to command 1. E loses its only key and has none, while G shares no
    // key with an override and keeps both.
    for (const auto& c : cases) QCOMPARE(KeysOf(c.row, overrides), c.keys);
    // Without overrides, every row keeps the keys it was given.
    for (const auto& c : cases) QCOMPARE(KeysOf(c.row, {}), c.row.keys);
  }

  void aKeyBoundTwiceIsCaught() {
    const CommandTable twice = {Menu("~Files"), Item("~Open", kOpen, Qt::Key_F4),
                                Keys(kTree, {Qt::CTRL | Qt::Key_T, Qt::Key_F4})};
    // F4 on kOpen's item and as kTree's second key both count, and the fault names both command
    // numbers.
    QCOMPARE(CommandTableFaults(twice), QStringList{"F4 is bound to 10 and to 11"});
    // The keypad's "+" is the same key as the other "+".
    const CommandTable keypad = {Keys(kMark, Qt::Key_Plus),
                                 Keys(kMark, Qt::KeypadModifier | Qt::Key_Plus)};
    QCOMPARE(CommandTableFaults(keypad).size(), 1);
    // Ctrl+t and Ctrl+Shift+T are two keys.
    const CommandTable cases = {Keys(kTree, Qt::CTRL | Qt::Key_T),
                                Keys(kTarget, Qt::CTRL | Qt::SHIFT | Qt::Key_T)};
    QCOMPARE(CommandTableFaults(cases), QStringList());
  }

  void menuStructureFaultsAreCaught() {
    // Each case breaks a table in one way and expects exactly that message. Because a BarItem sits
    // on the bar, the separator after it counts as outside any menu.
    QCOMPARE(CommandTableFaults({Item("~Open", kOpen)}),
             QStringList{"\"~Open\" stands outside any menu"});
    QCOMPARE(CommandTableFaults({Menu("~Files"), BarItem("F1=Help", kHelp), Separator()}),
             QStringList{"a separator stands outside any menu"});
    QCOMPARE(CommandTableFaults({Menu("~Files"), Submenu("~Toggles"), Menu("~Misc")}),
             QStringList{"a submenu is left open before ~Misc"});
    QCOMPARE(CommandTableFaults({Menu("~Files"), Submenu("~Toggles"), EndSubmenu(), EndSubmenu()}),
             QStringList{"a submenu is closed that is not open"});
    QCOMPARE(CommandTableFaults({Menu("~Files"), Submenu("~Toggles")}),
             QStringList{"a submenu is left open before the end"});
    // Key text comes from the row's keys, so a tab in an item's text is a fault.
    QCOMPARE(CommandTableFaults({Menu("~Files"), Item("~Open\tF4", kOpen, Qt::Key_F4)}),
             QStringList{"\"~Open\tF4\" writes its key text by hand"});
  }

  // A mnemonic is unique among the items of one menu, submenu, pop-up or of
  // the bar; a submenu's title is an item of the menu around it.
  void aMnemonicSharedInOneMenuIsCaught() {
    const CommandTable table = {
        Menu("~Files"),
          Item("~Open", kOpen),
          Item("~Tree", kTree),
          Submenu("~Toggles"),
            Item("~Open", kToggle),
            Item("~Mark", kMark),
          EndSubmenu(),
          Item("E~xec", kExec),
          Item("~mark", kCopy),
        Menu("~Misc"),
          Item("~Open", kTarget),
        BarItem("~Find", kHelp),
        Popup(7),
          Item("~Tree", kTree),
          Item("T~arget", kTarget),
          Item("~Target", kEnter),
    };
    // ~Open in Files, in its Toggles submenu and in Misc raises no fault, since each is a separate
    // menu, and ~Mark and ~mark likewise sit in different menus. ~Tree clashes with the submenu
    // title ~Toggles in Files, and ~Files clashes with the bar item ~Find. In pop-up 7, T~arget's
    // mnemonic is a, so only ~Target clashes with ~Tree.
    QCOMPARE(CommandTableFaults(table),
             (QStringList{"\"~Tree\" and \"~Toggles\" share the mnemonic T in ~Files",
                          "\"~Files\" and \"~Find\" share the mnemonic F in the menu bar",
                          "\"~Tree\" and \"~Target\" share the mnemonic T in pop-up 7"}));
  }

  void commandNamesAreOnePerCommand() {
    // kOpen has an unnamed pop-up row besides its named one, which is allowed because a command
    // named on any row counts as named. Giving t.open to kEnter as well makes one name cover two
    // commands, kMark gets two names, and kTree has none at all.
    QCOMPARE(CommandIdFaults({Menu("~Files"), Item("~Open", kOpen).named("t.open"),
                              Popup(7), Item("~Open", kOpen), Item("~Tree", kTree),
                              Keys(kEnter, Qt::Key_Return).named("t.open"),
                              Keys(kMark, Qt::Key_Plus).named("t.mark"),
                              Keys(kMark, Qt::Key_Minus).named("t.unmark")}),
             (QStringList{"t.open names 10 and 14", "13 is named t.mark and t.unmark",
                          "11 has no name"}));
  }

  // Each window's table binds every key once, closes every submenu, gives
  // each item of a menu its own mnemonic and each command one name of its own.
  void theWindowsTablesAreSound() {
    const std::pair<const char*, const CommandTable*> tables[] = {
        {"master", &MasterWindow::commandTable()},
        {"contents", &ContentsWindow::commandTable()},
        {"viewer", &ViewerWindow::commandTable()},
        {"grep", &GrepWindow::commandTable()},
        {"group", &GroupWindow::commandTable()},
        {"groupManager", &GroupManagerWindow::commandTable()},
        {"progress", &ArchiverProgressWindow::commandTable()}};
    for (const auto& [window, table] : tables) {
      QCOMPARE(CommandTableFaults(*table), QStringList());
      QCOMPARE(CommandIdFaults(*table), QStringList());
      for (const CommandRow& row : *table)
        if (!row.name.isEmpty())
          QVERIFY2(row.name.startsWith(QLatin1String(window) + '.'), qPrintable(row.name));
    }
  }

  void menusAndPopupsAreBuiltInOrder() {
    CommandTable table = {
        Menu("~Files"),
          Item("~Open", kOpen, Qt::Key_F4).named("t.open"),
          Separator(),
          Submenu("~Toggles"),
            Item("~Mark", kToggle, {}, kCheckable),
          EndSubmenu(),
          Item("~Tree", kTree, Qt::CTRL | Qt::Key_T).named("t.tree"),
        Menu("E~xit"),
          Item("~Resume", kResume),
        BarItem("F1=Help", kHelp, Qt::Key_F1),
        Popup(7),
          Item("~Tree", kTree),
          Item("~Open", kOpen),
        Keys(kEnter, Qt::Key_Return),
    };
    QMainWindow window;
    QList<int> ran;
    // Builds the bar, its menus, submenus and pop-ups from the rows in order, and each item runs
    // its command through the callback.
    CommandMenus menus(table, window.menuBar(), &window, [&](int c) { ran << c; });

    // Menus and bar items go on the bar. The pop-up and the Keys row do not.
    QCOMPARE(Texts(window.menuBar()->actions()), (QStringList{"&Files", "E&xit", "F1=Help"}));
    QMenu* files = window.menuBar()->actions()[0]->menu();
    QCOMPARE(Texts(files->actions()),
             (QStringList{"&Open\tF4", "-", "&Toggles", "&Tree\tCtrl+T"}));
    QMenu* toggles = files->actions()[2]->menu();
    QCOMPARE(menus.menuHolding(kToggle), toggles);
    QVERIFY(menus.item(kToggle)->isCheckable());
    QVERIFY(!menus.item(kOpen)->isCheckable());
    QCOMPARE(Texts(menus.popup(7)->actions()), (QStringList{"&Tree", "&Open"}));
    // A pop-up number the table lacks gives null.
    QCOMPARE(menus.popup(8), nullptr);

    // By number: the menu bar's item first, then the pop-up's.
    QCOMPARE(menus.item(kTree)->text(), QStringLiteral("&Tree\tCtrl+T"));
    QCOMPARE(Texts(menus.items(kTree)), (QStringList{"&Tree\tCtrl+T", "&Tree"}));
    // A Keys row makes no menu item.
    QCOMPARE(menus.item(kEnter), nullptr);
    // Every item of a command carries its name.
    for (QAction* item : menus.items(kTree)) QCOMPARE(item->objectName(), QStringLiteral("t.tree"));
    // kResume has no .named name, so its item's object name stays empty.
    QCOMPARE(menus.item(kResume)->objectName(), QString());
    // A new text keeps the key text.
    menus.setText(kTree, QStringLiteral("~Forest & Tree"));
    // setText changes every item of the command, on the bar and in the pop-up. The tab and key
    // text stay where the item had them.
    QCOMPARE(Texts(menus.items(kTree)), (QStringList{"&Forest && Tree\tCtrl+T", "&Forest && Tree"}));

    menus.item(kOpen)->trigger();
    // The pop-up's item also runs kTree.
    menus.items(kTree).last()->trigger();
    menus.item(kHelp)->trigger();
    QCOMPARE(ran, (QList<int>{kOpen, kTree, kHelp}));
  }

  void keysAreCaseSensitiveAndIgnoreTheKeypad() {
    const CommandTable table = {
        Keys(kTree, Qt::CTRL | Qt::Key_T),
        Keys(kTarget, Qt::CTRL | Qt::SHIFT | Qt::Key_T),
        Keys(kMark, {Qt::Key_Plus, Qt::SHIFT | Qt::Key_Plus}, kTyped),
        Keys(kEnter, {Qt::Key_Return, Qt::Key_Enter}, kListOnly),
    };
    KeyWindow w(table);
    QTest::keyClick(w.list, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(w.list, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w.list, Qt::Key_T);  // no key of the table
    // Keypad + matches the plain + row and keypad Enter matches Key_Enter, so kMark and kEnter
    // run.
    QTest::keyClick(w.list, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(w.list, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.ran, (QList<int>{kTree, kTarget, kMark, kEnter}));

    QKeyEvent shiftedPlus(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, "+");
    // commandFor tells which command an event would run without running it. Shift with + matches
    // the row's Shift+Plus key, and Ctrl+Alt+T, which no row has, gives nothing.
    QCOMPARE(w.dispatcher->commandFor(shiftedPlus, w.list), std::optional<int>(kMark));
    QKeyEvent altT(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(w.dispatcher->commandFor(altT, w.list), std::nullopt);
  }

  // "+" is typed into an entry field and marks elsewhere; Enter acts on a list only.
  void typedKeysStayInEntryFields() {
    const CommandTable table = {
        Keys(kMark, Qt::Key_Plus, kTyped),
        Keys(kEnter, Qt::Key_Return, kListOnly),
        Keys(kTree, Qt::CTRL | Qt::Key_T),
    };
    KeyWindow w(table);
    // In the field, + is typed as text (kTyped) and Return runs nothing (kListOnly). Ctrl+T has
    // neither flag, so it runs from the field, and on the list all three keys run.
    QTest::keyClick(w.field, Qt::Key_Plus);
    QTest::keyClick(w.field, Qt::Key_Return);
    QCOMPARE(w.field->text(), QStringLiteral("+"));
    QVERIFY(w.ran.isEmpty());
    QTest::keyClick(w.field, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(w.list, Qt::Key_Plus);
    QTest::keyClick(w.list, Qt::Key_Return);
    QCOMPARE(w.ran, (QList<int>{kTree, kMark, kEnter}));
  }

  // The desktop's editing keys edit an entry field's text, whatever the
  // window binds to them, and run the window's commands elsewhere. Other keys
  // of the window win over the controls and any shortcut (the override is
  // accepted, so the key comes as a key press).
  void editingKeysStayInFieldsAndTheWindowsKeysWinElsewhere() {
    KeyWindow w({Keys(kCopy, Qt::CTRL | Qt::Key_C), Keys(kTree, Qt::CTRL | Qt::Key_J),
                 Keys(kMark, Qt::Key_Home), Keys(kTarget, Qt::SHIFT | Qt::Key_Left)});
    QApplication::setActiveWindow(&w.window);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // The clipboard starts with other text, so finding "secret" there shows the field itself took
    // Ctrl+C rather than kCopy.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    w.field->setText(QStringLiteral("secret"));
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("secret"));
    // Home, Right, then Shift+Left: the cursor goes to the start, moves past s, then moves back
    // over it, selecting s. The window's Home and Shift+Left commands do not run.
    QTest::keyClick(w.field, Qt::Key_Home);
    QTest::keyClick(w.field, Qt::Key_Right);
    QTest::keyClick(w.field, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(w.field->selectedText(), QStringLiteral("s"));
    QVERIFY(w.ran.isEmpty());
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_J, Qt::ControlModifier);
    // The override starts out ignored, so finding it accepted shows that the dispatcher claimed
    // Ctrl+J for itself.
    override.ignore();
    QApplication::sendEvent(w.field, &override);
    QVERIFY(override.isAccepted());
    QVERIFY(w.ran.isEmpty());  // the override only claims the key
    // On the list, the same Ctrl+C and Home run kCopy and kMark.
    QTest::keyClick(w.list, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w.list, Qt::Key_Home);
    QCOMPARE(w.ran, (QList<int>{kCopy, kMark}));

    bool stolen = false;
    // A window shortcut on Ctrl+J does not fire. Ctrl+J is no editing key, so the dispatcher's
    // kTree wins even in the field.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), &w.window);
    connect(shortcut, &QShortcut::activated, this, [&] { stolen = true; });
    QTest::keyClick(w.field, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(w.ran, (QList<int>{kCopy, kMark, kTree}));
    QVERIFY(!stolen);
  }

  // Controls made later are covered; a dialog of the window keeps its keys.
  void keysReachEveryControlOfTheWindowOnly() {
    KeyWindow w({Keys(kTree, Qt::CTRL | Qt::Key_T)});
    auto* later = new QLineEdit(&w.window);
    // A field made after the dispatcher still runs kTree, as does a key sent to the window itself.
    // The dialog's field and an unrelated widget run nothing, so kTree appears exactly twice.
    QTest::keyClick(later, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_T, Qt::ControlModifier);
    QDialog dialog(&w.window);
    auto* entry = new QLineEdit(&dialog);
    QTest::keyClick(entry, Qt::Key_T, Qt::ControlModifier);
    QWidget other;
    QTest::keyClick(&other, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(w.ran, (QList<int>{kTree, kTree}));
  }

  void macroKeysRunTheMacroCommands() {
    CommandTable table;
    // Starting at 3304 with the name prefix t, each F key takes two numbers: Shift+F1 runs 3304
    // and Ctrl+F1 runs 3305. For F12 that gives 3304+2*11=3326 with Shift and 3327 with Ctrl.
    AddMacroKeys(table, 3304, QStringLiteral("t"));
    KeyWindow w(table);
    QTest::keyClick(w.list, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(w.list, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(w.list, Qt::Key_F12, Qt::ShiftModifier);
    QTest::keyClick(w.list, Qt::Key_F12, Qt::ControlModifier);
    QCOMPARE(w.ran, (QList<int>{3304, 3305, 3326, 3327}));
    QCOMPARE(CommandTableFaults(table), QStringList());
    QCOMPARE(CommandIdFaults(table), QStringList());
    // A macro key's name is the prefix, then "macro", then its modifier and key.
    QCOMPARE(CommandId(table, 3327), QStringLiteral("t.macroCtrlF12"));
  }
};

}  // namespace qx

QTEST_MAIN(qx::CommandTableTest)
#include "command_table_uitest.moc"
