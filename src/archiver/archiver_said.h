#pragma once
// What an archiver said about a failure: the last lines of its messages, for
// the box that reports the failure in the archiver's own words.
#include <cstddef>
#include <string>

namespace qx {

// The last `count` lines with text of the file `path`, joined with line feeds,
// after the first line that names an error when that comes earlier (at most
// 600 bytes, the start cut off); empty when there are none.
std::string LastLinesOf(const std::string& path, std::size_t count = 3);

// Whether the archiver's words say it could not make a special file, as arj
// says of a hard link extracted where the file it links to is not (arj's
// extraction without folders keeps the folders of a link's target).
bool SaysSpecialFileFailed(const std::string& said);

// `said` set off from the sentence before it ("\n\n" + said), or nothing.
std::string AfterBlankLine(const std::string& said);

}  // namespace qx
