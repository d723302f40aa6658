/*
 * Builds the contents window's command table once and hands back the same table on every later
 * call. It holds the four menus with their items, shortcut keys and names, the F1 bar item, a
 * popup that offers most Files commands again without keys or names, and key-only bindings, with
 * the macro keys added last. An item given a braced list of keys is reached by each of them.
 */
#include "contents/contents_window.h"

namespace qx {

const CommandTable& ContentsWindow::commandTable() {
  // A function-local static set up by a lambda, so the table is built on the first call only; C++
  // makes that first initialization thread-safe.
  static const CommandTable table = [] {
    // Short aliases, combined with | and a key to form each shortcut.
    const auto ctrl = Qt::CTRL, shift = Qt::SHIFT;
    // Entries are listed in order, each Item indented under the Menu or Popup before it.
    // kPreviousControl is bound twice, once to Backtab and once to Shift+Tab, and only the first
    // binding carries a name.
    CommandTable t = {
        Menu("~Files"),
          Item("~View+", kViewPlus, ctrl | Qt::Key_V).named("contents.viewPlus"),
          Item("V~iew", kView, {Qt::Key_F4, ctrl | shift | Qt::Key_V}).named("contents.view"),
          Item("~Extract", kExtract, {Qt::Key_F6, ctrl | Qt::Key_X}).named("contents.extract"),
          Item("Extract ~w/Dirs", kExtractDirs).named("contents.extractDirs"),
          Item("Edi~t", kEdit, {Qt::Key_F5, ctrl | shift | Qt::Key_E}).named("contents.edit"),
          Item("~Print", kPrint).named("contents.print"),
          Item("~Refresh", kRefresh).named("contents.refresh"),
          Item("E~xec", kExec).named("contents.exec"),
          Item("~Delete", kDelete, ctrl | Qt::Key_D).named("contents.delete"),
          Separator(),
          Item("Mark ~All", kMarkAll, ctrl | Qt::Key_End).named("contents.markAll"),
          Item("~Unmark All", kUnmarkAll, ctrl | Qt::Key_Home).named("contents.unmarkAll"),
        Menu("~Archive"),
          Item("~Convert", kConvert).named("contents.convert"),
          Item("~Test", kTest).named("contents.test"),
          Item("~Rescan", kRescan, {Qt::Key_F2, ctrl | Qt::Key_R}).named("contents.rescan"),
        Menu("M~isc"),
          Item("~Prog Setup", kProgSetup, {Qt::Key_F10, ctrl | Qt::Key_P})
              .named("contents.progSetup"),
          Item("~Set Extract Dir", kSetExtractDir, {Qt::ALT | Qt::Key_F10, ctrl | Qt::Key_E})
              .named("contents.setExtractDir"),
          Item("Copy Target Dir to ~Extract Dir", kCopyTargetDir).named("contents.copyTargetDir"),
          Item("Edit ~Arc", kEditArc).named("contents.editArc"),
          Item("Sa~ve Position", kSavePosition).named("contents.savePosition"),
        Menu("E~xit"),
          Item("E~xit", kExit, Qt::Key_F3).named("contents.exit"),
          Item("~Resume", kResume).named("contents.resume"),
        BarItem("F1=Help", kHelp, Qt::Key_F1).named("contents.help"),
        Popup(kPopup),
          Item("~View+", kViewPlus),
          Item("V~iew", kView),
          Item("~Extract", kExtract),
          Item("Extract ~w/Dirs", kExtractDirs),
          Item("Edi~t", kEdit),
          Item("~Print", kPrint),
          Item("~Refresh", kRefresh),
          Item("E~xec", kExec),
          Item("~Delete", kDelete),
          Item("~Set Extract Dir", kSetExtractDir),
          Item("Pr~og Setup", kProgSetup),
        // "+" and "-" mark from the list and are typed in the entry fields.
        Keys(kMarkAll, {Qt::Key_Plus, shift | Qt::Key_Plus}, kTyped),
        Keys(kUnmarkAll, Qt::Key_Minus, kTyped),
        Keys(kEnter, {Qt::Key_Return, Qt::Key_Enter}, kListOnly).named("contents.enter"),
        Keys(kNextControl, Qt::Key_Tab).named("contents.nextControl"),
        Keys(kPreviousControl, {Qt::Key_Backtab, shift | Qt::Key_Backtab})
            .named("contents.previousControl"),
        Keys(kPreviousControl, shift | Qt::Key_Tab),
        Keys(kKeysHelp, ctrl | Qt::Key_K).named("contents.keysHelp"),
        Keys(kEscape, Qt::Key_Escape).named("contents.escape"),
    };
    // The macro keys come after every literal entry, under the "contents" scope.
    AddMacroKeys(t, kMacro, QStringLiteral("contents"));
    return t;
  }();
  // A reference to the static, valid for the rest of the program.
  return table;
}
}  // namespace qx
