#include "viewer/qt_text_codec.h"

#include <QTextDocument>

namespace qx {

QString DecodeText(std::string_view bytes, TextEncoding encoding) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes.data(), size)
                                        : QString::fromLatin1(bytes.data(), size);
}

std::string EncodeText(const QString& text, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return text.toUtf8().toStdString();
  std::string out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() <= 0xFF) {
      out += static_cast<char>(c.unicode());
      continue;
    }
    const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    out += text.mid(i, n).toUtf8().toStdString();
    i += n - 1;
  }
  return out;
}

QString DocumentText(const QTextDocument& document) {
  return SelectionText(document.toRawText());
}

QString SelectionText(QString selected) {
  return selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

}  // namespace qx
