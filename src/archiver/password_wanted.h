#pragma once
// Archivers run with no terminal, so one that wants a password fails; its
// messages say so. QX then offers to run the same command in a terminal, where
// the archiver asks for the password itself: the password never passes through
// QX, its command lines or its files.
#include <string>
#include <string_view>

namespace qx {

// Whether an archiver's messages say it wanted a password.
bool WantedPassword(std::string_view output);

// The same, of the messages in the file `path`; false when it cannot be read.
bool FileSaysPasswordWanted(const std::string& path);

}  // namespace qx
