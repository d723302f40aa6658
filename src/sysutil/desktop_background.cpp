/*
 * Applies a BackgroundChoice to the root window through RootBackground: the colour first, then an
 * image or none.
 */
#include "sysutil/desktop_background.h"

#include <sys/stat.h>

#include "frame/message_catalogue.h"

namespace qx {

namespace {

bool NonEmptyFile(const std::string& path) {
  struct stat st{};
  // True only for a regular file of more than zero bytes; an empty path or a failed stat gives
  // false.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

void SetDesktopBackground(Desktop& desktop, WindowId owner, const BackgroundChoice& choice,
                          const std::string& image, ImageDecoder& decoder) {
  std::string why;
  auto root = RootBackground::Open(why);
  if (!root) {
    Tell(desktop, owner, msg::kBackgroundNotRead, why);
    return;
  }
  // setColour also clears any image, so an image choice below is drawn over the new colour.
  if (choice.colour) root->setColour(*choice.colour);
  const bool withImage = choice.style == BackgroundStyle::Tiled ||
                         choice.style == BackgroundStyle::Scaled;
  if (!withImage || !NonEmptyFile(image)) {
    root->clearImage();
    return;
  }
  const bool scaled = choice.style == BackgroundStyle::Scaled;
  const auto pixels = decoder.decode(image, scaled, root->screenWidth(), root->screenHeight());
  // On a failed decode or set, the root falls back to the colour and the user is told.
  if (!pixels || !root->setImage(*pixels)) {
    root->clearImage();
    Tell(desktop, owner, msg::kBackgroundNotSet);
  }
}

}  // namespace qx
