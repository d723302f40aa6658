#pragma once
// File-name wildcard masks and ";"-separated mask lists.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// True when `name` (without directory) fits `mask`. "*" and "?" are wildcards;
// "?" never matches ".", "/" or "\"; letters compare without regard to case and
// "/" equals "\". A star runs up to the first character equal to the mask's
// next one and never backtracks.
bool MatchMask(std::string_view name, std::string_view mask);

// MatchMask for a name as Linux stores it, where "\" is an ordinary character.
bool MatchLinuxNameMask(std::string_view name, std::string_view mask);

// A mask list holds at most this many masks; further ones are ignored.
inline constexpr std::size_t kMaxMasksInList = 25;

// The masks of a list: split at ";", empty pieces skipped. Empty text stands
// for "*"; text of only ";" gives no masks at all.
std::vector<std::string> SplitMaskList(std::string_view list);

// Whether a list admits `name`. A single mask is matched as written. With
// more, masks are tried left to right: the first matching exclusion ("/"
// prefix) rejects, the first matching inclusion accepts; else rejected.
bool MatchMaskList(const std::vector<std::string>& masks, std::string_view name);

struct MaskedEntry {
  std::string name;
  std::filesystem::file_type type;  // of the entry itself; links are not followed
};

// The entries of `directory` (without "." and "..") that the mask list text
// admits, in directory order; nothing when the directory cannot be read.
std::optional<std::vector<MaskedEntry>> ListMatching(const std::string& directory,
                                                     std::string_view list);

}  // namespace qx
