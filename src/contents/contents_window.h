#pragma once
// The contents window of one archive: the member list with its count, mask,
// marked and find fields above it and the extraction directory below, menu
// 256, pop-up menu 296 and key table 256.
#include <QElapsedTimer>
#include <QPointer>
#include <vector>

#include "contents/contents_doors.h"
#include "contents/contents_record.h"
#include "contents/open_request.h"
#include "frame/qt_command_window.h"
#include "frame/qt_headed_list_view.h"
#include "frame/uri_list.h"

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMimeData;
class QPushButton;

namespace qx {

class MemberListModel;

// Lists the request's file and opens a contents window on it as soon as the
// first members are listed; the rest fill in while the archiver lists. When
// it is no archive, offers to view it (the built-in viewer keeps its saved
// size only when `fromCommand` is set). Returns the contents window (also one
// whose listing was cancelled part way) or the built-in viewer; nothing when
// nothing opened or an external viewer was started.
QWidget* OpenArchive(const ContentsDoors& doors, OpenRequest& request, bool fromCommand);

class ContentsWindow : public CommandWindow {
  Q_OBJECT

 public:
  // Command numbers of menu 256, pop-up 296, key table 256 and the buttons;
  // kEnter is Enter on the member list.
  enum Command {
    kEnter = 1, kEscape = 2, kKeysHelp = 9,
    kCopyTargetDir = 248, kViewPlus = 249, kSavePosition = 253, kPreviousControl = 254,
    kHelp = 263, kExit = 264, kNextControl = 269,
    kProgSetup = 280, kConvert = 281, kDelete = 282, kEdit = 283, kEditArc = 284, kExec = 285,
    kExtract = 286, kMarkAll = 287, kRefresh = 288, kRescan = 289, kTest = 290,
    kUnmarkAll = 291, kView = 292, kExtractDirs = 293, kResume = 295, kSetExtractDir = 297,
    kPrint = 298,
    kMacro = 3304,  // + 0 to 23
  };
  static constexpr int kPopup = 296;

  // Menu 256, pop-up 296 and key table 256.
  static const CommandTable& commandTable();

  // Takes over the request's listing; `conSemHeld` tells that the caller holds
  // ConSem, which the window releases once it has its directory. With
  // `listing`, the listing is still under way and fills the window as it runs
  // (membersListed ... listingEnded).
  ContentsWindow(const ContentsDoors& doors, OpenRequest& request, QWidget* owner,
                 bool conSemHeld, bool listing = false);
  ~ContentsWindow() override;

  void runCommand(int command) override;

  // A listing that fills the window as it runs: commands, the mask and
  // closing wait until it ends.
  void membersListed(ArcEntryList&& batch);
  void listingRestarted();
  // The end: `type` listed the archive; without `complete` the listing was
  // cancelled part way and the window says so.
  void listingEnded(const ArcType* type, bool complete);
  // The listing failed after members came: they are not the archive.
  void abandonListing();

  const ContentsRecord& record() const { return record_; }
  HeadedListView* memberList() const { return list_; }
  QLineEdit* maskField() const { return mask_; }
  QLineEdit* findField() const { return find_; }
  QLineEdit* extractDirField() const { return extractDir_; }
  QLabel* countLabel() const { return count_; }
  QLabel* markedLabel() const { return markedLabel_; }
  QMenu* popupMenu() const { return menus_.popup(kPopup); }

  // A drag from the list's line `row`: the marked members when it was
  // marked, else its member, extracted into a directory of their own; the
  // drag's data (taken over by the caller), or nothing after a message.
  QMimeData* dragData(int row, bool wasMarked);
  // The drag itself, from dragData to the drop. The extracted files are
  // moved out by default: a link would point into the window directory,
  // which goes with the window, and a copy would leave a second one there.
  void dragOut(int row, bool wasMarked);

 public slots:
  // UM_FILL: shows the entries that fit the mask.
  void fill();
  // UM_RESCAN: lists the archive again.
  void rescan();
  // Before the edited copy could go (the window closes, the archive is listed
  // again, another member is edited): changes the archive lacks are put back
  // or dropped as the user says. False after Cancel or a failed put-back.
  bool settleEditedCopy();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildControls();
  void setUpDragAndDrop();
  void beginListing();
  void endListing(const ArcType* type, bool complete);
  void showTitle();
  void buildMenus();
  void postCall(void (ContentsWindow::*slot)());
  void closeLater();
  // Runs the fill, the rescan and the commands that waited for a command.
  void runDeferred();
  // The entries that fit the mask, in order, worked out on a thread of its
  // own while the window takes input; `quit` tells of a quit request met.
  std::optional<std::vector<std::size_t>> shownEntriesMeanwhile(bool& quit);

  // Notices of the controls.
  void selectionChanged();
  void activated();
  void showCurrentInFind();
  void findTyped(const QString& text);
  void maskLeft();
  void extractDirLeft();
  void showPopup();
  void autoView();
  void restoreSize();

  // Commands.
  void viewCurrent(bool associations);
  void editCurrent();
  void printCurrent();
  void markAll();
  void unmarkAll();
  void setExtractDir();
  void copyTargetDir();
  void runMacro(int slot);
  void showExtractDir();

  // Drag and drop.
  std::optional<std::vector<std::string>> dragFiles(int row, bool wasMarked);
  bool takesDrop(const QDropEvent* event) const;
  void addDropped(const DroppedUris& dropped);
  void addEnded(const QObject* progress);

  ContentsDoors doors_;
  ContentsRecord record_;
  MemberListModel* model_;
  HeadedListView* list_ = nullptr;
  QLabel* count_ = nullptr;
  QLineEdit* mask_ = nullptr;
  QLabel* markedLabel_ = nullptr;
  QLineEdit* find_ = nullptr;
  QLineEdit* extractDir_ = nullptr;
  QPushButton* chooseButton_ = nullptr;
  QPushButton* targetButton_ = nullptr;
  QPointer<QWidget> opener_;
  // running_ also covers a rescan under way; its waits pump messages.
  bool fillDeferred_ = false;
  bool rescanDeferred_ = false;
  bool closed_ = false;  // a rescan posted before the close finds nothing to list
  // The progress window of the add a drop started, until its archiver ends: a
  // second archiver on the same archive meanwhile would lose one's changes.
  const QObject* adding_ = nullptr;
  std::vector<std::size_t> waitingRows_;  // listed entries the list has not taken in yet
  QElapsedTimer sinceRowsAdded_;
};

}  // namespace qx
