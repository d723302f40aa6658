#pragma once
// What the file and directory commands share: when their work shows
// progress, the message of a command that finds nothing to act on, and the
// question before a file is replaced.
#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace qx {

// Work of more than one file, or of one file larger than this, shows progress.
inline constexpr std::uint64_t kProgressThreshold = 64ull << 20;

// The beep and "Try selecting a listbox item first. ..." of a command that
// finds nothing to act on.
void ShowNoTarget(Desktop& desktop, WindowId owner);

// Whether `destination` may be written: true when it does not exist, is a
// directory or is the source itself (the transfer refuses those and says so),
// else after the question "File "..."already exists.  Overwrite?" is answered Yes.
bool MayReplace(Desktop& desktop, WindowId owner, const std::string& source,
                const std::string& destination);

}  // namespace qx
