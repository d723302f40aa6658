#pragma once
// The members of a listing in forms made for programs rather than people
// ("qx --list --null", "qx --list --json"): every field apart, the name as
// the archive stores it, byte for byte.
#include <string>
#include <string_view>

#include "archiver/arc_entry.h"

namespace qx {

enum class ListFormat {
  Lines,  // the display lines, as the contents window shows them
  Null,   // SIZE, PACKED, DATE, EXACT and NAME separated by tabs, each record ended by a NUL
  Json,   // one JSON object a line
};

// Appends one record of `entry` in `format`.
void AppendListRecord(std::string& out, const ArcEntry& entry, ListFormat format);

// Appends `bytes` as a JSON string. Well-formed UTF-8 stays as it is; each
// byte of an ill-formed sequence 0xXX becomes the escape "\udcXX", a lone
// surrogate that no UTF-8 text holds (Python reads it back with
// surrogateescape), so the string always decodes to the exact bytes.
void AppendJsonString(std::string& out, std::string_view bytes);

}  // namespace qx
