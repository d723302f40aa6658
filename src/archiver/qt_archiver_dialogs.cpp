// The archiver dialogs as other windows open them.

#include "archiver/archiver_details_dialog.h"
#include "archiver/archiver_dialogs.h"
#include "archiver/archiver_entry_check.h"
#include "archiver/archivers.h"
#include "archiver/select_archiver_dialog.h"
#include "frame/frame_state.h"
#include "frame/work_directory.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {

// The first archiver of a run that started without any: archive functions
// come on, with the work directory start-up would have made in the start
// directory. Declining to reuse a left-over one keeps them off rather than
// ending QX with its other windows open.
void TurnOnArchiveFunctions(Desktop& desktop, Archivers& archivers) {
  const WorkDirectory& work = TheWorkDirectory();
  if (!work.name.empty()) {
    archivers.archiversLoaded = true;
    return;
  }
  archivers.archiversLoaded = PrepareWorkDirectory(desktop, true, TheFrame().RunningAsShell,
                                                   WorkDirRefusal::KeepRunning,
                                                   work.startDirectory);
}

}  // namespace

bool EditArchiver(Desktop& desktop, WindowId owner, ArcTypeList& list,
                  const EditArchiverRecord& record) {
  if (!record.type) return false;
  ArchiverDetailsDialog dialog(desktop, QtDesktop::widgetOf(owner), list, record);
  // The entry is checked once the dialog is up, so that the warnings belong to it.
  return RunDialog(dialog, [&] {
           CheckArchiverEntry(desktop, QtDesktop::idOf(&dialog), *record.type);
         }) == QDialog::Accepted;
}

bool SelectArchiver(Desktop& desktop, WindowId owner, const ArcTypeList& list,
                    const ArcType*& choice) {
  const SelectUse use = choice ? SelectUse::Creating : SelectUse::AnyEntry;
  SelectArchiverDialog dialog(desktop, QtDesktop::widgetOf(owner), list, use,
                              TheFrame().settings.useAnyArchiver);
  const bool taken = RunDialog(dialog) == QDialog::Accepted;
  choice = taken ? dialog.chosen() : nullptr;
  return taken;
}

bool AddArchiver(Desktop& desktop, WindowId owner) {
  ArcType added;
  added.oldSizePos = added.newSizePos = added.datePos = added.namePos = 0;
  Archivers& archivers = TheArchivers();
  if (!EditArchiver(desktop, owner, archivers.arcTypes,
                    {&added, std::nullopt, std::nullopt, /*adding=*/true}))
    return false;
  if (!archivers.archiversLoaded) TurnOnArchiveFunctions(desktop, archivers);
  return true;
}

void EditChosenArchiver(Desktop& desktop, WindowId owner) {
  ArcTypeList& list = TheArchivers().arcTypes;
  const ArcType* choice = nullptr;
  if (SelectArchiver(desktop, owner, list, choice))
    EditArchiver(desktop, owner, list, {&list.edit(choice), std::nullopt, std::nullopt, false});
}

}  // namespace qx
