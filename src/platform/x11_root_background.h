#pragma once
// The desktop background: the X11 root window's colour and image. The colour
// QX last set is kept on the root window (property _QX_BACKGROUND_COLOR), so
// that taking the image away shows it again. An image is also offered to
// other programs (pseudo-transparent terminals, compositors) the usual way:
// a screen-sized pixmap named by _XROOTPMAP_ID and ESETROOT_PMAP_ID that
// outlives QX's connection, freed by whichever program sets the next one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class X11Connection;

// An image as rows of 0xRRGGBB pixels, top row first.
struct RootImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class RootBackground {
 public:
  // Reads the current settings; nothing when there is no X server (`why`).
  static std::unique_ptr<RootBackground> Open(std::string& why);
  ~RootBackground();

  int screenWidth() const;
  int screenHeight() const;
  // The background colour as 0xRRGGBB (black until QX sets one).
  std::uint32_t colour() const { return colour_; }

  // Sets the colour; without an image the root shows it at once.
  bool setColour(std::uint32_t rgb);
  // Takes the image away: the root shows the colour.
  bool clearImage();
  // Shows `image` from the top left corner, repeated across the screen.
  bool setImage(const RootImage& image);

  // The colour of the root window's pixel at x, y as 0xRRGGBB (for checks).
  std::uint32_t pixelAt(int x, int y);
  // The same of the pixmap _XROOTPMAP_ID names; nothing without one (for checks).
  std::optional<std::uint32_t> sharedPixelAt(int x, int y);

 private:
  explicit RootBackground(std::unique_ptr<X11Connection> x);
  std::uint32_t pixelOf(std::uint32_t rgb);
  bool repaint();
  std::uint32_t pixelIn(std::uint32_t drawable, int x, int y);
  std::uint32_t tiledOverScreen(const RootImage& image);
  void releaseSharedPixmap();
  void shareRootPixmap(std::uint32_t pixmap);

  std::unique_ptr<X11Connection> x_;
  std::uint32_t colour_ = 0;
};

}  // namespace qx
