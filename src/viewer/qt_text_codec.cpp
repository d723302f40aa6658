/*
 * Turns a viewer's bytes into a QString, read as UTF-8 or as Latin-1 as the encoding says.
 */
#include "viewer/qt_text_codec.h"

namespace qx {

QString DecodeText(std::string_view bytes, TextEncoding encoding) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes.data(), size)
                                        : QString::fromLatin1(bytes.data(), size);
}

}  // namespace qx
