/*
 * Defines the master window's menus, popups and keys, and the key set that classicKeys substitutes
 * for some of them. Both tables are function-local statics, built on the first call and kept for
 * the rest of the run, so the returned references never dangle. The command table is one flat list
 * in which Menu, Submenu/EndSubmenu, BarItem, Popup and Keys entries are followed by the Items
 * they head. A command id may appear more than once, for example in a menu and again in a popup,
 * and only one of its entries carries a `.named` id.
 */
#include "master/master_window.h"

namespace qx {

const CommandTable& MasterWindow::commandTable() {
  // The lambda runs once, on first use; C++ makes that initialization happen only once even when
  // several threads call at the same time.
  static const CommandTable table = [] {
    // Short names for the modifiers; a key entry is a modifier mask OR'd with a Qt key, and braces
    // give one command several keys.
    const auto ctrl = Qt::CTRL, shift = Qt::SHIFT, alt = Qt::ALT;
    // Position in the list decides membership: an Item belongs to the heading before it, so moving
    // a line moves the command to another menu or popup. Popup entries reuse the menu ids
    // (kDirDelete, kCopy and others) without names or keys. kExec appears only in the file popup
    // and is named there, with Ctrl+X. Only Delete, Shift+Delete, Insert/Space and Backspace carry
    // kListOnly. kPreviousControl is listed twice: named with Backtab and Shift+Backtab, and again
    // unnamed with Shift+Tab.
    CommandTable t = {
        Menu("~Files"),
          Item("~View*", kView, {Qt::Key_F4, ctrl | Qt::Key_V}).named("master.view"),
          Item("~ArcView", kArcView, Qt::Key_F6).named("master.arcView"),
          Item("~Delete*", kDelete, ctrl | Qt::Key_D).named("master.delete"),
          Item("Undo ~last delete", kUndoDelete, {ctrl | Qt::Key_Z, alt | Qt::Key_Backspace})
              .named("master.undoDelete"),
          Item("~Copy*", kCopy, ctrl | Qt::Key_C).named("master.copy"),
          Item("~Move*", kMove, ctrl | Qt::Key_M).named("master.move"),
          Item("~Rename", kRename, {Qt::Key_F2, ctrl | shift | Qt::Key_R}).named("master.rename"),
          Item("~Print*", kPrint).named("master.print"),
          Item("A~ttribs", kAttribs).named("master.attribs"),
          Item("De~sktop", kDesktop).named("master.desktop"),
          Item("~Edit*", kEdit, {alt | Qt::Key_F5, ctrl | Qt::Key_E}).named("master.edit"),
          Item("Comma~nd", kCommand, ctrl | shift | Qt::Key_C).named("master.command"),
          Separator(),
          Item("~Unmark all files", kUnmarkAll, ctrl | Qt::Key_Home).named("master.unmarkAll"),
          Item("Mar~k all files", kMarkAll, ctrl | Qt::Key_End).named("master.markAll"),
          Separator(),
          Item("E~xec Now", kExecNow, alt | Qt::Key_F2).named("master.execNow"),
          Item("Exec ~w/ Args", kExecWithArgs,
               {ctrl | shift | Qt::Key_X, ctrl | alt | Qt::Key_F2})
              .named("master.execWithArgs"),
          Item("Exec w/ ~Options", kExecWithOptions, alt | shift | Qt::Key_F2)
              .named("master.execWithOptions"),
          Separator(),
          Item("Create O~bjects*", kCreateObjects).named("master.createObjects"),
        Menu("~Dirs"),
          Item("~Delete", kDirDelete).named("master.dirDelete"),
          Item("C~opy", kDirCopy).named("master.dirCopy"),
          Item("~Move/Rename", kDirMove).named("master.dirMove"),
          Item("M~ake", kDirMake).named("master.dirMake"),
          Item("~Tree", kTree, ctrl | Qt::Key_T).named("master.tree"),
          Separator(),
          Item("D~isk Info", kDiskInfo).named("master.diskInfo"),
          Separator(),
          Item("Set Tar~get Path", kSetTargetPath, ctrl | shift | Qt::Key_T)
              .named("master.setTargetPath"),
          Item("~Swap Target/Current Dirs", kSwapDirs).named("master.swapDirs"),
          Item("~Current Dir->Target", kCurrentToTarget).named("master.currentToTarget"),
          Item("Targ~et Dir->Current", kTargetToCurrent).named("master.targetToCurrent"),
          Separator(),
          Item("~Rescan", kRescan, ctrl | Qt::Key_R).named("master.rescan"),
        Menu("M~asks"),
          Item("~Add Mask", kAddMask).named("master.addMask"),
          Item("~Delete Mask", kDeleteMask).named("master.deleteMask"),
          Item("~Save Masks", kSaveMasks).named("master.saveMasks"),
        Menu("~Config"),
          Item("~Associations", kAssociations, {alt | Qt::Key_F8, ctrl | shift | Qt::Key_A})
              .named("master.associations"),
          Item("~Prog Setup", kProgSetup, {Qt::Key_F10, ctrl | Qt::Key_P})
              .named("master.progSetup"),
          Item("~Restore defaults", kRestoreDefaults).named("master.restoreDefaults"),
          Item("Edit Ar~chiver", kEditArchiver).named("master.editArchiver"),
          Item("Edit ~Macros", kEditMacros).named("master.editMacros"),
          Item("Add Arch~iver", kAddArchiver).named("master.addArchiver"),
          Submenu("~Toggles"),
            Submenu("~Filters"),
              Item("Archives ~Only", kArchivesOnly, ctrl | Qt::Key_A, kCheckable)
                  .named("master.archivesOnly"),
              Item("E~xecutables Only", kExecutablesOnly, {}, kCheckable)
                  .named("master.executablesOnly"),
              Item("~Hidden", kHidden, {}, kCheckable).named("master.hidden"),
              Item("S~ystem", kSystem, {}, kCheckable).named("master.system"),
            EndSubmenu(),
            Submenu("~Modus Operandi"),
              Item("~Launcher Mode", kLauncherMode, {}, kCheckable).named("master.launcherMode"),
              Item("~Viewer Mode", kViewerMode, {}, kCheckable).named("master.viewerMode"),
              Item("~Edit Mode", kEditMode, {}, kCheckable).named("master.editMode"),
              Item("E~xtract Follows", kExtractFollows, {}, kCheckable)
                  .named("master.extractFollows"),
              Item("~Start Minimized", kStartMinimized, {}, kCheckable)
                  .named("master.startMinimized"),
              Item("Keep ~Devices and Set-ID Bits", kKeepSpecialFiles, {}, kCheckable)
                  .named("master.keepSpecialFiles"),
            EndSubmenu(),
            Submenu("~Confirmations"),
              Item("Confirm ~Convert", kConfirmConvert, {}, kCheckable)
                  .named("master.confirmConvert"),
              Item("Confirm ~View", kConfirmView, {}, kCheckable).named("master.confirmView"),
              Item("Confirm ~Delete", kConfirmDelete, {}, kCheckable).named("master.confirmDelete"),
              Item("Delete for ~Good", kDeleteForGood, {}, kCheckable)
                  .named("master.deleteForGood"),
              Item("Don't Confirm ~Exit", kDontConfirmExit, {}, kCheckable)
                  .named("master.dontConfirmExit"),
              Item("~Keep Archive after Convert", kConvertKeepsOld, {}, kCheckable)
                  .named("master.convertKeepsOld"),
            EndSubmenu(),
            Submenu("~Default Exec Level"),
              Item("Run ~Immediate", kRunImmediate, {}, kCheckable).named("master.runImmediate"),
              Item("Run w/ ~Args", kRunWithArgs, {}, kCheckable).named("master.runWithArgs"),
              Item("Run w/ ~Options", kRunWithOptions, {}, kCheckable)
                  .named("master.runWithOptions"),
            EndSubmenu(),
            Submenu("M~iscellaneous"),
              Item("~Descending sort", kDescending, {}, kCheckable).named("master.descending"),
              Item("~Small Font", kSmallFont, {}, kCheckable).named("master.smallFont"),
              Item("Use ~Foreground", kUseForeground, {}, kCheckable).named("master.useForeground"),
              Item("~Extended select boxes", kExtendedSelect, {}, kCheckable)
                  .named("master.extendedSelect"),
              Item("Save ~Trees", kSaveTrees, {}, kCheckable).named("master.saveTrees"),
              Item("~Use any listed archiver", kUseAnyArchiver, {}, kCheckable)
                  .named("master.useAnyArchiver"),
              Item("~Info in file boxes", kInfoInFileBoxes, {}, kCheckable)
                  .named("master.infoInFileBoxes"),
              Item("~Autosave", kAutosave, {}, kCheckable).named("master.autosave"),
              Item("Classic ~Keys", kClassicKeys, {}, kCheckable).named("master.classicKeys"),
              Item("Classic info ~lines", kClassicInfo, {}, kCheckable)
                  .named("master.classicInfo"),
              Item("Sizes in u~nits", kSizeUnits, {}, kCheckable).named("master.sizeUnits"),
            EndSubmenu(),
          EndSubmenu(),
          Item("~Save Position", kSavePosition).named("master.savePosition"),
          Separator(),
          Item("Save ~Everything", kSaveEverything).named("master.saveEverything"),
        Menu("~Misc"),
          Item("~Build Archive", kBuildArchive, {Qt::Key_F7, ctrl | Qt::Key_B})
              .named("master.buildArchive"),
          Item("~Group Manager", kGroupManager, {Qt::Key_F8, ctrl | Qt::Key_G})
              .named("master.groupManager"),
          Item("Mass ~File Mgmt", kMassFileMgmt, {Qt::Key_F5, ctrl | Qt::Key_F})
              .named("master.massFileMgmt"),
          Item("~Command prompt", kCommandPrompt, Qt::Key_F9)
              .named("master.commandPrompt"),
          Item("Cl~one", kClone).named("master.clone"),
          Item("Gre~p", kGrep, ctrl | shift | Qt::Key_G).named("master.grep"),
          Separator(),
          Submenu("~System Commands"),
            Item("~Save Apps", kSaveApps).named("master.saveApps"),
            Item("S~witchlist", kSwitchlist).named("master.switchlist"),
            Item("~Minimize all", kMinimizeAll).named("master.minimizeAll"),
            Item("~Restore all", kRestoreAll).named("master.restoreAll"),
            Item("~Priority", kPriority).named("master.priority"),
            Item("Objects", kObjects).named("master.objects"),
          EndSubmenu(),
          Separator(),
          Item("~About", kAbout).named("master.about"),
        Menu("~End"),
          Item("~End", kEnd, Qt::Key_F3).named("master.end"),
          Item("~Resume", kResume).named("master.resume"),
        BarItem("F1=Help", kHelp, Qt::Key_F1).named("master.help"),
        Popup(kDirectoryPopup),
          Item("~Delete", kDirDelete),
          Item("~Copy", kDirCopy),
          Item("~Move/Rename", kDirMove),
          Item("M~ake", kDirMake),
          Item("~Tree", kTree),
        Popup(kFilePopup),
          Item("~View", kView),
          Item("~ArcView", kArcView),
          Item("~Delete", kDelete),
          Item("~Undo last delete", kUndoDelete),
          Item("~Copy", kCopy),
          Item("~Move", kMove),
          Item("~Rename", kRename),
          Item("~Print", kPrint),
          Item("A~ttribs", kAttribs),
          Item("Des~ktop", kDesktop),
          Item("~Edit", kEdit),
          Item("Comma~nd", kCommand),
          Item("E~xec", kExec, ctrl | Qt::Key_X).named("master.exec"),
          Separator(),
          Item("~Build archive", kBuildArchive),
        Popup(kMaskPopup),
          Item("~Add Mask", kAddMask),
          Item("~Delete Mask", kDeleteMask),
          Item("~Save Masks", kSaveMasks),
        Popup(kDrivePopup),
          Item("Disk ~Info", kDiskInfo),
        Keys(kKeysHelp, ctrl | Qt::Key_K).named("master.keysHelp"),
        Keys(kNextControl, Qt::Key_Tab).named("master.nextControl"),
        Keys(kPreviousControl, {Qt::Key_Backtab, shift | Qt::Key_Backtab})
            .named("master.previousControl"),
        Keys(kPreviousControl, shift | Qt::Key_Tab),
        Keys(kEnter, {Qt::Key_Return, Qt::Key_Enter}).named("master.enter"),
        Keys(kEscape, Qt::Key_Escape).named("master.escape"),
        Keys(kListDelete, Qt::Key_Delete, kListOnly).named("master.listDelete"),
        Keys(kListDeleteForGood, shift | Qt::Key_Delete, kListOnly)
            .named("master.listDeleteForGood"),
        Keys(kToggleMark, {Qt::Key_Insert, Qt::Key_Space}, kListOnly).named("master.toggleMark"),
        Keys(kParentDirectory, Qt::Key_Backspace, kListOnly).named("master.parentDirectory"),
    };
    // The macro keys are appended after the literal entries and use the same "master" prefix as
    // the `.named` ids above.
    AddMacroKeys(t, kMacro, QStringLiteral("master"));
    return t;
  }();
  // Every call after the first returns the same table without rebuilding it.
  return table;
}

// The entries pair up with the defaults. kRescan takes F2, which is kRename's default, and
// kRename's entry keeps only Ctrl+Shift+R. kCommandPrompt adds Ctrl+Z, kUndoDelete's default, and
// kUndoDelete's entry keeps only Alt+Backspace. kExecWithArgs keeps both of its keys but lists
// Ctrl+Alt+F2 first.
const KeyOverrides& MasterWindow::classicKeys() {
  static const KeyOverrides keys = {
      {kRescan, {Qt::Key_F2, Qt::CTRL | Qt::Key_R}},
      {kRename, Qt::CTRL | Qt::SHIFT | Qt::Key_R},
      {kExecWithArgs, {Qt::CTRL | Qt::ALT | Qt::Key_F2, Qt::CTRL | Qt::SHIFT | Qt::Key_X}},
      {kCommandPrompt, {Qt::Key_F9, Qt::CTRL | Qt::Key_Z}},
      {kUndoDelete, Qt::ALT | Qt::Key_Backspace},
  };
  // Built once like the command table, and never changed afterwards.
  return keys;
}

}  // namespace qx
