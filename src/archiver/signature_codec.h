#pragma once
// The escape coding of signatures on line 11 of an ARCHIVER.BB2 entry.
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

// Decodes the written form: "/*...*/" comments (nesting), "\\", "\"", "\'",
// "\a" "\b" "\n" "\r" "\t", "\x" with hex digits, "\" with decimal digits, "\"
// before any other character gives that character, a lone "/" is dropped. A
// decoded 0 byte ends the signature; a backslash at the very end is dropped.
std::string DecodeSignature(std::string_view written);

// The written form of `bytes`; decoding it always gives `bytes` again. Where it
// fits in `limit` characters the readable form: letters, digits and
// punctuation as they are, every other byte as "\x" and lower-case hex ("\"
// and "/" always escaped, and so is a hex digit that follows a "\x" escape).
// Else the short form: every byte as it is but "\", "/", a line feed and a
// final carriage return, which take a two-character escape. The short form is
// never longer than any line that decodes to `bytes`; where even it does not
// fit, it is longer than `limit`, never cut.
std::string EncodeSignature(std::string_view bytes, std::size_t limit);

}  // namespace qx
