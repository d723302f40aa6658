#pragma once
// The bytes of a text as its file holds them, with an index of its lines. The
// bytes are never changed to show them: how each byte is shown is decided by the
// encoding (UTF-8 when the whole text is valid UTF-8, else Latin-1, where every
// byte is one character), so a text saved unchanged is written back byte for byte.
//
// A file can be loaded in the background: its first bytes are read and indexed
// at once, so that they can be shown, and the rest on a thread of the buffer's
// own. Until the owner takes in what arrived (takeArrived, on its own thread)
// the buffer shows the bytes it has; the encoding can still turn to Latin-1.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_descriptor.h"
#include "viewer/line_indexer.h"

namespace qx {

class TextBuffer {
 public:
  TextBuffer();
  ~TextBuffer();
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // The encoding is decided from the bytes, or given.
  void assign(std::string bytes);
  void assign(std::string bytes, TextEncoding encoding);
  // The same in pieces, with `step` told the bytes done between them; a step
  // that returns false stops the work and leaves the buffer empty.
  bool assign(std::string bytes, std::optional<TextEncoding> encoding,
              const std::function<bool(std::size_t done)>& step);

  // Loads `size` bytes of `file` from its start: the first `first` at once,
  // the rest on the buffer's thread, which calls `arrived` there whenever more
  // is ready. A file that ends sooner gives a shorter text.
  enum class LoadStart { Loading, Done, NoMemory, ReadFailed };
  LoadStart load(UniqueFd file, std::size_t size, std::size_t first,
                 std::function<void()> arrived);
  // Takes in what the thread has read since; false when a read failed (the
  // text then ends where it failed).
  bool takeArrived();
  // True while bytes of a load are still to come.
  bool loading() const { return load_ != nullptr; }
  // Waits until more has arrived or `ms` have passed.
  void waitForMore(int ms);
  // The bytes the text will have when a load is done.
  std::size_t expectedSize() const { return loading() ? capacity_ : size_; }

  std::string_view bytes() const { return {data_, size_}; }
  bool empty() const { return size_ == 0; }
  TextEncoding encoding() const { return encoding_; }
  // The line end of the first line that has one (LF, CR LF or a lone CR); LF
  // for a text without any.
  LineEnd lineEnd() const { return lineEnd_; }

  // Lines are separated by LF; an empty text has none, any other at least one.
  // A line longer than kLongestLine bytes is held as several lines, so that no
  // line is too long to lay out quickly (binary data may have no LF at all).
  std::size_t lineCount() const { return size_ == 0 ? 0 : starts_.size(); }
  std::size_t lineStart(std::size_t line) const { return starts_[line]; }
  // End of the line's characters: before its LF, and before a CR ahead of it.
  std::size_t lineContentEnd(std::size_t line) const;
  std::size_t lineOf(std::size_t position) const;
  std::string_view lineBytes(std::size_t line) const;
  std::size_t longestLine() const { return longest_; }

  // Between a byte position and the position of the same place in the text the
  // editor holds, which is this text in UTF-8.
  std::size_t toEditorPosition(std::size_t position) const;
  std::size_t fromEditorPosition(std::size_t units) const;

  // The next and previous character boundary (UTF-8 aware); a line's CR LF
  // counts as one step.
  std::size_t nextPosition(std::size_t position) const;
  std::size_t previousPosition(std::size_t position) const;

 private:
  struct Load;

  void stopLoading();
  void clear();
  void take(TextPiece piece);

  std::string owned_;                  // an assigned text
  std::unique_ptr<char[]> loaded_;     // a loaded text, filled from the front
  std::size_t capacity_ = 0;           // of `loaded_`
  const char* data_ = owned_.data();
  std::size_t size_ = 0;
  std::vector<std::size_t> starts_{0};
  std::size_t longest_ = 0;
  TextEncoding encoding_ = TextEncoding::Utf8;
  LineEnd lineEnd_ = LineEnd::Lf;
  std::unique_ptr<Load> load_;  // a load with bytes still to come
};

// UTF-16 code units the characters of `bytes` take, and the bytes that the
// first `units` code units stand for; the two convert between a position in
// the shown text and one in the bytes.
std::size_t Utf16Units(std::string_view bytes, TextEncoding encoding);
std::size_t BytesForUnits(std::string_view bytes, std::size_t units, TextEncoding encoding);

// Each Latin-1 byte as its UTF-8 character.
std::string Latin1ToUtf8(std::string_view latin1);
// The Latin-1 bytes of the UTF-8 text `utf8`; nothing when it holds a
// character that Latin-1 cannot hold.
std::optional<std::string> Utf8ToLatin1(std::string_view utf8);
// The same in pieces into `out`, with `step` told the bytes done between them.
enum class Conversion { Done, CannotHold, Stopped };
Conversion Utf8ToLatin1(std::string_view utf8, std::string& out,
                        const std::function<bool(std::size_t done)>& step);

}  // namespace qx
