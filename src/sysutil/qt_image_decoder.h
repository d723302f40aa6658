#pragma once
// Image files read with the toolkit's image readers for the desktop background.
#include "sysutil/desktop_background.h"

namespace qx {

class QtImageDecoder : public ImageDecoder {
 public:
  std::optional<RootImage> decode(const std::string& path, bool scaled, int width,
                                  int height) override;
};

}  // namespace qx
