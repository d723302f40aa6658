#pragma once
// The secure-group-mode password is kept only as a one-way yescrypt hash; an
// empty hash means that no password is set.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Passwords count at most this many characters; longer ones are cut.
inline constexpr std::size_t kPasswordMaxLength = 12;
// Room for any hash the crypt library makes, with its terminating NUL.
inline constexpr std::size_t kPasswordHashSize = 384;

// The hash of the first 12 characters of `password`, with a fresh salt; empty
// for an empty password; nothing when the crypt library fails.
std::optional<std::string> MakePasswordHash(std::string_view password);

// True when `typed` is exactly the password `hash` was made from. An empty or
// malformed hash matches nothing.
bool PasswordMatches(std::string_view typed, const std::string& hash);

}  // namespace qx
