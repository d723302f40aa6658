#pragma once
// Whether a file holds text, judged by its first bytes rather than its name.
#include <string>
#include <string_view>

namespace qx {

// Text: no NUL byte and no control character other than those text uses
// (tab, line and page breaks, backspace, escape). Bytes from 0x80 up count
// as text, so UTF-8 and the 8-bit code pages pass alike.
bool IsTextContent(std::string_view bytes);

// The first 8 KiB of `path` are text; an empty file counts as text. False
// when the file cannot be read.
bool FileHoldsText(const std::string& path);

}  // namespace qx
