#pragma once
// Between a viewer's bytes and the text Qt shows.
#include <QString>
#include <string_view>

#include "viewer/text_buffer.h"

namespace qx {

QString DecodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace qx
