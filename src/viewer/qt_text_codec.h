#pragma once
// Between a viewer's bytes and the text Qt shows.
#include <QString>
#include <string>
#include <string_view>

#include "viewer/text_buffer.h"

class QTextDocument;

namespace qx {

QString DecodeText(std::string_view bytes, TextEncoding encoding);

// Latin-1 text keeps one byte per character; a character beyond Latin-1 that
// was typed into such a text is written as UTF-8 rather than lost.
std::string EncodeText(const QString& text, TextEncoding encoding);

// The document's characters with LF between its lines; unlike toPlainText it
// keeps no-break spaces as they are.
QString DocumentText(const QTextDocument& document);

// A selection's text with LF between its lines.
QString SelectionText(QString selected);

}  // namespace qx
