/*
 * Checks SetDesktopBackground against a real X session. A decoder double hands back a 2x1 image
 * and records how it was asked for, and each test reads the root window's pixels back through
 * RootBackground. The fixture asserts that the session started, every apply passes window 7, and
 * errors show up as the scripted desktop's recorded boxes. One more test runs without DISPLAY to
 * check the message given then.
 */
#include "sysutil/desktop_background.h"

#include <gtest/gtest.h>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "sysutil/x_session.h"

namespace qx {
namespace {

// A 2x1 image, red then green; records how it was asked for.
class TwoPixels : public ImageDecoder {
 public:
  std::optional<RootImage> decode(const std::string&, bool scaledWanted, int width,
                                  int height) override {
    ++calls;
    scaled = scaledWanted;
    size = {width, height};
    if (fail) return std::nullopt;
    // Red is at x 0 and green at x 1, so the colour of a tiled pixel shows whether its x is even
    // or odd.
    return RootImage{2, 1, {0xFF0000, 0x00FF00}};
  }
  int calls = 0;
  bool scaled = false;
  bool fail = false;
  std::pair<int, int> size;
};

class DesktopBackground : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.started()); }
  std::uint32_t pixel(int x, int y) {
    std::string why;
    return RootBackground::Open(why)->pixelAt(x, y);
  }
  void apply(BackgroundStyle style, std::optional<std::uint32_t> colour,
             const std::string& image) {
    SetDesktopBackground(desktop, 7, {style, colour}, image, decoder);
  }

  test::Sandbox sandbox;
  test::XSession session{false};
  test::ScriptedDesktop desktop;
  TwoPixels decoder;
  // The file is not empty, so the tests reach the decoder; the double never reads the path it is
  // given.
  std::string image = sandbox.dir.write("pic.png", "not empty").string();
};

TEST_F(DesktopBackground, ColourThenTiledImageThenBackToTheColour) {
  apply(BackgroundStyle::Color, 0x000080, image);  // "Dark blue", no image
  EXPECT_EQ(pixel(5, 5), 0x000080u);
  EXPECT_EQ(decoder.calls, 0);

  apply(BackgroundStyle::Tiled, std::nullopt, image);
  EXPECT_FALSE(decoder.scaled);
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(pixel(1, 0), 0x00FF00u);
  // At (2,3), x 2 is even, so tiling repeats the red pixel there.
  EXPECT_EQ(pixel(2, 3), 0xFF0000u);  // repeated over the screen

  // Cancel gives Color without a colour: the image goes, the colour stays.
  apply(BackgroundStyle::Color, std::nullopt, image);
  // After the Color cancel, the earlier 0x000080 shows at (0,0) again, where the tiled red was.
  EXPECT_EQ(pixel(0, 0), 0x000080u);
  EXPECT_TRUE(desktop.boxes.empty());
}

// Other programs find the image through _XROOTPMAP_ID, after QX's connection
// has closed; the next image frees the pixmap of the one before.
TEST_F(DesktopBackground, TheImageIsSharedThroughTheRootPixmapProperty) {
  std::string why;
  const auto shared = [&](int x, int y) { return RootBackground::Open(why)->sharedPixelAt(x, y); };
  // The test opens a connection of its own, so the property and pixmaps are read as another
  // program would read them.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const auto rootPixmap = [&] {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_XROOTPMAP_ID"), nullptr);
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_PIXMAP, 0, 1), nullptr);
    std::uint32_t id = 0;
    // A pixmap id is one 32-bit value; a missing property, or one of another size, counts as 0.
    if (reply && xcb_get_property_value_length(reply) == 4)
      id = *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    std::free(atom);
    return id;
  };
  const auto exists = [&](std::uint32_t pixmap) {
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr);
    std::free(geometry);
    // Only whether a reply came matters; the pointer is compared after the free but never read.
    return geometry != nullptr;
  };

  apply(BackgroundStyle::Tiled, 0x000080, image);
  EXPECT_EQ(shared(0, 0), 0xFF0000u);
  EXPECT_EQ(shared(1, 0), 0x00FF00u);
  // 639 is odd, so the last column is green; tiling the 2 pixels over 640 columns reaches it.
  EXPECT_EQ(shared(639, 479), 0x00FF00u);  // tiled over the whole screen
  const std::uint32_t first = rootPixmap();
  ASSERT_NE(first, 0u);

  apply(BackgroundStyle::Scaled, std::nullopt, image);
  EXPECT_NE(rootPixmap(), first);
  EXPECT_FALSE(exists(first));
  EXPECT_EQ(shared(0, 0), 0xFF0000u);

  const std::uint32_t second = rootPixmap();
  apply(BackgroundStyle::Color, std::nullopt, image);
  EXPECT_EQ(shared(0, 0), std::nullopt);
  EXPECT_FALSE(exists(second));
  EXPECT_EQ(pixel(0, 0), 0x000080u);
  xcb_disconnect(c);
}

TEST_F(DesktopBackground, ScaledAsksForTheScreenSize) {
  apply(BackgroundStyle::Scaled, 0x808080, image);
  EXPECT_TRUE(decoder.scaled);
  // The session's screen is 640 by 480, and that is the size the scaled decode is asked for.
  EXPECT_EQ(decoder.size, std::make_pair(640, 480));
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
}

TEST_F(DesktopBackground, DefaultAndMissingOrEmptyFilesShowNoImage) {
  const std::string empty = sandbox.dir.write("empty.png", "").string();
  apply(BackgroundStyle::Color, 0xCCCCCC, image);
  for (const std::string& file : {image, sandbox.dir.str() + "/missing.png", empty, std::string()})
    apply(file == image ? BackgroundStyle::Default : BackgroundStyle::Tiled, std::nullopt, file);
  EXPECT_EQ(decoder.calls, 0);
  EXPECT_EQ(pixel(0, 0), 0xCCCCCCu);
}

TEST_F(DesktopBackground, AnImageThatCannotBeShownResetsToTheColour) {
  apply(BackgroundStyle::Color, 0x008080, image);
  decoder.fail = true;
  // The decoder now fails, so this tiled apply falls back to the colour set before.
  apply(BackgroundStyle::Tiled, std::nullopt, image);
  EXPECT_EQ(pixel(0, 0), 0x008080u);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Error setting background.\n\nDesktop will be reset to a color.");
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
}

TEST(DesktopBackgroundWithoutX, SaysItCannotQueryTheBackground) {
  test::Sandbox sandbox;
  // DISPLAY is unset inside the sandbox, whose ScopedEnv puts it back when the test ends.
  sandbox.env.unset("DISPLAY");
  test::ScriptedDesktop desktop;
  TwoPixels decoder;
  SetDesktopBackground(desktop, 7, {BackgroundStyle::Tiled, std::nullopt}, "/x", decoder);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Error querying current background.\n\nThere is no X11 display (DISPLAY is not set).");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
}

}  // namespace
}  // namespace qx
