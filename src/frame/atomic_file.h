#pragma once
// Replacing a whole file so that a crash or a full disk never loses the old one.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace qx {

// Writes `content` to a temporary file in the directory of `path`, flushes it
// to disk and renames it over `path` in one step. The temporary file has no
// name until it is complete (O_TMPFILE) where the file system allows, so a
// crash leaves nothing behind; elsewhere it is named for
// RemoveLeftOverTemporaries. The new file keeps the mode of the one it
// replaces (0600, the user's alone, when there was none: control files hold
// commands and the password hash), and its owner and group
// as far as the process may give them. A symbolic link is written through to
// its target and stays. On failure `path` is left as it was, and false returned.
bool WriteFileAtomic(const std::string& path, std::string_view content);

// The same, with the content written by `fill` into the descriptor it is given;
// `fill` returns false when it could not write it all. On failure errno says
// why. A file that replaces none gets `newFileMode` less the umask (a user's
// document: 0666).
bool WriteFileAtomicWith(const std::string& path, const std::function<bool(int fd)>& fill,
                         mode_t newFileMode = 0600);

// Gives the unnamed file `fd` (O_TMPFILE) the name `name`, which must not be
// taken: by the descriptor itself when privileged, else through /proc. False
// with errno set on failure.
bool LinkUnnamed(int fd, const std::string& name);

// The same with `name` taken in the open directory `dir`.
bool LinkUnnamedAt(int fd, int dir, const std::string& name);

// The file a write of `path` goes to: the target of a symbolic link, so that
// the link stays; `path` itself otherwise.
std::string WriteTarget(const std::string& path);

// Removes the named temporaries that writers of files in the directory of
// `path` left behind when their process ended in the middle of a write. Only
// names of QX's own pattern go, never a user's file that merely looks like a
// temporary.
void RemoveLeftOverTemporaries(const std::string& path);

}  // namespace qx
