#pragma once
// The text formats of the desktop's trash, which other file managers and
// `gio trash` read: a trashed entry's ".trashinfo" file (where it came from,
// when it went) and the "directorysizes" list of the trashed directories.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// `bytes` with every byte but letters, digits and "-_.!~*'()/" written as
// "%XX", as URLs escape them: any byte the file system holds survives.
std::string EncodeTrashPath(std::string_view bytes);
// The bytes back; nothing for a "%" not followed by two hex digits.
std::optional<std::string> DecodeTrashPath(std::string_view text);

// A ".trashinfo" file: "[Trash Info]", "Path=" `path` encoded (absolute in
// the home trash, relative to the top directory of the file system in
// another), "DeletionDate=" `when` in local time as YYYY-MM-DDThh:mm:ss.
std::string TrashInfoText(const std::string& path, std::time_t when);
// The Path of such a file decoded; nothing when it has none.
std::optional<std::string> TrashInfoPath(std::string_view text);

// "directorysizes" (one line per trashed directory: its size in bytes, the
// time its .trashinfo was last changed, its name in "files" encoded) with
// the line of `name` left out.
std::string WithoutDirectorySize(std::string_view sizes, const std::string& name);
// The same with the line of `name` put in, at the end.
std::string WithDirectorySize(std::string_view sizes, const std::string& name,
                              std::uint64_t size, std::time_t infoTime);

}  // namespace qx
