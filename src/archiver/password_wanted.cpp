#include "archiver/password_wanted.h"

#include <optional>

#include "frame/open_stream.h"

namespace qx {

namespace {

// What unzip, 7z and bsdtar say; whole phrases, so that a member named
// "passwords.txt" is no sign.
constexpr std::string_view kPhrases[] = {"unable to get password", "Enter password",
                                         "Wrong password", "Passphrase required",
                                         "Incorrect passphrase"};

}  // namespace

bool WantedPassword(std::string_view output) {
  for (std::string_view phrase : kPhrases)
    if (output.find(phrase) != std::string_view::npos) return true;
  return false;
}

bool FileSaysPasswordWanted(const std::string& path) {
  std::optional<Stream> in = OpenStream(path, "rb", ShareMode::DenyNone);
  return in && WantedPassword(ReadRest(*in));
}

}  // namespace qx
