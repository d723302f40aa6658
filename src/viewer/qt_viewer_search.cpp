// The search commands of the viewer window: Find first, Find next and the
// Search & Replace dialog's search.

#include <QScopedValueRollback>

#include "frame/message_catalogue.h"
#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "viewer/qt_byte_editor.h"
#include "viewer/qt_long_task.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/search_replace_dialog.h"
#include "viewer/text_search.h"
#include "viewer/viewer_window.h"

namespace qx {

namespace {

// A search looks through this much of the text between two looks at the windows.
constexpr std::size_t kSearchSlice = 4 << 20;
constexpr int kSearchProgressDelayMs = 200;

}  // namespace

// Searches for the record's string from `start`, selecting the match; with
// `replaceEvery` every match from there to the end is replaced at once, as
// one step to undo. A long search shows its progress and can be stopped.
ViewerWindow::Found ViewerWindow::search(long start, bool replaceEvery) {
  SearchRecord& s = record_.search;
  s.start = start;
  const std::size_t from = std::size_t(std::max(start, 0L));
  const bool viewing = record_.readOnly;
  if (!awaitWholeText()) return Found::Stopped;
  const std::string_view text = viewing ? buffer_.bytes() : editor_->bytes();
  if (from >= text.size()) return Found::No;
  const TextEncoding encoding = viewing ? buffer_.encoding() : TextEncoding::Utf8;
  const TextMatcher matcher(s.find, record_.insensitive, encoding, text.substr(from));
  std::optional<TextMatch> match;
  {
    QScopedValueRollback busy(busy_, true);
    // The text stays as it is while the windows run.
    editor_->setReadOnly(true);
    LongTask task(desktop_, this, QStringLiteral("Searching..."), text.size() - from,
                  kSearchProgressDelayMs);
    bool stopped = false;
    for (std::size_t at = from; at < text.size() && !match && !stopped; at += kSearchSlice) {
      match = matcher.find(text, at, at + kSearchSlice);
      stopped = !match && !task.step(at + kSearchSlice - from);
    }
    editor_->setReadOnly(false);
    if (stopped) return Found::Stopped;
  }
  if (!match) return Found::No;
  s.start = long(match->position);
  s.found = long(match->length);
  if (viewing) {
    pager_->select(match->position, match->position + match->length);
    return Found::Yes;
  }
  if (!replaceEvery) {
    editor_->select(long(match->position), long(match->position + match->length));
    return Found::Yes;
  }
  std::string replaced;
  std::size_t done = match->position;
  for (auto m = match; m; m = matcher.find(text, done)) {
    replaced.append(text.substr(done, m->position - done)).append(s.replace);
    done = m->position + m->length;
  }
  replaced.append(text.substr(done));
  editor_->replaceRange(long(match->position), long(text.size()), replaced);
  return Found::Yes;
}

void ViewerWindow::notFound() {
  Tell(desktop_, QtDesktop::idOf(this), msg::kTextNotFound, record_.search.find);
}

// Asks whether to replace the match; on Yes replaces it and lets the next
// search begin after the replacement, so a replacement holding the search
// string is not found again. False on Cancel.
bool ViewerWindow::askReplace() {
  const Answer answer =
      Tell(desktop_, QtDesktop::idOf(this), msg::kReplaceWith, record_.replaceText);
  if (answer == Answer::Yes) {
    editor_->replaceSelectedText(QString::fromStdString(record_.replaceText));
    record_.search.start = editor_->cursor() - 1;
  }
  return answer == Answer::Yes || answer == Answer::No;
}

void ViewerWindow::findFirst() {
  SearchRecord& s = record_.search;
  if (record_.readOnly) {
    AskString(desktop_, this, "Enter string for which to search:", record_.searchText);
    if (record_.searchText.empty()) return;
    s = {record_.searchText, std::string(), cursorPosition(), -1, 0};
    if (search(s.start, false) == Found::No) notFound();
    return;
  }
  s = {record_.searchText, record_.replaceText, cursorPosition(), -1, 0};
  if (!SearchReplaceDialog::Ask(desktop_, this, record_)) return;
  s.find = record_.searchText;
  s.replace = record_.replaceText;
  if (const Found found = search(s.start, record_.replaceAll); found != Found::Yes)
    return found == Found::No ? notFound() : void();
  if (!record_.searchAndReplace || record_.replaceAll) return;
  if (askReplace()) findNext();
}

void ViewerWindow::findNext() {
  if (record_.searchText.empty()) return findFirst();
  SearchRecord& s = record_.search;
  // A viewing-mode Find first left no replacement in the search record.
  s.find = record_.searchText;
  s.replace = record_.replaceText;
  const bool editing = !record_.readOnly;
  for (;;) {
    if (const Found found = search(s.start + 1, editing && record_.replaceAll); found != Found::Yes)
      return found == Found::No ? notFound() : void();
    if (!editing || !record_.searchAndReplace || record_.replaceAll || !askReplace()) return;
  }
}

}  // namespace qx
