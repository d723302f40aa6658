#pragma once
// Setting the desktop background from the Background dialog's answer: a
// colour, or an image tiled or scaled over the screen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/x11_root_background.h"

namespace qx {

struct BackgroundColour {
  const char* name;
  std::uint32_t rgb;
};

inline constexpr std::array<BackgroundColour, 9> kBackgroundColours{{
    {"Pale yellow", 0xFFFF80},
    {"Teal", 0x408000},
    {"White", 0xFFFFFF},
    {"Off-white", 0xFFFFE0},
    {"Light gray", 0xCCCCCC},
    {"Dark gray", 0x808080},
    {"Black", 0x000000},
    {"Blue green", 0x008080},
    {"Dark blue", 0x000080},
}};

// The Background dialog's result; Cancel gives Color.
enum class BackgroundStyle { Color = 0, Tiled = 1, Scaled = 2, Default = 3 };

struct BackgroundChoice {
  BackgroundStyle style = BackgroundStyle::Color;
  std::optional<std::uint32_t> colour;  // set when "Color Background" was checked
};

// Reads image files into pixels: the window half does it with the toolkit.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // `path` as pixels, scaled to width x height when `scaled`, as it is
  // otherwise; nothing when it is no image.
  virtual std::optional<RootImage> decode(const std::string& path, bool scaled, int width,
                                          int height) = 0;
};

// Applies `choice` with the image file `image` (the Filename field's text):
// a colour first, then the image tiled or scaled when the style asks for one
// and the file exists and is not empty, else no image.
void SetDesktopBackground(Desktop& desktop, WindowId owner, const BackgroundChoice& choice,
                          const std::string& image, ImageDecoder& decoder);

}  // namespace qx
