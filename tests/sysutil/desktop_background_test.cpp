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
  EXPECT_EQ(pixel(2, 3), 0xFF0000u);  // repeated over the screen

  // Cancel gives Color without a colour: the image goes, the colour stays.
  apply(BackgroundStyle::Color, std::nullopt, image);
  EXPECT_EQ(pixel(0, 0), 0x000080u);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(DesktopBackground, ScaledAsksForTheScreenSize) {
  apply(BackgroundStyle::Scaled, 0x808080, image);
  EXPECT_TRUE(decoder.scaled);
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
  apply(BackgroundStyle::Tiled, std::nullopt, image);
  EXPECT_EQ(pixel(0, 0), 0x008080u);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Error setting background.\r\rDesktop will be reset to a color.");
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
}

TEST(DesktopBackgroundWithoutX, SaysItCannotQueryTheBackground) {
  test::Sandbox sandbox;
  sandbox.env.unset("DISPLAY");
  test::ScriptedDesktop desktop;
  TwoPixels decoder;
  SetDesktopBackground(desktop, 7, {BackgroundStyle::Tiled, std::nullopt}, "/x", decoder);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Error querying current background.\r\rThere is no X11 display (DISPLAY is not set).");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
}

}  // namespace
}  // namespace qx
