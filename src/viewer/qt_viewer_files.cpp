// The file commands of the viewer window: reading, writing, New, Load, Import,
// Save, Save As, Export and Change Name.
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <sys/stat.h>
#include <unistd.h>

#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "platform/qt_desktop.h"
#include "viewer/qt_byte_editor.h"
#include "viewer/qt_file_prompt.h"
#include "viewer/qt_long_task.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/utf8_bytes.h"
#include "viewer/viewer_file_io.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

// A save shows its progress once it has taken this long.
constexpr int kSaveProgressDelayMs = 1000;

}  // namespace

// Reads `name` (or, when it is empty or `ask`, a file the user chooses) into
// `bytes`; what was read before a failure is kept there.
int ViewerWindow::readFile(bool quiet, bool ask, std::string& bytes) {
  std::string path = record_.name;
  if (path.empty() || ask) {
    const auto chosen = AskFileName(this, kEnterFilename, QStringLiteral("Load"), record_.name,
                                    FilePurpose::Open);
    if (!chosen) return kIoCannotOpen;
    path = *chosen;
  }
  record_.loadedName = path;
  return readFileAt(path, bytes, quiet);
}

int ViewerWindow::readFileAt(const std::string& path, std::string& bytes, bool quiet) {
  QScopedValueRollback busy(busy_, true);
  bool quitSeen = false;
  const int result = [&] {
    const PointerGuard wait(desktop_, Pointer::Wait);
    return ReadViewerFile(desktop_, QtDesktop::idOf(this), path, quiet, bytes, quitSeen);
  }();
  if (quitSeen) desktop_.requestQuit();
  return result;
}

// Writes the whole text or the selection to `name`, or with `ask` or without a
// name to a file the user chooses, overwriting it or appending to it.
int ViewerWindow::writeFile(bool selection, bool ask) {
  const WindowId self = QtDesktop::idOf(this);
  std::string path = record_.name;
  bool append = false;
  if (path.empty() || ask) {
    const auto chosen = AskFileName(this, kEnterFilename, QStringLiteral("Save"),
                                    selection ? std::string() : record_.name, FilePurpose::Save);
    if (!chosen) return kIoCancelled;
    path = *chosen;
    if (PathExists(path)) {
      if (!IsRegularFile(path)) {
        Tell(desktop_, self, msg::kNotNormalFile);
        return kIoCancelled;
      }
      const Answer answer = Tell(desktop_, self, msg::kOverwriteOrAppend, path);
      if (answer != Answer::Yes && answer != Answer::No) return kIoCancelled;
      append = answer == Answer::No;
    }
    if (record_.name.empty() && !selection) {
      record_.name = path;
      setTitle();
    }
  }
  return writeTo(path, selection, append);
}

// Writes the whole text or the selection to `path`.
int ViewerWindow::writeTo(const std::string& path, bool selection, bool append) {
  const WindowId self = QtDesktop::idOf(this);
  const bool empty = record_.readOnly ? !pager_->hasSelection() : !editor_->hasSelectedText();
  if (selection && empty) {
    Tell(desktop_, self, msg::kNoTextSelected);
    return kIoDone;
  }
  QScopedValueRollback busy(busy_, true);
  // The text stays as it is while the windows run.
  editor_->setReadOnly(true);
  const auto editable = qScopeGuard([this] { editor_->setReadOnly(false); });
  const std::optional<SaveText> text = textToSave(selection);
  if (!text) return kIoCancelled;
  const int result = [&] {
    LongTask task(desktop_, this, QStringLiteral("Saving..."), 1000, kSaveProgressDelayMs);
    return WriteViewerFile(desktop_, self, path, text->bytes(), append,
                           [&](std::size_t done, std::size_t total) {
                             return task.step(std::size_t(double(done) / total * 1000));
                           });
  }();
  // A text saved as UTF-8 is UTF-8 from now on.
  if (result == kIoDone && !selection) fileEncoding_ = text->encoding;
  return result;
}

std::optional<ViewerWindow::SaveText> ViewerWindow::textToSave(bool selection) {
  SaveText text;
  if (record_.readOnly) {
    if (selection) text.owned = pager_->selectedBytes();
    text.view = buffer_.bytes();
    text.encoding = buffer_.encoding();
  } else {
    if (selection) text.owned = editor_->selectedBytes();
    text.view = editor_->bytes();
  }
  if (text.encoding == fileEncoding_) return text;
  // UTF-8 text of a Latin-1 file: written in Latin-1 when it can be, never
  // as a mix of the two.
  std::string latin1;
  const Conversion conversion = [&] {
    LongTask task(desktop_, this, QStringLiteral("Saving..."), text.bytes().size(),
                  kSaveProgressDelayMs);
    return Utf8ToLatin1(text.bytes(), latin1, [&](std::size_t done) { return task.step(done); });
  }();
  if (conversion == Conversion::Stopped) return std::nullopt;
  if (conversion == Conversion::Done) return SaveText{std::move(latin1), {}, TextEncoding::Latin1};
  latin1 = std::string();
  if (Tell(desktop_, QtDesktop::idOf(this), msg::kSaveAsUtf8) != Answer::Ok)
    return std::nullopt;
  return text;
}

int ViewerWindow::save(bool ask, bool autosave) {
  if (!ask && !record_.name.empty() && changedOnDisk()) {
    if (autosave) return saveBeside();
    const Answer answer = Tell(desktop_, QtDesktop::idOf(this), msg::kChangedOnDisk, record_.name);
    if (answer == Answer::Reload) reload(true);
    if (answer != Answer::Overwrite) return kIoCancelled;
  }
  const int result = writeFile(false, ask);
  if (result == kIoDone) {
    editor_->markSaved();
    editsUnsaved_ = false;
    setChanged(false);
    rememberDisk();
    // The backup's text is in the file now.
    if (!restoredFrom_.empty() && !ask) unlink(restoredFrom_.c_str());
    restoredFrom_.clear();
  }
  return result;
}

void ViewerWindow::offerLeftOverBackup() {
  restoredFrom_.clear();
  if (record_.name.empty()) return;
  const std::optional<std::string> backup = LeftOverBackup(BackupDirectory(), record_.name);
  if (!backup ||
      Tell(desktop_, QtDesktop::idOf(this), msg::kLeftOverBackup, record_.name, *backup) !=
          Answer::Yes)
    return;
  std::string bytes;
  if (readFileAt(*backup, bytes) != kIoDone) return;
  takeBytes(std::move(bytes));
  restoredFrom_ = *backup;
  editor_->markChanged();
  setChanged(true);
  editsUnsaved_ = record_.readOnly;
}

bool ViewerWindow::changedOnDisk() const {
  const std::optional<DiskStamp> now = ReadDiskStamp(record_.name);
  return now && now != diskStamp_;
}

void ViewerWindow::rememberDisk() {
  diskStamp_ = record_.name.empty() ? std::nullopt : ReadDiskStamp(record_.name);
  toldSavedBeside_ = false;
}

// An automatic save never overwrites what another writer left: the text goes
// beside the file, and the user hears of it once.
int ViewerWindow::saveBeside() {
  const std::string beside = AutosavePath(record_.name);
  // The name is QX's choice, so what stands there must be QX's own earlier
  // save: a link or another user's file planted there is not written through.
  struct stat st {};
  if (lstat(beside.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != geteuid())) {
    if (!toldSavedBeside_)  // once, not at each automatic save
      Tell(desktop_, QtDesktop::idOf(this), msg::kAutosaveBesideRefused, record_.name, beside);
    toldSavedBeside_ = true;
    return kIoCancelled;
  }
  const int result = writeTo(beside, false, false);
  if (result == kIoDone && !toldSavedBeside_) {
    toldSavedBeside_ = true;
    Tell(desktop_, QtDesktop::idOf(this), msg::kAutosavedBeside, record_.name, beside);
  }
  return result;
}

void ViewerWindow::reload(bool asked) {
  if (record_.name.empty()) return;
  if (!asked && (editsUnsaved_ || (!record_.readOnly && editor_->isChanged())) &&
      Tell(desktop_, QtDesktop::idOf(this), msg::kLoseChanges) != Answer::Yes)
    return;
  const long position = cursorPosition();
  if (record_.readOnly) {
    if (loadForViewing(false) == kIoCannotOpen) return;
  } else {
    std::string bytes;
    if (readFile(false, false, bytes) != kIoDone) return;
    takeBytes(std::move(bytes));
  }
  setChanged(false);
  editsUnsaved_ = false;
  rememberDisk();
  // The place is kept once the text reaches it.
  if (std::size_t(position) > buffer_.bytes().size()) awaitWholeText();
  selectText(position, position);
}

void ViewerWindow::newText() {
  if (TheFrame().settings.confirmDelete && editor_->isChanged() &&
      Tell(desktop_, QtDesktop::idOf(this), msg::kWipeText) != Answer::Yes)
    return;
  takeBytes({});
  record_.name.clear();
  setTitle();
  setChanged(false);
}

void ViewerWindow::load() {
  if (TheFrame().settings.confirmDelete && editor_->isChanged() &&
      Tell(desktop_, QtDesktop::idOf(this), msg::kLoseChanges) != Answer::Yes)
    return;
  takeBytes({});
  std::string bytes;
  const int result = readFile(false, true, bytes);
  record_.name = result == kIoDone ? record_.loadedName : std::string();
  takeBytes(std::move(bytes));
  rememberDisk();
  offerLeftOverBackup();
  setTitle();
  setChanged(false);
}

void ViewerWindow::import() {
  selectText(cursorPosition(), cursorPosition());
  std::string bytes;
  readFile(false, true, bytes);
  if (bytes.empty()) return;
  editor_->insertBytes(IsValidUtf8(bytes) ? bytes : Latin1ToUtf8(bytes));
}

void ViewerWindow::exportSelection() { writeFile(true, true); }

void ViewerWindow::changeName() {
  const WindowId self = QtDesktop::idOf(this);
  const auto chosen = AskFileName(this, QStringLiteral("QX:  Enter new filename"),
                                  QStringLiteral("Change"), record_.name, FilePurpose::Save);
  if (!chosen) return;
  if (PathExists(*chosen)) {
    if (!IsRegularFile(*chosen)) {
      Tell(desktop_, self, msg::kNotNormalFile);
      return;
    }
    if (Tell(desktop_, self, msg::kOverwrite, *chosen) != Answer::Yes)
      return;
  }
  record_.name = *chosen;
  rememberDisk();  // the user chose to write over that file as it is
  setTitle();
  editor_->markChanged();
  setChanged(true);
}

}  // namespace qx
