#pragma once
// The editing-mode text control: a Scintilla editor that keeps the text as
// UTF-8 bytes, so that every line keeps its own line end (LF, CR LF or a lone
// CR) and NUL and other control bytes stay as they are; only what the user
// edits changes. Positions are byte offsets into that text. It holds a text
// of hundreds of megabytes in about its own size.
#include <Qsci/qsciscintilla.h>

#include <string>
#include <string_view>

#include "viewer/text_buffer.h"

namespace qx {

class ByteEditor : public QsciScintilla {
  Q_OBJECT

 public:
  explicit ByteEditor(QWidget* parent = nullptr);

  // Filling: begin with the size the text will have, append it in pieces,
  // end with the line end that new lines get. Neither undo nor the change
  // signals see it.
  void beginFill(std::size_t size);
  void appendBytes(std::string_view bytes);
  void endFill(LineEnd newLines);
  // Lets go of the text and the memory it took.
  void releaseText();

  // The whole text as one piece of memory, valid until the next change.
  std::string_view bytes() const;
  std::size_t size() const;

  long cursor() const;
  long anchor() const;
  // Selects from `anchor` to `cursor` (clamped to the text) and shows the cursor.
  void select(long anchor, long cursor);
  std::string selectedBytes() const;
  // Puts `bytes` in place of the text from `from` to `to`, as one undo step.
  void replaceRange(long from, long to, std::string_view bytes);
  // Inserts `bytes` at the cursor.
  void insertBytes(std::string_view bytes);

  // Lines as the text's line ends make them; an empty text has one.
  std::size_t lines() const;
  long lineStart(std::size_t line) const;
  std::size_t lineOf(long position) const;
  std::size_t firstVisibleLine() const;
  void showLineFirst(std::size_t line);
  // Deletes the line that holds the cursor with its line end.
  void deleteLine();

  // Changed since it was filled or last saved, or marked changed.
  bool isChanged() const { return marked_ || isModified(); }
  void markChanged() { marked_ = true; }
  void markSaved();

 private:
  long send(unsigned message, unsigned long wParam = 0, long lParam = 0) const;

  bool marked_ = false;
  WrapMode wrapAfterFill_ = WrapNone;
};

}  // namespace qx
