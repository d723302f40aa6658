/*
 * Builds the master frame window around one static command table that defines both its menu bar
 * and its key bindings; each chosen command number ends up in runCommand. runCommand sends the
 * macro numbers to runMacro and handles associations, archiver editing, ending and help itself.
 * Every other command is reported as not available. Paths arrive through openPath, either from the
 * first argument at construction or from later starts. Each path is listed in the window, and
 * regular files among them are opened as archives. Closing the window quits the whole application.
 */
#include "app/master_frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenuBar>

#include <filesystem>

#include "archiver/archiver_dialogs.h"
#include "contents/contents_window.h"
#include "frame/file_search.h"
#include "frame/later_features.h"
#include "launch/associate_dialog.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

// Help panel numbers passed to showHelp for F1 (kHelp) and Ctrl+K (kKeysHelp).
constexpr int kHelpPanelMaster = 40;
constexpr int kHelpPanelKeys = 9;

}  // namespace

// The lambda runs once, on the first call, as a function-local static initializer, which C++ makes
// thread-safe. Every later call returns the same table, so the menus, the key dispatcher and
// CommandName all read one table.
const CommandTable& MasterFrameWindow::commandTable() {
  static const CommandTable table = [] {
    // A key is a modifier joined to a key code by |. An entry given a brace list takes several
    // bindings: View answers both F4 and Ctrl+V.
    const auto ctrl = Qt::CTRL, shift = Qt::SHIFT, alt = Qt::ALT;
    // By the layout, each Menu is followed by its items up to the next Menu. Submenu and
    // EndSubmenu nest inside it and must pair up. BarItem and Keys entries follow the menus.
    CommandTable t = {
        Menu("~Files"),
          Item("~View*\tF4", kView, {Qt::Key_F4, ctrl | Qt::Key_V}),
          Item("~ArcView\tF6", kArcView, Qt::Key_F6),
          Item("~Delete*\t^d", kDelete, ctrl | Qt::Key_D),
          Item("~Copy*\t^c", kCopy, ctrl | Qt::Key_C),
          Item("~Move*\t^m", kMove, ctrl | Qt::Key_M),
          Item("~Rename\t^R", kRename, ctrl | shift | Qt::Key_R),
          Item("~Print*", kPrint),
          Item("A~ttribs", kAttribs),
          Item("Des~ktop", kDesktop),
          Item("~Edit*\taF5", kEdit, {alt | Qt::Key_F5, ctrl | Qt::Key_E}),
          Item("Comma~nd\t^C", kCommand, ctrl | shift | Qt::Key_C),
          Separator(),
          Item("~Unmark all files\t^Home", kUnmarkAll, ctrl | Qt::Key_Home),
          Item("Mar~k all files\t^End", kMarkAll, ctrl | Qt::Key_End),
          Separator(),
          Item("E~xec Now\taF2", kExecNow, alt | Qt::Key_F2),
          Item("Exec w/ ~Args\t^aF2", kExecWithArgs, ctrl | alt | Qt::Key_F2),
          Item("Exec w/ ~Options\tsaF2", kExecWithOptions, alt | shift | Qt::Key_F2),
          Separator(),
          Item("Create ~Objects*", kCreateObjects),
        Menu("~Dirs"),
          Item("~Delete", kDirDelete),
          Item("~Move/Rename", kDirMove),
          Item("M~ake", kDirMake),
          Item("~Tree\t^t", kTree, ctrl | Qt::Key_T),
          Separator(),
          Item("D~isk Info", kDiskInfo),
          Separator(),
          Item("Set Tar~get Path\t^T", kSetTargetPath, ctrl | shift | Qt::Key_T),
          Item("~Swap Target/Current Dirs", kSwapDirs),
          Item("~Current Dir->Target", kCurrentToTarget),
          Item("Ta~rget Dir->Current", kTargetToCurrent),
          Separator(),
          Item("~Rescan\tF2", kRescan, {Qt::Key_F2, ctrl | Qt::Key_R}),
        Menu("M~asks"),
          Item("~Add Mask", kAddMask),
          Item("~Delete Mask", kDeleteMask),
          Item("~Save Masks", kSaveMasks),
        Menu("~Config"),
          Item("~Associations\taF8", kAssociations, {alt | Qt::Key_F8, ctrl | shift | Qt::Key_A}),
          Item("~Prog Setup\tF10", kProgSetup, {Qt::Key_F10, ctrl | Qt::Key_P}),
          Item("~Restore defaults", kRestoreDefaults),
          Item("~Edit Archiver", kEditArchiver),
          Item("Edit ~Macros", kEditMacros),
          Item("Add Arch~iver", kAddArchiver),
          Submenu("~Toggles"),
            Submenu("~Filters"),
              Item("Archives ~Only\t^a", kArchivesOnly, ctrl | Qt::Key_A),
              Item("E~xecutables Only", kExecutablesOnly),
              Item("~Hidden", kHidden),
              Item("S~ystem", kSystem),
            EndSubmenu(),
            Submenu("~Modus Operandi"),
              Item("~Launcher Mode", kLauncherMode),
              Item("~Viewer Mode", kViewerMode),
              Item("~Edit Mode", kEditMode),
              Item("E~xtract Follows", kExtractFollows),
              Item("~Start Minimized", kStartMinimized),
            EndSubmenu(),
            Submenu("~Confirmations"),
              Item("Confirm ~Convert", kConfirmConvert),
              Item("Confirm ~View", kConfirmView),
              Item("Confirm ~Delete", kConfirmDelete),
              Item("Don't Confirm ~Exit", kDontConfirmExit),
            EndSubmenu(),
            Submenu("~Default Exec Level"),
              Item("Run ~Immediate", kRunImmediate),
              Item("Run w/ ~Args", kRunWithArgs),
              Item("Run w/ ~Options", kRunWithOptions),
            EndSubmenu(),
            Submenu("M~iscellaneous"),
              Item("~Descending sort", kDescending),
              Item("~Small Font", kSmallFont),
              Item("Use ~Foreground", kUseForeground),
              Item("~Extended select boxes", kExtendedSelect),
              Item("Save ~Trees", kSaveTrees),
              Item("~Use any listed archiver", kUseAnyArchiver),
              Item("~Info in file boxes", kInfoInFileBoxes),
              Item("~Autosave", kAutosave),
            EndSubmenu(),
          EndSubmenu(),
          Item("~Save Position", kSavePosition),
          Separator(),
          Item("Save ~Everything", kSaveEverything),
        Menu("~Misc"),
          Item("~Build Archive\tF7", kBuildArchive, {Qt::Key_F7, ctrl | Qt::Key_B}),
          Item("~Group Manager\tF8", kGroupManager, {Qt::Key_F8, ctrl | Qt::Key_G}),
          Item("Ma~ss File Mgmt\tF5", kMassFileMgmt, {Qt::Key_F5, ctrl | Qt::Key_F}),
          Item("~Command prompt\tF9", kCommandPrompt, {Qt::Key_F9, ctrl | Qt::Key_Z}),
          Item("Cl~one", kClone),
          Item("Gre~p\t^G", kGrep, ctrl | shift | Qt::Key_G),
          Separator(),
          Submenu("~System Commands"),
            Item("~Save Apps", kSaveApps),
            Item("S~witchlist", kSwitchlist),
            Item("~Minimize all", kMinimizeAll),
            Item("~Restore all", kRestoreAll),
            Item("~Priority", kPriority),
            Item("Objects", kObjects),
          EndSubmenu(),
          Separator(),
          Item("~About", kAbout),
        Menu("~End"),
          Item("~End\tF3", kEnd, Qt::Key_F3),
          Item("~Resume", kResume),
        BarItem("F1=Help", kHelp, Qt::Key_F1),
        Keys(kKeysHelp, ctrl | Qt::Key_K),
        Keys(kExec, ctrl | Qt::Key_X, 0, "E~xec"),
    };
    // AddMacroKeys gets kMacro as its base; runCommand treats kMacro to kMacro + 23 as macro slots
    // 0 to 23.
    AddMacroKeys(t, kMacro);
    return t;
  }();
  return table;
}

// doors_ keeps a copy of the doors, and desktop_ binds to doors.desktop. opened_ has this window
// as its Qt parent, so it is deleted with the window.
MasterFrameWindow::MasterFrameWindow(const ContentsDoors& doors,
                                     const std::vector<std::string>& arguments)
    : doors_(doors),
      desktop_(doors.desktop),
      opened_(new QListWidget(this)),
      menus_(commandTable(), menuBar(), this, [this](int command) { runCommand(command); }) {
  setWindowTitle(QStringLiteral("QX:  Select (Master)"));
  setCentralWidget(opened_);
  resize(720, 480);
  // The dispatcher's pointer is not kept. It reads the same static table as the menus, and its
  // commands also go to runCommand.
  new KeyDispatcher(commandTable(), this, [this](int command) { runCommand(command); });
  // Only the first argument is opened here, with no base directory, so a relative name is taken
  // against the current directory. An empty first argument opens nothing.
  if (!arguments.empty() && !arguments[0].empty())
    openPath(QString::fromStdString(arguments[0]), QString());
}

// Commands not built yet say so.
void MasterFrameWindow::runCommand(int command) {
  const WindowId id = QtDesktop::idOf(this);
  // Macro commands take the 24 numbers from kMacro on; for example, 3306 runs slot 2. They are
  // checked before the switch, which lists none of them.
  if (command >= kMacro && command < kMacro + 24) return runMacro(command - kMacro);
  switch (command) {
    case kAssociations: return OpenAssociateDialog(desktop_, id);
    case kEditArchiver: return EditChosenArchiver(desktop_, id);
    case kAddArchiver: AddArchiver(desktop_, id); return;
    // close() leads to closeEvent, which quits the application.
    case kEnd: close(); return;
    // Resume does nothing: choosing it only lets the menu close.
    case kResume: return;
    case kHelp: return desktop_.showHelp(kHelpPanelMaster);
    case kKeysHelp: return desktop_.showHelp(kHelpPanelKeys);
    default:
      // Every other command, the toggles included, names itself in a not-available box.
      // CommandName finds that name in the same table.
      return ShowNotAvailable(desktop_, id, CommandName(commandTable(), command).toStdString());
  }
}

// The Filename field's text comes first once the window has one; until then
// every argument is empty.
void MasterFrameWindow::runMacro(int slot) {
  doors_.later.runMacro(QtDesktop::idOf(this), slot, MacroArguments{});
}

// Every path is recorded and listed, even one that is no file. Only a regular file is then opened
// as an archive, with this window as its owner.
void MasterFrameWindow::openPath(const QString& path, const QString& baseDirectory) {
  openedPaths_.append(path);
  // With a base directory, the listed line also names it, for example "a.zip   (from /tmp)".
  opened_->addItem(baseDirectory.isEmpty()
                       ? path
                       : path + QStringLiteral("   (from ") + baseDirectory + QStringLiteral(")"));
  // operator/ keeps an absolute path as it is, because the right side replaces the left when it is
  // absolute. With an empty base, a relative path stays relative to the current directory.
  const std::string full =
      (std::filesystem::path(baseDirectory.toStdString()) / path.toStdString()).string();
  if (!IsRegularFile(full)) return;
  OpenRequest request;
  request.path = full;
  request.owner = QtDesktop::idOf(this);
  OpenArchive(doors_, request, true);
}

// The last window closing does not quit by itself, since quitOnLastWindowClosed is false at start.
// So closing the master window ends the message loop here.
void MasterFrameWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QApplication::quit();
}

}  // namespace qx
