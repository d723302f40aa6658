/*
 * Builds and runs one viewer/editor window. A stacked widget shows either a TextPageView over a
 * TextBuffer, for viewing, or a ByteEditor, for editing, and switching modes moves the whole text
 * between the two, piece by piece under a LongTask the user can cancel. In viewing mode the buffer
 * may still be filling from a background read, so commands that need the whole text first call
 * awaitWholeText. busy_ is set during these long steps, and runCommand and closeEvent refuse to
 * act while it is set. Cursor, anchor and bookmarks count in the units of the present control and
 * are converted when the mode changes.
 */
#include "viewer/viewer_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "frame/qt_command_table.h"
#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "platform/path_search.h"
#include "platform/qt_dialog_runner.h"
#include "viewer/qt_byte_editor.h"
#include "viewer/qt_file_prompt.h"
#include "viewer/qt_long_task.h"
#include "viewer/qt_text_codec.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/viewer_file_io.h"

namespace qx {

namespace {

constexpr int kHelpPanelViewer = 56;
constexpr int kHelpPanelKeys = 9;
// The editor takes the text in pieces of this size, the windows repainting
// between them.
constexpr std::size_t kFillPiece = 1 << 20;
// Passed to LongTask as the delay before progress shows, for moving the text between the buffer
// and the editor.
constexpr int kProgressDelayMs = 1000;
// A command that needs the whole of a file still being read waits this long
// before it shows its progress, and looks at the windows this often meanwhile.
constexpr int kWaitProgressDelayMs = 200;
constexpr int kWaitSliceMs = 20;

// The items disabled in viewing mode.
constexpr int kEditingItems[] = {
    ViewerWindow::kNew,  ViewerWindow::kLoad,       ViewerWindow::kOpen,
    ViewerWindow::kImport, ViewerWindow::kSave,     ViewerWindow::kSaveAs,
    ViewerWindow::kChangeName, ViewerWindow::kUndo, ViewerWindow::kRedo, ViewerWindow::kCut,
    ViewerWindow::kPaste, ViewerWindow::kDeleteLine, ViewerWindow::kClear,
};

// Appends `text` to `out` a piece at a time, the task stepping between; false
// when it was stopped.
bool CopyInPieces(std::string_view text, std::string& out, LongTask& task) {
  // The output is emptied and reserved once, so the appends below never reallocate.
  out.clear();
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); at += kFillPiece) {
    out.append(text.substr(at, kFillPiece));
    // The count reported is the end of the piece as if it were full: a 2.5 MiB text steps at 1, 2
    // and 3 MiB.
    if (!task.step(at + kFillPiece)) return false;
  }
  return true;
}

// The font chosen last in this process, for viewers opened later.
std::optional<QFont>& ChosenFont() {
  // Shared by every viewer in the process; empty until a font is chosen, when the settings decide
  // instead.
  static std::optional<QFont> font;
  return font;
}

}  // namespace

// Checks and completes the name before any window exists. It returns the new window, which deletes
// itself on close, or nullptr when nothing opens.
QWidget* OpenViewerWindow(Desktop& desktop, WindowFeatures& features, const std::string& given,
                          unsigned options) {
  ViewerRecord record;
  // An empty name becomes "*", so the pattern test below always asks for a file.
  std::string name = given.empty() ? std::string("*") : given;
  if (!given.empty()) {
    std::error_code ec;
    // On failure ec is set and the name stays as given; lexically_normal removes "." and ".."
    // parts.
    const auto full = std::filesystem::absolute(given, ec).lexically_normal();
    // With kViewerMustExist, a path that cannot be made absolute is refused as well.
    if ((options & kViewerMustExist) && (ec || !std::filesystem::is_regular_file(full, ec))) {
      Tell(desktop, kDesktopWindow, msg::kCantFindOrOpen, given);
      return nullptr;
    }
    if (!ec) name = full.string();
  }
  // "*" and "?" are ordinary characters in Linux file names: a name holding
  // them is a pattern for the file dialog only when no such file exists.
  std::error_code ec;
  // A cancelled dialog gives an empty name, which only an editor can start with.
  if (name.find_first_of("*?") != std::string::npos &&
      (given.empty() || !std::filesystem::is_regular_file(name, ec)))
    name = AskFileName(nullptr, kEnterFilename, QStringLiteral("Load"), name, FilePurpose::Open)
               .value_or("");
  record.locked = options & kViewerLocked;
  record.keepPlace = options & kViewerKeepPlace;
  // Locked wins over kViewerEdit: a locked window always opens in viewing mode.
  record.readOnly = !(options & kViewerEdit) || record.locked;
  // A viewer needs a file to show; an editor may start untitled.
  if (record.readOnly && name.empty()) return nullptr;
  // A file we may not read would show as an empty text, and an editor's Save
  // would then replace it by nothing. An editor may name a file not made yet.
  if (!name.empty() && (record.readOnly || PathExists(name)) && !CanReadFile(name)) {
    Tell(desktop, kDesktopWindow, msg::kCantOpenFile, name);
    return nullptr;
  }
  record.name = name;
  auto* window = new ViewerWindow(desktop, features, std::move(record));
  // Qt deletes the window when it closes, so no caller owns the returned pointer.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->activateWindow();
  return window;
}

ViewerWindow::ViewerWindow(Desktop& desktop, WindowFeatures& features, ViewerRecord record)
    : CommandWindow(desktop, commandTable()),
      features_(features),
      record_(std::move(record)),
      stack_(new QStackedWidget(this)),
      pager_(new TextPageView(stack_)),
      editor_(new ByteEditor(stack_)),
      saveTimer_(new QTimer(this)) {
  setTitle();
  resize(720, 520);
  stack_->addWidget(pager_);
  stack_->addWidget(editor_);
  editor_->setWrapMode(QsciScintilla::WrapWord);
  pager_->setBuffer(&buffer_);
  connect(editor_, &QsciScintilla::textChanged, this, &ViewerWindow::onTextChanged);
  buildMenus();
  useToggledKeys();
  // The status labels must exist before showMode and setChanged below write into them.
  buildStatusLine();
  applyViewerFont();

  if (!record_.name.empty() && record_.readOnly) {
    // Viewing shows the first bytes at once and reads the rest in the background; quiet keeps an
    // open failure from being reported here.
    loadForViewing(true);
  } else {
    std::string bytes;
    // An editor reads the whole file now, or starts empty when untitled, and takes it through the
    // buffer, from which showBuffer fills the editor.
    if (!record_.name.empty()) readFile(false, false, bytes);
    takeBytes(std::move(bytes));
  }
  rememberDisk();
  showMode();
  // The window starts unchanged whatever the loading did.
  setChanged(false);
  offerLeftOverBackup();

  const auto& settings = TheFrame().settings;
  connect(saveTimer_, &QTimer::timeout, this, [this] {
    // Auto-save acts only on a named file in editing mode with edits, and never during a long
    // step.
    if (!busy_ && !record_.name.empty() && !record_.readOnly && editor_->isChanged())
      save(false, true);
  });
  // An interval of zero or less turns auto-save off.
  if (settings.editorSaveInterval > 0) saveTimer_->start(settings.editorSaveInterval);
  keepPosition(kViewPosKey, true);
  applySavedPosition();
}

ViewerWindow::~ViewerWindow() = default;

const CommandTable& ViewerWindow::commandTable() {
  static const CommandTable table = [] {
    const auto ctrl = Qt::CTRL, shift = Qt::SHIFT;
    CommandTable t = {
        Menu("~File"),
          Item("~New", kNew, ctrl | shift | Qt::Key_N).named("viewer.new"),
          Item("~Load", kLoad, ctrl | Qt::Key_L).named("viewer.load"),
          Item("~Open", kOpen, ctrl | Qt::Key_O).named("viewer.open"),
          Item("~Import", kImport, ctrl | Qt::Key_I).named("viewer.import"),
          Item("~Save", kSave, ctrl | Qt::Key_S).named("viewer.save"),
          Item("Save ~As", kSaveAs, ctrl | shift | Qt::Key_S).named("viewer.saveAs"),
          Item("~Export", kExport, ctrl | shift | Qt::Key_E).named("viewer.export"),
          Item("~Change Name", kChangeName, ctrl | shift | Qt::Key_M).named("viewer.changeName"),
          Item("~Reload from disk", kReload).named("viewer.reload"),
        Menu("~Edit"),
          Item("~Undo", kUndo, ctrl | Qt::Key_Z).named("viewer.undo"),
          Item("~Redo", kRedo, {ctrl | Qt::Key_Y, ctrl | shift | Qt::Key_Z})
              .named("viewer.redo"),
          Item("~Copy to Clip", kCopy, ctrl | Qt::Key_C).named("viewer.copy"),
          Item("Cu~t to Clip", kCut, ctrl | Qt::Key_X).named("viewer.cut"),
          Item("~Paste from Clip", kPaste, ctrl | Qt::Key_V).named("viewer.paste"),
          Item("C~lear", kClear).named("viewer.clear"),
          Item("~Delete line to Clip", kDeleteLine, ctrl | shift | Qt::Key_K).named("viewer.deleteLine"),
          Item("~Select All", kSelectAll, Qt::Key_F8).named("viewer.selectAll"),
          Item("D~eselect All", kDeselectAll, Qt::Key_F9).named("viewer.deselectAll"),
        Menu("~Search"),
          Item("~Find first", kFindFirst, {Qt::Key_F4, ctrl | Qt::Key_F}).named("viewer.findFirst"),
          Item("Find ~next", kFindNext, {Qt::Key_F5, ctrl | Qt::Key_N}).named("viewer.findNext"),
          Item("~Insensitive", kInsensitive, {Qt::Key_F6, ctrl | shift | Qt::Key_I}, kCheckable)
              .named("viewer.insensitive"),
          Item("Grep", kGrep, ctrl | shift | Qt::Key_G).named("viewer.grep"),
          Item("~Jump to line #", kJump, ctrl | Qt::Key_J).named("viewer.jump"),
        Menu("~Misc"),
          Item("~Wrap On", kWrap, {Qt::Key_F7, ctrl | Qt::Key_W}, kCheckable).named("viewer.wrap"),
          Item("Set ~Font", kFont, Qt::Key_F2).named("viewer.font"),
          Item("Save ~Pos", kSavePos).named("viewer.savePos"),
          Item("~Read Only", kReadOnly, {}, kCheckable).named("viewer.readOnly"),
        Menu("~Bookmarks"),
    };
    // Ctrl+Shift+1..0 save, Ctrl+1..0 restore; with Shift the digit keys give
    // these characters on a US keyboard.
    const Qt::Key shifted[] = {Qt::Key_Exclam,    Qt::Key_At,         Qt::Key_NumberSign,
                               Qt::Key_Dollar,    Qt::Key_Percent,    Qt::Key_AsciiCircum,
                               Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft,
                               Qt::Key_ParenRight};
    // Item 10 is labelled "1~0" and the others " ~1" to " ~9".
    auto label = [](int i) { return i == 9 ? QStringLiteral("1~0") : QStringLiteral(" ~%1").arg(i + 1); };
    // Indexes 0 to 8 give the keys 1 to 9 and index 9 gives 0; Qt's digit keys are consecutive
    // codes.
    auto digit = [](int i) { return Qt::Key(i == 9 ? Qt::Key_0 : Qt::Key_1 + i); };
    t.push_back(Submenu("~Save position"));
    for (int i = 0; i < 10; ++i)
      t.push_back(Item(label(i), kBookmarkSave + i,
                       {ctrl | shift | digit(i), ctrl | shift | shifted[i]}, kCheckable)
                      .named(QStringLiteral("viewer.bookmarkSave%1").arg(i + 1)));
    t.push_back(EndSubmenu());
    t.push_back(Submenu("~Restore position"));
    for (int i = 0; i < 10; ++i)
      t.push_back(Item(label(i), kBookmarkRestore + i, ctrl | digit(i))
                      .named(QStringLiteral("viewer.bookmarkRestore%1").arg(i + 1)));
    t.push_back(EndSubmenu());
    // The Exit menu, the Help item and the keys without menu items come after the bookmark
    // submenus in the table.
    t.insert(t.end(), {
        Menu("E~xit"),
          Item("E~xit", kExit, Qt::Key_F3).named("viewer.exit"),
          Item("~Resume", kResume).named("viewer.resume"),
        BarItem("F1=Help", kHelp, Qt::Key_F1).named("viewer.help"),
        Keys(kKeysHelp, ctrl | Qt::Key_K).named("viewer.keysHelp"),
        Keys(kEscape, Qt::Key_Escape).named("viewer.escape"),
    });
    AddMacroKeys(t, kMacro, QStringLiteral("viewer"));
    return t;
  }();
  return table;
}

void ViewerWindow::buildMenus() {
  // While a password is set, grep could open any file for editing.
  menuItem(kGrep)->setEnabled(TheFrame().settings.passwordHash.empty());
  menuItem(kWrap)->setChecked(record_.wrap);
  menuItem(kInsensitive)->setChecked(record_.insensitive);
  menuItem(kReadOnly)->setEnabled(!record_.locked);

  // The check marks are set again each time the submenu opens: a checked item is a bookmark that
  // is set.
  connect(menus_.menuHolding(kBookmarkSave), &QMenu::aboutToShow, this, [this] {
    for (std::size_t i = 0; i < kBookmarks; ++i)
      menuItem(kBookmarkSave + int(i))->setChecked(record_.bookmarks[i].has_value());
  });
  // Only set bookmarks can be restored.
  connect(menus_.menuHolding(kBookmarkRestore), &QMenu::aboutToShow, this, [this] {
    for (std::size_t i = 0; i < kBookmarks; ++i)
      menuItem(kBookmarkRestore + int(i))->setEnabled(record_.bookmarks[i].has_value());
  });
  // close runs from a zero-delay timer, after the present event has been handled.
  endWithoutMenu(kExit, [this] { QTimer::singleShot(0, this, &QWidget::close); });
}

void ViewerWindow::buildStatusLine() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(stack_, 1);
  auto* line = new QWidget(central);
  auto* fields = new QHBoxLayout(line);
  fields->setContentsMargins(0, 0, 0, 0);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(8);
  font.setBold(true);
  // status_[0] shows Changed, status_[1] the mode and status_[2] Wrap.
  for (QLabel*& field : status_) {
    field = new QLabel(line);
    field->setFont(font);
    fields->addWidget(field, 1);
  }
  layout->addWidget(line);
  setCentralWidget(central);
  status_[2]->setText(record_.wrap ? QStringLiteral(" Wrap") : QString());
}

void ViewerWindow::applyViewerFont() {
  QFont font;
  // A font chosen in this process comes before the saved settings.
  if (ChosenFont()) {
    font = *ChosenFont();
  } else {
    const Settings& s = TheFrame().settings;
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The saved face is used only when it differs from a default Settings; the pixel height only
    // when it is positive.
    if (s.editorFontFace != Settings().editorFontFace) {
      font.setFamily(QString::fromStdString(s.editorFontFace));
      if (s.editorFontHeight > 0) font.setPixelSize(s.editorFontHeight);
    }
  }
  editor_->setFont(font);
  pager_->setFont(font);
}

// A viewer for viewing goes where the saved frame was; any other takes only its
// size and is placed by the window manager, which keeps it on the screen.
void ViewerWindow::applySavedPosition() {
  const auto saved = storedPosition();
  if (!saved) return;
  // An editor, or a viewer told to keep its place, takes the saved size only.
  if (!record_.readOnly || record_.keepPlace) {
    resize(saved->width, saved->height);
    return;
  }
  FramePosition place = *saved;
  // A stored frame is never restored minimized or maximized.
  place.minimized = place.maximized = false;
  desktop_.setFramePosition(QtDesktop::idOf(this), place);
}

void ViewerWindow::setTitle() { setWindowTitle(QString::fromStdString(ViewerTitle(record_.name))); }

void ViewerWindow::setChanged(bool changed) {
  record_.changed = changed;
  status_[0]->setText(changed ? QStringLiteral(" Changed") : QString());
}

void ViewerWindow::onTextChanged() {
  // loading_ keeps the filling of the editor from counting as an edit; Changed is set once, on the
  // first real edit.
  if (!loading_ && !record_.readOnly && !record_.changed) setChanged(true);
}

QWidget* ViewerWindow::textControl() const {
  return record_.readOnly ? static_cast<QWidget*>(pager_) : editor_;
}

std::string ViewerWindow::textBytes() const {
  // In viewing mode the buffer holds the bytes in the file's encoding.
  if (record_.readOnly) return std::string(buffer_.bytes());
  const std::string_view text = editor_->bytes();
  // The editor holds UTF-8; a Latin-1 file is written back in Latin-1 when the conversion
  // succeeds, and in UTF-8 when it does not.
  if (fileEncoding_ == TextEncoding::Latin1)
    if (auto latin1 = Utf8ToLatin1(text)) return std::move(*latin1);
  return std::string(text);
}

// Shows the buffer as the whole text, unchanged, in the control of the mode.
// An editor whose filling was cancelled leaves the text for viewing.
void ViewerWindow::showBuffer() {
  // loading_ stays set for the whole fill, so textChanged cannot mark the text changed.
  loading_ = true;
  // A cancelled fill turns the window back to viewing; setMode finds this from record_.readOnly.
  if (!record_.readOnly && !fillEditor()) record_.readOnly = true;
  if (record_.readOnly) {
    editor_->releaseText();
    pager_->setBuffer(&buffer_);
  } else {
    // Edits carried into viewing by takeEditorText mark the editor changed again, so Save and
    // closing still see them.
    if (editsUnsaved_) editor_->markChanged();
    editsUnsaved_ = false;
    // The editor holds the text now; the buffer is made again for viewing.
    buffer_.assign({}, buffer_.encoding());
  }
  loading_ = false;
  stack_->setCurrentWidget(textControl());
  // The editor, disabled while it was filled, gave the focus away.
  textControl()->setFocus();
}

// Puts the buffer into the editor piece by piece, as UTF-8; false when the
// user cancelled.
bool ViewerWindow::fillEditor() {
  // The view points into the buffer, which stays as it is until the fill is over.
  const std::string_view bytes = buffer_.bytes();
  const bool latin1 = buffer_.encoding() == TextEncoding::Latin1;
  QScopedValueRollback busy(busy_, true);
  // Nothing is typed into a text being filled.
  editor_->setEnabled(false);
  const auto enable = qScopeGuard([this] { editor_->setEnabled(true); });
  // The editor is told the size of the whole text, counted in editor positions.
  editor_->beginFill(buffer_.toEditorPosition(bytes.size()));
  LongTask task(desktop_, this, QStringLiteral("Preparing the text for editing..."), bytes.size(),
                kProgressDelayMs);
  for (std::size_t at = 0; at < bytes.size(); at += kFillPiece) {
    const std::string_view piece = bytes.substr(at, kFillPiece);
    // Each Latin-1 byte is one character, so a piece never cuts a Latin-1 character when it is
    // converted.
    editor_->appendBytes(latin1 ? std::string_view(Latin1ToUtf8(piece)) : piece);
    if (!task.step(at + piece.size())) {
      // On cancel the partly filled text is let go; the scope guard enables the editor again.
      editor_->releaseText();
      return false;
    }
  }
  editor_->endFill(buffer_.lineEnd());
  return true;
}

// Makes the buffer from the editor's text, in the file's encoding when that
// holds it, piece by piece; edits not yet saved stay marked. False when the
// user cancelled.
bool ViewerWindow::takeEditorText() {
  // The editor is made read-only, so its text cannot change while the view is read.
  const std::string_view text = editor_->bytes();
  QScopedValueRollback busy(busy_, true);
  editor_->setReadOnly(true);
  const auto editable = qScopeGuard([this] { editor_->setReadOnly(false); });
  // Taking the text and indexing it take about as long as each other.
  LongTask task(desktop_, this, QStringLiteral("Preparing the text for viewing..."),
                2 * text.size(), kProgressDelayMs);
  // Wrapping goes on in the background between the pieces, walking the
  // whole text each time: it stops while the text leaves the editor.
  editor_->setWrapMode(QsciScintilla::WrapNone);
  const auto rewrap = qScopeGuard([this] {
    editor_->setWrapMode(record_.wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
  });
  std::string bytes;
  TextEncoding encoding = TextEncoding::Utf8;
  if (fileEncoding_ == TextEncoding::Latin1) {
    const Conversion conversion =
        Utf8ToLatin1(text, bytes, [&](std::size_t done) { return task.step(done); });
    if (conversion == Conversion::Stopped) return false;
    // Latin-1 is kept only when every character converted; any other result leaves UTF-8, and the
    // text is copied as it is below.
    if (conversion == Conversion::Done) encoding = TextEncoding::Latin1;
  }
  if (encoding == TextEncoding::Utf8 && !CopyInPieces(text, bytes, task)) return false;
  if (!buffer_.assign(std::move(bytes), encoding,
                      [&](std::size_t done) { return task.step(text.size() + done); }))
    return false;
  // The editor's changed state is carried into viewing, for showBuffer and closeEvent to find.
  editsUnsaved_ = editor_->isChanged();
  return true;
}

void ViewerWindow::setMode(bool readOnly) {
  // Editing needs the whole file, so a read still going on must finish first.
  if (!readOnly && !awaitWholeText()) return;
  // Positions move between the bytes and the editor's text.
  const long cursor = cursorPosition(), anchor = anchorPosition();
  // Kept so that a cancelled switch can put the bookmarks back.
  const auto bookmarks = record_.bookmarks;
  // Leaving editing, the buffer must be rebuilt first, since the conversions below use it.
  if (readOnly && !takeEditorText()) return;
  auto convert = [&](long position) {
    return readOnly ? long(buffer_.fromEditorPosition(position))
                    : long(buffer_.toEditorPosition(position));
  };
  for (auto& mark : record_.bookmarks)
    if (mark) mark = convert(*mark);
  const long newCursor = convert(cursor), newAnchor = convert(anchor);
  record_.readOnly = readOnly;
  showBuffer();
  // Only filling the editor can be cancelled at this point; showBuffer has already shown the text
  // for viewing again.
  if (record_.readOnly != readOnly) {
    // Cancelled: the text stays as it was shown.
    record_.bookmarks = bookmarks;
    return;
  }
  selectText(newAnchor, newCursor);
  // The next search starts from the cursor.
  record_.search.start = newCursor;
  // Viewing clears the Changed label, while edits not yet saved stay in editsUnsaved_.
  if (readOnly) setChanged(false);
  showMode();
  textControl()->setFocus();
}

void ViewerWindow::showMode() {
  const bool viewing = record_.readOnly;
  menuItem(kReadOnly)->setChecked(viewing);
  // Every item in kEditingItems is enabled in editing mode only.
  for (int c : kEditingItems) menuItem(c)->setEnabled(!viewing);
  showModeStatus();
  setWindowIcon(QIcon(viewing ? QStringLiteral(":/icons/viewer_view.png")
                              : QStringLiteral(":/icons/viewer_edit.png")));
}

// The mode, and how much of a file being read has come.
void ViewerWindow::showModeStatus() {
  if (!record_.readOnly) return status_[1]->setText(QStringLiteral(" Editting"));
  if (!buffer_.loading()) return status_[1]->setText(QStringLiteral(" Viewing"));
  // A file of 1200000 bytes with 300000 read shows 25%; the max keeps an expected size of zero
  // from dividing by zero.
  const std::size_t percent =
      buffer_.bytes().size() * 100 / std::max<std::size_t>(buffer_.expectedSize(), 1);
  status_[1]->setText(QStringLiteral(" Viewing (reading %1%)").arg(percent));
}

// Shows the file for viewing from its first bytes on; the rest is read in the
// background and shown as it comes.
int ViewerWindow::loadForViewing(bool quiet) {
  record_.loadedName = record_.name;
  const int result = LoadViewerFile(desktop_, QtDesktop::idOf(this), record_.name, quiet, buffer_,
                                    [this] {
                                      QMetaObject::invokeMethod(this, &ViewerWindow::onTextArrived,
                                                                Qt::QueuedConnection);
                                    });
  // Only an unopenable file shows nothing; any other result, failures too, still shows what the
  // buffer holds.
  if (result == kIoCannotOpen) return result;
  fileEncoding_ = buffer_.encoding();
  showBuffer();
  showMode();
  return result;
}

void ViewerWindow::onTextArrived() {
  // A queued call can come after the read has ended or the text was replaced; it then does
  // nothing.
  if (!buffer_.loading()) return;  // taken in already, or the text was replaced
  // takeArrived gives false when the read failed; the encoding is read again since more bytes have
  // come.
  const bool read = buffer_.takeArrived();
  fileEncoding_ = buffer_.encoding();
  pager_->textGrew();
  showModeStatus();
  if (!read) Tell(desktop_, QtDesktop::idOf(this), msg::kReadError);
}

bool ViewerWindow::awaitWholeText() {
  if (!buffer_.loading()) return true;
  QScopedValueRollback busy(busy_, true);
  LongTask task(desktop_, this, QStringLiteral("Reading the file..."), buffer_.expectedSize(),
                kWaitProgressDelayMs);
  // The wait goes in slices of kWaitSliceMs, taking arrived text directly instead of waiting for
  // the queued calls, which later find the loading over.
  while (buffer_.loading()) {
    buffer_.waitForMore(kWaitSliceMs);
    onTextArrived();
    // On cancel the read goes on in the background and the command is dropped.
    if (!task.step(buffer_.bytes().size())) return false;
  }
  return true;
}

void ViewerWindow::takeBytes(std::string bytes) {
  buffer_.assign(std::move(bytes));
  // fileEncoding_ follows whatever encoding the buffer settles on for these bytes.
  fileEncoding_ = buffer_.encoding();
  showBuffer();
}

// ---- The text control of the present mode.

long ViewerWindow::cursorPosition() const {
  // Viewing counts in the buffer's byte positions, editing in the editor's.
  return record_.readOnly ? long(pager_->cursorPosition()) : editor_->cursor();
}

long ViewerWindow::anchorPosition() const {
  return record_.readOnly ? long(pager_->anchorPosition()) : editor_->anchor();
}

void ViewerWindow::selectText(long anchor, long cursor) {
  if (record_.readOnly) {
    pager_->select(anchor, cursor);
    return;
  }
  editor_->select(anchor, cursor);
}

std::size_t ViewerWindow::lineCount() const {
  if (record_.readOnly) return buffer_.lineCount();
  // An empty editor counts as having no lines, so jumpToLine refuses it.
  return editor_->size() == 0 ? 0 : editor_->lines();
}

long ViewerWindow::lineStartPosition(std::size_t line) const {
  if (record_.readOnly) return long(buffer_.lineStart(line));
  return editor_->lineStart(line);
}

std::size_t ViewerWindow::lineOfPosition(long position) const {
  if (record_.readOnly) return buffer_.lineOf(std::size_t(position));
  return editor_->lineOf(position);
}

std::size_t ViewerWindow::firstVisibleLine() const {
  if (record_.readOnly) return pager_->firstVisibleLine();
  return editor_->firstVisibleLine();
}

void ViewerWindow::showLineFirst(std::size_t line) {
  if (record_.readOnly) {
    pager_->setFirstVisibleLine(line);
    return;
  }
  editor_->showLineFirst(line);
}

// ---- Keys and commands.

bool ViewerWindow::editingOnly(int command) const {
  return std::find(std::begin(kEditingItems), std::end(kEditingItems), command) !=
         std::end(kEditingItems);
}

void ViewerWindow::runCommand(int command) {
  // busy_ is set during long steps; a command then only sounds.
  if (busy_) {
    Sound(desktop_, Tone::Busy);
    return;
  }
  // Undo and Redo are refused silently in viewing mode; the other editing commands sound.
  if (record_.readOnly && editingOnly(command)) {
    if (command != kUndo && command != kRedo) Sound(desktop_, Tone::Empty);
    return;
  }
  if (command >= kBookmarkSave && command < kBookmarkSave + 10) {
    // The mark is in the present mode's units; setMode converts it on a change of mode.
    record_.bookmarks[command - kBookmarkSave] = cursorPosition();
    return;
  }
  if (command >= kBookmarkRestore && command < kBookmarkRestore + 10)
    return restoreBookmark(command - kBookmarkRestore);
  if (const std::optional<int> slot = macroSlot(command)) return runMacro(*slot);
  switch (command) {
    case kNew: return newText();
    case kLoad: return load();
    case kOpen:
      // An empty name makes OpenViewerWindow ask for a file, for a new editor window.
      OpenViewerWindow(desktop_, features_, "", kViewerEdit | kViewerKeepPlace);
      return;
    case kImport: return import();
    case kSave: save(false); return;
    case kSaveAs: save(true); return;
    case kExport: return exportSelection();
    case kChangeName: return changeName();
    case kReload: return reload(false);
    case kUndo: return editor_->undo();
    case kRedo: return editor_->redo();
    case kCopy: return copyToClip();
    case kCut: return editor_->cut();
    case kPaste: return editor_->paste();
    case kClear: return editor_->removeSelectedText();
    case kDeleteLine: return editor_->deleteLine();
    case kSelectAll:
      // Viewing needs the whole file read before its end can be selected.
      if (!awaitWholeText()) return;
      return selectText(0, long(record_.readOnly ? buffer_.bytes().size() : editor_->size()));
    case kDeselectAll: return selectText(cursorPosition(), cursorPosition());
    case kFindFirst: return findFirst();
    case kFindNext: return findNext();
    case kInsensitive: return toggleInsensitive();
    case kGrep:
      // The menu item's state is tested here, since the key can still deliver the command while a
      // password is set.
      if (menuItem(kGrep)->isEnabled()) features_.grep(QtDesktop::idOf(this));
      return;
    case kJump: return jumpToLine();
    case kWrap: return toggleWrap();
    case kFont: return chooseFont();
    case kSavePos: return storePosition();
    case kReadOnly:
      if (!record_.locked) setMode(!record_.readOnly);
      return;
    case kExit: close(); return;
    case kHelp: return desktop_.showHelp(kHelpPanelViewer);
    case kKeysHelp: return desktop_.showHelp(kHelpPanelKeys);
    case kEscape:
      // Escape closes a viewer but only clears the selection in an editor.
      if (record_.readOnly)
        close();
      else
        selectText(cursorPosition(), cursorPosition());
      return;
    default: return;
  }
}

void ViewerWindow::toggleWrap() {
  record_.wrap = !record_.wrap;
  menuItem(kWrap)->setChecked(record_.wrap);
  // Both controls are set, so the choice holds after a change of mode.
  editor_->setWrapMode(record_.wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
  pager_->setWrap(record_.wrap);
  status_[2]->setText(record_.wrap ? QStringLiteral(" Wrap") : QString());
}

void ViewerWindow::toggleInsensitive() {
  record_.insensitive = !record_.insensitive;
  menuItem(kInsensitive)->setChecked(record_.insensitive);
}

void ViewerWindow::chooseFont() {
  QFontDialog dialog(pager_->font(), this);
  dialog.setWindowTitle(QStringLiteral("Set Viewer Font"));
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const QFont font = dialog.selectedFont();
  editor_->setFont(font);
  pager_->setFont(font);
  // Viewers opened later in this process take this font.
  ChosenFont() = font;
  FrameState& frame = TheFrame();
  // The font goes to the saved settings only with auto-save on.
  if (!frame.settings.autoSave) return;
  frame.settings.editorFontFace = font.family().toStdString();
  frame.settings.editorFontHeight = QFontInfo(font).pixelSize();
  frame.settings.editorFontAverageWidth = QFontMetrics(font).averageCharWidth();
  for (const char* key : {"MLEfacename", "MLEmaxbase", "MLEavewidth"})
    SaveSetting(frame.settings, frame.profile, key);
}

void ViewerWindow::restoreBookmark(std::size_t index) {
  const auto& mark = record_.bookmarks[index];
  if (!mark) return;
  // The bookmark's line is shown at the top, then the cursor goes to the mark.
  showLineFirst(lineOfPosition(*mark));
  selectText(*mark, *mark);
}

void ViewerWindow::jumpToLine() {
  if (!awaitWholeText()) return;
  const std::size_t lines = lineCount();
  if (lines == 0) {
    Sound(desktop_, Tone::Busy);
    return;
  }
  std::string answer;
  AskString(desktop_, this, "Jump to which line # (1-" + std::to_string(lines) + ")?", answer);
  const unsigned long line = std::strtoul(answer.c_str(), nullptr, 10);
  if (line == 0 || line > lines) return;
  // The user counts lines from 1, the controls from 0.
  showLineFirst(line - 1);
  const long start = lineStartPosition(line - 1);
  selectText(start, start);
}

void ViewerWindow::copyToClip() {
  if (!record_.readOnly) return editor_->copy();
  // The pager's selection is in the buffer's encoding and is decoded before going to the
  // clipboard.
  if (pager_->hasSelection())
    QApplication::clipboard()->setText(DecodeText(pager_->selectedBytes(), buffer_.encoding()));
}

void ViewerWindow::runMacro(int number) {
  // Function-key macros are off in a locked window.
  if (record_.locked) return;
  // A viewer hands its macros eight empty texts.
  features_.runMacro(QtDesktop::idOf(this), number, MacroArguments{});
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // Closing is refused while a long step runs.
  if (busy_) {
    Sound(desktop_, Tone::Busy);
    event->ignore();
    return;
  }
  // The timer stops so that auto-save cannot run while the question is up.
  saveTimer_->stop();
  // Asks only when there are edits not saved, in the editor or carried into viewing; answering No
  // closes without saving, while a Save that does not return 0 keeps the window open.
  if ((editsUnsaved_ || (!record_.readOnly && editor_->isChanged())) &&
      Tell(desktop_, QtDesktop::idOf(this), msg::kSaveChanges) == Answer::Yes &&
      save(false) != 0) {
    // The text stays until it is saved somewhere or let go.
    if (TheFrame().settings.editorSaveInterval > 0) saveTimer_->start();
    event->ignore();
    return;
  }
  event->accept();
}

const KeyOverrides& ViewerWindow::classicKeys() {
  const auto ctrl = Qt::CTRL, shift = Qt::SHIFT;
  // Classic Keys give these commands other shortcuts; the commands not listed keep the table's own
  // keys.
  static const KeyOverrides keys = {
      {kExport, {ctrl | Qt::Key_X, ctrl | shift | Qt::Key_E}},
      {kChangeName, {ctrl | Qt::Key_C, ctrl | shift | Qt::Key_M}},
      {kDeleteLine, {ctrl | Qt::Key_Y, ctrl | shift | Qt::Key_K}},
      {kCopy, ctrl | Qt::Key_Insert},
      {kCut, shift | Qt::Key_Delete},
  };
  return keys;
}

// The keys follow the "Classic Keys" toggle, which a master window may have
// flipped while this window was open.
void ViewerWindow::useToggledKeys() {
  useKeys(TheFrame().settings.classicKeys ? classicKeys() : KeyOverrides{});
}

void ViewerWindow::changeEvent(QEvent* event) {
  CommandWindow::changeEvent(event);
  // Each activation applies the toggle again, since another window may have changed it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) useToggledKeys();
}

void ViewerWindow::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  // The window passes its focus on to the text control of the present mode.
  textControl()->setFocus();
}

}  // namespace qx
