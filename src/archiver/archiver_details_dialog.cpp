/*
 * Builds the Archiver Details dialog: the entry's fields sit in a grid on the left, and the raw
 * list output sits in a read-only list on the right with ten word boxes beneath it. The
 * constructor builds both columns and then fills the fields from record_.type. The "<<" buttons
 * copy the selected listing line into the start or end field, Enter or a double click splits that
 * line into words, and "See" trial-runs a command's program. On Okay, accept checks every field
 * against ARCHIVER.BB2's line rules and writes the fields back into the entry. It then appends the
 * entry when adding, warns about inconsistencies and offers to rewrite the file.
 */
#include "archiver/archiver_details_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include "archiver/archiver_entry_check.h"
#include "archiver/archiver_file.h"
#include "archiver/archiver_program_check.h"
#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"
#include "frame/work_directory.h"
#include "launch/execute.h"
#include "launch/launch_flags.h"
#include "launch/program_input_dialog.h"
#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

// The trial run of "See" (53): a windowed, maximised session that stays open.
constexpr int kTrialRunFlags = ExecFlags::kKeep | ExecFlags::kWindowed | ExecFlags::kMaximized;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Side buttons are not auto-default, so focusing one does not make it the button that Enter
// presses in place of Okay.
QPushButton* SideButton(const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// record_ is held by value, but record_.type still points at the caller's entry, so accept writes
// straight into that entry.
ArchiverDetailsDialog::ArchiverDetailsDialog(Desktop& desktop, QWidget* owner, ArcTypeList& list,
                                             const EditArchiverRecord& record)
    : QDialog(owner), desktop_(desktop), list_(list), record_(record) {
  setWindowTitle(QStringLiteral("QX:  Archiver Details"));
  auto* columns = new QHBoxLayout;
  columns->addWidget(buildFields(), 1);
  columns->addWidget(buildListing(), 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(OkayHelpCancel(*this, desktop_, kHelpPanel));
  resize(1100, 620);
  // fillFields dereferences every pointer in fields_, so it must run after buildFields has created
  // them.
  fillFields();
}

QWidget* ArchiverDetailsDialog::buildFields() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(1, 1);
  const auto& table = ArcFieldTable();
  // Grid row f holds ArcField f, which is why the kField* constants below also serve as the rows
  // of the side buttons.
  for (int f = 0; f < kArcFieldCount; ++f) {
    auto* entry = new QLineEdit(box);
    entry->setMaxLength(static_cast<int>(kArchiverFieldChars));
    fields_[static_cast<std::size_t>(f)] = entry;
    auto* label = new QLabel(QString::fromLatin1(table[static_cast<std::size_t>(f)].label), box);
    label->setBuddy(entry);
    grid->addWidget(label, f, 0);
    grid->addWidget(entry, f, 1);
  }
  // The side buttons go in column 2 on the rows of the fields they act on, and each lambda binds
  // the field its button targets.
  takeStart_ = SideButton("<<", box);
  takeEnd_ = SideButton("<<", box);
  seeAdd_ = SideButton("See", box);
  seeExtract_ = SideButton("See", box);
  grid->addWidget(takeStart_, kFieldStartList, 2);
  grid->addWidget(takeEnd_, kFieldEndList, 2);
  grid->addWidget(seeAdd_, kFieldAdd, 2);
  grid->addWidget(seeExtract_, kFieldExtract, 2);
  connect(takeStart_, &QPushButton::clicked, this, [this] { takeLine(kFieldStartList); });
  connect(takeEnd_, &QPushButton::clicked, this, [this] { takeLine(kFieldEndList); });
  connect(seeAdd_, &QPushButton::clicked, this, [this] { see(kFieldAdd); });
  connect(seeExtract_, &QPushButton::clicked, this, [this] { see(kFieldExtract); });
  return box;
}

QWidget* ArchiverDetailsDialog::buildListing() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  // listingOpened_ records whether the lines are the file's own; placeholder lines such as "<Not
  // applicable>" are still shown, but takeLine and showWords refuse them.
  const ListingLines read = ReadListingLines(record_.listFile);
  listingOpened_ = read.opened;
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(read.lines.size()));
  for (const std::string& line : read.lines) lines.append(FromStd(line));
  lines_ = new QStringListModel(lines, box);
  listing_ = new QListView(box);
  listing_->setModel(lines_);
  listing_->setUniformItemSizes(true);
  listing_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listing_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The dialog filters the list's key presses so that Enter shows the selected line's words (see
  // eventFilter).
  listing_->installEventFilter(this);
  connect(listing_, &QListView::doubleClicked, this, &ArchiverDetailsDialog::showWords);
  auto* label = new QLabel(QStringLiteral("Archive Listing"), box);
  label->setBuddy(listing_);
  layout->addWidget(label);
  layout->addWidget(listing_, 1);

  auto* words = new QGridLayout;
  constexpr int kPerRow = 5;
  // The ten word boxes go five to a row, each under its "FldN" label; for n = 7, the label lands
  // on row 7/5*2 = 2, the box on row 3, and both in column 7%5 = 2.
  for (std::size_t n = 0; n < kListingWordFields; ++n) {
    auto* word = new QLineEdit(box);
    word->setReadOnly(true);
    words_[n] = word;
    const int row = static_cast<int>(n) / kPerRow * 2;
    const int column = static_cast<int>(n) % kPerRow;
    words->addWidget(new QLabel(QStringLiteral("Fld%1").arg(n), box), row, column);
    words->addWidget(word, row + 1, column);
  }
  layout->addLayout(words);
  return box;
}

void ArchiverDetailsDialog::fillFields() {
  for (int f = 0; f < kArcFieldCount; ++f)
    fields_[static_cast<std::size_t>(f)]->setText(
        FromStd(FieldText(*record_.type, static_cast<ArcField>(f))));
}

bool ArchiverDetailsDialog::eventFilter(QObject* watched, QEvent* event) {
  // The list takes Enter for itself: it shows the line's words and must not
  // press Okay.
  if (watched == listing_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      showWords();
      return true;
    }
  }
  // Other keys, and events for other widgets, take the normal path.
  return QDialog::eventFilter(watched, event);
}

// Reads the first selected index's display text from the string list model.
std::optional<QString> ArchiverDetailsDialog::selectedLine() const {
  const QModelIndexList selected = listing_->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return std::nullopt;
  return selected.first().data().toString();
}

void ArchiverDetailsDialog::takeLine(ArcField target) {
  // The placeholder lines are no archiver output: nothing to take.
  if (!listingOpened_) return Sound(desktop_, Tone::Refused);
  // Without a selection the user is told to pick a line; otherwise the whole line replaces the
  // target field's text.
  const std::optional<QString> line = selectedLine();
  if (!line) {
    Tell(desktop_, QtDesktop::idOf(this), msg::kSelectListLine);
    return;
  }
  fields_[target]->setText(*line);
}

void ArchiverDetailsDialog::showWords() {
  const std::optional<QString> line = selectedLine();
  if (!listingOpened_ || !line) return Sound(desktop_, Tone::Refused);
  // All ten boxes are cleared first, so a short line leaves no words of an earlier line behind; "a
  // b\tc" fills Fld0 to Fld2 with a, b and c.
  for (QLineEdit* word : words_) word->clear();
  const std::vector<std::string> words = LeadingWords(line->toStdString(), kListingWordFields);
  for (std::size_t n = 0; n < words.size(); ++n) words_[n]->setText(FromStd(words[n]));
}

// An empty field is refused with a message. Otherwise the program is picked out of the command,
// the user may edit or extend it, and the trial runs only when the user confirms.
void ArchiverDetailsDialog::see(ArcField command) {
  const std::string text = fields_[command]->text().toStdString();
  if (text.empty()) {
    Tell(desktop_, QtDesktop::idOf(this), msg::kFieldEmpty);
    return;
  }
  // A command wrapped in a shell names its archiver after the script.
  std::string trial = ProgramOfCommand(ArchiverProgramText(text));
  // Only blanks would start the user's shell instead of an archiver. The trial
  // runs in the start directory, not wherever QX stands at the moment.
  if (AskProgramInput(desktop_, QtDesktop::idOf(this), trial) &&
      SkipChars(kBlanks, trial) < trial.size())
    ExecuteCommand(desktop_, kTrialRunFlags, QtDesktop::idOf(this), ShellCommand::FromUser(trial),
                   TheWorkDirectory().startDirectory);
}

// Checks the fields in display order and stops at the first that fails, telling why and moving
// focus there; an ID that reads back empty, for instance, gives the needs-ID-and-list message.
bool ArchiverDetailsDialog::entryFitsFile() {
  const auto& table = ArcFieldTable();
  for (int f = 0; f < kArcFieldCount; ++f) {
    QLineEdit* entry = fields_[static_cast<std::size_t>(f)];
    const FieldFit fit = FieldFitsFile(static_cast<ArcField>(f), entry->text().toStdString());
    if (fit == FieldFit::Fits) continue;
    const char* label = table[static_cast<std::size_t>(f)].label;
    if (fit == FieldFit::ReadsBackEmpty)
      Tell(desktop_, QtDesktop::idOf(this), msg::kEntryNeedsIdAndList);
    else if (fit == FieldFit::LineBreak)
      Tell(desktop_, QtDesktop::idOf(this), msg::kFieldHoldsLineBreak, label);
    else
      Tell(desktop_, QtDesktop::idOf(this), msg::kFieldTooLong, label, kArchiverLineBytes);
    entry->setFocus();
    return false;
  }
  return true;
}

// A refusal returns before QDialog::accept, so the dialog stays open with the user's text intact.
void ArchiverDetailsDialog::accept() {
  if (!entryFitsFile()) return;
  ArcType& type = *record_.type;
  for (int f = 0; f < kArcFieldCount; ++f)
    SetFieldText(type, static_cast<ArcField>(f),
                 fields_[static_cast<std::size_t>(f)]->text().toStdString());
  // When adding, push_back copies the edited entry onto the end of the list, and the check runs on
  // that stored copy.
  const ArcType* changed = &type;
  if (record_.adding) {
    list_.entries.push_back(type);
    changed = &list_.entries.back();
  }
  // Warnings are shown only; they never keep the dialog from closing.
  CheckArchiverEntry(desktop_, QtDesktop::idOf(this), *changed);
  // The file is rewritten only on Yes; when the save fails, errno is read at once for the reason
  // shown.
  if (Tell(desktop_, QtDesktop::idOf(this), msg::kRewriteArchiverFile) == Answer::Yes &&
      !SaveArchivers(list_, desktop_)) {
    const SystemError reason{errno};
    Tell(desktop_, QtDesktop::idOf(this), msg::kArchiversNotSaved, list_.fileName, reason);
  }
  // The dialog closes with Okay even when the save failed, because the entry in memory has already
  // changed.
  QDialog::accept();
}

}  // namespace qx
