#pragma once
// The viewer/editor window: a text shown for viewing or edited, with menu 1000,
// its key table, the status line, bookmarks, search and the file commands.
// Viewing mode shows the file's bytes through a TextPageView; editing mode
// holds them in a ByteEditor. Only the control of the present mode holds the
// text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "frame/window_features.h"
#include "frame/qt_command_window.h"
#include "viewer/disk_stamp.h"
#include "viewer/text_buffer.h"
#include "viewer/viewer_record.h"

class QAction;
class QLabel;
class QStackedWidget;
class QTimer;

namespace qx {

class ByteEditor;
class TextPageView;

// Opens a viewer on `name` (empty: the file dialog asks) with the options of
// ViewerOption. Nothing when no window opens: a missing file with
// kViewerMustExist, or a viewer for viewing without a name. Its macro keys
// go to `later`.
QWidget* OpenViewerWindow(Desktop& desktop, WindowFeatures& features, const std::string& name,
                          unsigned options);

class ViewerWindow : public CommandWindow {
  Q_OBJECT

 public:
  // Commands of menu 1000 and the key table.
  enum Command {
    kNew = 1001, kLoad, kOpen, kImport, kSave, kSaveAs, kExport, kChangeName, kReload,
    kUndo = 1011, kCopy, kCut, kPaste, kClear, kDeleteLine, kSelectAll, kDeselectAll, kRedo,
    kFindFirst = 1021, kFindNext, kInsensitive, kGrep, kJump,
    kWrap = 1031, kFont, kSavePos, kReadOnly,
    kBookmarkSave = 1041,     // + 0 to 9
    kBookmarkRestore = 1051,  // + 0 to 9
    kExit = 1061, kResume, kHelp, kKeysHelp, kEscape,
    kMacro = 1101,  // + 0 to 23
  };

  // Menu 1000 and its key table.
  static const CommandTable& commandTable();
  // The keys of the "Classic Keys" toggle: Ctrl+X exports, Ctrl+C changes the
  // name, Ctrl+Y deletes the line; the clipboard moves to Ctrl+Ins/Shift+Del.
  static const KeyOverrides& classicKeys();

  ViewerWindow(Desktop& desktop, WindowFeatures& features, ViewerRecord record);
  ~ViewerWindow() override;

  void runCommand(int command) override;

  const ViewerRecord& record() const { return record_; }
  QLabel* statusField(int index) const { return status_[index]; }
  ByteEditor* editor() const { return editor_; }
  TextPageView* pager() const { return pager_; }
  // The control that shows the text in the present mode.
  QWidget* textControl() const;
  // The text as it would be saved now.
  std::string textBytes() const;
  long cursorPosition() const;
  std::size_t firstVisibleLine() const;
  QTimer* saveTimer() const { return saveTimer_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Window, menu and keys.
  void buildMenus();
  void useToggledKeys();
  void buildStatusLine();
  void applyViewerFont();
  void applySavedPosition();
  void setMode(bool readOnly);
  void showMode();
  void showModeStatus();
  void setTitle();
  void setChanged(bool changed);
  void onTextChanged();

  // The text control of the present mode.
  long anchorPosition() const;
  void selectText(long anchor, long cursor);
  std::size_t lineCount() const;
  long lineStartPosition(std::size_t line) const;
  std::size_t lineOfPosition(long position) const;
  void showLineFirst(std::size_t line);
  void showBuffer();
  bool fillEditor();
  bool takeEditorText();
  int loadForViewing(bool quiet);
  void onTextArrived();
  // Waits for the rest of a file being read, for a command that needs all of
  // it; false when the user stopped waiting.
  bool awaitWholeText();

  // Commands.
  bool editingOnly(int command) const;
  void toggleWrap();
  void toggleInsensitive();
  void chooseFont();
  void restoreBookmark(std::size_t index);
  void jumpToLine();
  void copyToClip();
  void runMacro(int number);

  // Files.
  // The text or the selection as it is to be written: in the file's encoding,
  // or as UTF-8 when that cannot hold it and the user agrees.
  struct SaveText {
    std::optional<std::string> owned;
    std::string_view view;  // when not owned: the text where it lies
    TextEncoding encoding = TextEncoding::Utf8;
    std::string_view bytes() const { return owned ? std::string_view(*owned) : view; }
  };
  std::optional<SaveText> textToSave(bool selection);
  void takeBytes(std::string bytes);
  int readFile(bool quiet, bool ask, std::string& bytes);
  int readFileAt(const std::string& path, std::string& bytes, bool quiet = false);
  int writeFile(bool selection, bool ask);
  int writeTo(const std::string& path, bool selection, bool append);
  // Save and Save As (`ask`); an automatic save with `autosave`. A file that
  // another writer changed is overwritten only when the user says so.
  int save(bool ask, bool autosave = false);
  bool changedOnDisk() const;
  void rememberDisk();
  int saveBeside();
  // Reads the file again; the text's changes go, after a question unless `asked`.
  void reload(bool asked);
  // A file just read that an interrupted save left a backup of: says where
  // it is and, if the user wants, takes the backup's text to be saved.
  void offerLeftOverBackup();
  void newText();
  void load();
  void import();
  void exportSelection();
  void changeName();

  // Search.
  enum class Found { Yes, No, Stopped };
  Found search(long start, bool replaceEvery);
  bool askReplace();
  void notFound();
  void findFirst();
  void findNext();

  WindowFeatures& features_;
  ViewerRecord record_;
  TextBuffer buffer_;  // the text in viewing mode; empty in editing mode
  TextEncoding fileEncoding_ = TextEncoding::Utf8;  // how the file holds its text
  QStackedWidget* stack_;
  TextPageView* pager_;
  ByteEditor* editor_;
  std::array<QLabel*, 3> status_{};
  QTimer* saveTimer_;
  bool busy_ = false;     // a file is being read or written
  bool loading_ = false;  // text changes are not the user's
  // Edits carried into viewing mode that no file holds yet: closing still asks.
  bool editsUnsaved_ = false;
  std::optional<DiskStamp> diskStamp_;  // the file as last read or saved here
  bool toldSavedBeside_ = false;        // autosaves beside the file were announced
  std::string restoredFrom_;  // the left-over backup whose text this is, until it is saved
};

}  // namespace qx
