#include "viewer/qt_byte_editor.h"

#include <algorithm>

namespace qx {

namespace {

using Sci = QsciScintillaBase;

constexpr unsigned long kTextChanges = Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT;
constexpr unsigned long kRoomLeftOver = 4096;

int ScintillaEolMode(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf: return Sci::SC_EOL_CRLF;
    case LineEnd::Cr: return Sci::SC_EOL_CR;
    case LineEnd::Lf: break;
  }
  return Sci::SC_EOL_LF;
}

}  // namespace

ByteEditor::ByteEditor(QWidget* parent) : QsciScintilla(parent) {
  setUtf8(true);
  setMarginWidth(1, 0);
  setEolVisibility(false);
  // The text's own line ends are kept; pasted text takes those of new lines.
  send(Sci::SCI_SETPASTECONVERTENDINGS, 1);
  send(Sci::SCI_SETMODEVENTMASK, kTextChanges);
}

long ByteEditor::send(unsigned message, unsigned long wParam, long lParam) const {
  return SendScintilla(message, wParam, lParam);
}

void ByteEditor::beginFill(std::size_t size) {
  // Lines are wrapped once the text is whole, and only as they are shown.
  wrapAfterFill_ = wrapMode();
  setWrapMode(WrapNone);
  send(Sci::SCI_SETMODEVENTMASK, 0);
  send(Sci::SCI_SETUNDOCOLLECTION, 0);
  // A document without style bytes, its room taken at once, holds the text in
  // about its own size and is never copied to grow. The room left over lets
  // the text be read in place (bytes()) without the document growing, which
  // would copy all of it.
  const long document =
      send(Sci::SCI_CREATEDOCUMENT, size + kRoomLeftOver, Sci::SC_DOCUMENTOPTION_STYLES_NONE);
  SendScintilla(Sci::SCI_SETDOCPOINTER, 0ul, reinterpret_cast<void*>(document));
  SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0ul, reinterpret_cast<void*>(document));
  send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
  send(Sci::SCI_SETUNDOCOLLECTION, 0);
}

void ByteEditor::appendBytes(std::string_view bytes) {
  SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
}

void ByteEditor::endFill(LineEnd newLines) {
  send(Sci::SCI_SETEOLMODE, ScintillaEolMode(newLines));
  setWrapMode(wrapAfterFill_);
  send(Sci::SCI_SETUNDOCOLLECTION, 1);
  send(Sci::SCI_EMPTYUNDOBUFFER);
  send(Sci::SCI_GOTOPOS, 0);
  markSaved();
  send(Sci::SCI_SETMODEVENTMASK, kTextChanges);
}

void ByteEditor::releaseText() {
  beginFill(0);
  endFill(LineEnd::Lf);
}

std::string_view ByteEditor::bytes() const {
  const auto* text = reinterpret_cast<const char*>(send(Sci::SCI_GETCHARACTERPOINTER));
  return {text, size()};
}

std::size_t ByteEditor::size() const { return std::size_t(send(Sci::SCI_GETLENGTH)); }

long ByteEditor::cursor() const { return send(Sci::SCI_GETCURRENTPOS); }

long ByteEditor::anchor() const { return send(Sci::SCI_GETANCHOR); }

void ByteEditor::select(long anchor, long cursor) {
  const long end = long(size());
  send(Sci::SCI_SETSEL, std::clamp(anchor, 0L, end), std::clamp(cursor, 0L, end));
}

std::string ByteEditor::selectedBytes() const {
  const long from = send(Sci::SCI_GETSELECTIONSTART), to = send(Sci::SCI_GETSELECTIONEND);
  return std::string(bytes().substr(std::size_t(from), std::size_t(to - from)));
}

void ByteEditor::replaceRange(long from, long to, std::string_view bytes) {
  send(Sci::SCI_SETTARGETRANGE, from, to);
  SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.data());
}

void ByteEditor::insertBytes(std::string_view bytes) {
  SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
}

std::size_t ByteEditor::lines() const { return std::size_t(send(Sci::SCI_GETLINECOUNT)); }

long ByteEditor::lineStart(std::size_t line) const {
  return send(Sci::SCI_POSITIONFROMLINE, line);
}

std::size_t ByteEditor::lineOf(long position) const {
  return std::size_t(send(Sci::SCI_LINEFROMPOSITION, std::max(position, 0L)));
}

std::size_t ByteEditor::firstVisibleLine() const {
  return std::size_t(send(Sci::SCI_DOCLINEFROMVISIBLE, send(Sci::SCI_GETFIRSTVISIBLELINE)));
}

void ByteEditor::showLineFirst(std::size_t line) {
  send(Sci::SCI_SETFIRSTVISIBLELINE, send(Sci::SCI_VISIBLEFROMDOCLINE, line));
}

void ByteEditor::deleteLine() { send(Sci::SCI_LINEDELETE); }

void ByteEditor::markSaved() {
  marked_ = false;
  send(Sci::SCI_SETSAVEPOINT);
}

}  // namespace qx
