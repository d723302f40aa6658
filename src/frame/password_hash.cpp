#include "frame/password_hash.h"

#include <crypt.h>

#include <memory>

namespace qx {

static_assert(kPasswordHashSize == CRYPT_OUTPUT_SIZE);

namespace {

// The crypt output for `phrase` under `setting` (a salt or a whole hash).
std::optional<std::string> Crypt(std::string_view phrase, const char* setting) {
  const auto data = std::make_unique<crypt_data>();
  const std::string text(phrase);
  const char* out = crypt_rn(text.c_str(), setting, data.get(), sizeof *data);
  // Failures come back as NULL or, in some builds, as a text starting with "*".
  if (!out || *out == '*') return std::nullopt;
  return std::string(out);
}

bool EqualInConstantTime(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

std::optional<std::string> MakePasswordHash(std::string_view password) {
  if (password.empty()) return std::string();
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) return std::nullopt;
  return Crypt(password.substr(0, kPasswordMaxLength), salt);
}

bool PasswordMatches(std::string_view typed, const std::string& hash) {
  if (hash.empty()) return false;
  const auto computed = Crypt(typed, hash.c_str());
  return computed && EqualInConstantTime(*computed, hash);
}

}  // namespace qx
