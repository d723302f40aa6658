// The search commands of the viewer window: Find first, Find next and the
// Search & Replace dialog's search.
#include <QPlainTextEdit>
#include <QTextDocument>

#include "frame/messages.h"
#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "viewer/qt_text_codec.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/search_replace_dialog.h"
#include "viewer/viewer_window.h"

namespace qx {

// Searches for the record's string from `start`, selecting the match; with
// `replaceEvery` every match from there to the end is replaced at once.
bool ViewerWindow::search(long start, bool replaceEvery) {
  SearchRecord& s = record_.search;
  s.start = start;
  if (record_.readOnly) {
    // The bytes the string would have in this text: in a Latin-1 text a
    // character beyond Latin-1 is never a "?" that happens to be there.
    const std::string needle = EncodeText(QString::fromStdString(s.find), buffer_.encoding());
    const auto at = buffer_.find(needle, std::size_t(std::max(start, 0L)), record_.insensitive);
    if (!at) return false;
    pager_->select(*at, *at + needle.size());
    s.start = long(*at);
    s.found = long(needle.size());
    return true;
  }
  QTextDocument& document = *editor_->document();
  const QString needle = QString::fromStdString(s.find);
  const QTextDocument::FindFlags flags =
      record_.insensitive ? QTextDocument::FindFlags() : QTextDocument::FindCaseSensitively;
  QTextCursor match = document.find(needle, int(std::max(start, 0L)), flags);
  if (match.isNull()) return false;
  s.start = match.selectionStart();
  s.found = match.selectionEnd() - match.selectionStart();
  if (replaceEvery) {
    const QString replacement = QString::fromStdString(s.replace);
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (; !match.isNull(); match = document.find(needle, match.position(), flags))
      match.insertText(replacement);
    edit.endEditBlock();
  }
  editor_->setTextCursor(match.isNull() ? editor_->textCursor() : match);
  return true;
}

void ViewerWindow::notFound() {
  ShowMessage(desktop_, {Buttons::Enter, Icon::Information}, QtDesktop::idOf(this),
              "\"%s\" not found.", record_.search.find.c_str());
}

// Asks whether to replace the match; on Yes replaces it and lets the next
// search begin after the replacement, so a replacement holding the search
// string is not found again. False on Cancel.
bool ViewerWindow::askReplace() {
  const Answer answer = ShowMessage(desktop_, {Buttons::YesNoCancel, Icon::None},
                                    QtDesktop::idOf(this), "Replace with \"%s\"?",
                                    record_.replaceText.c_str());
  if (answer == Answer::Yes) {
    editor_->textCursor().insertText(QString::fromStdString(record_.replaceText));
    record_.search.start = editor_->textCursor().position() - 1;
  }
  return answer == Answer::Yes || answer == Answer::No;
}

void ViewerWindow::findFirst() {
  SearchRecord& s = record_.search;
  if (record_.readOnly) {
    AskString(desktop_, this, "Enter string for which to search:", record_.searchText);
    if (record_.searchText.empty()) return;
    s = {record_.searchText, std::string(), cursorPosition(), -1, 0};
    if (!search(s.start, false)) notFound();
    return;
  }
  s = {record_.searchText, record_.replaceText, cursorPosition(), -1, 0};
  if (!SearchReplaceDialog::Ask(desktop_, this, record_)) return;
  s.find = record_.searchText;
  s.replace = record_.replaceText;
  if (!search(s.start, record_.replaceAll)) return notFound();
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
    if (!search(s.start + 1, editing && record_.replaceAll)) return notFound();
    if (!editing || !record_.searchAndReplace || record_.replaceAll || !askReplace()) return;
  }
}

}  // namespace qx
