#include "content/AppIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Png.h"

namespace {

using Rgba = std::array<int, 4>;

// The pixel under a point of the design, whose units are APP_ICON_DESIGN_SIZE across.
Rgba At(const host::SpriteImage& image, float designX, float designY) {
  const int x = static_cast<int>(designX * image.width / content::APP_ICON_DESIGN_SIZE);
  const int y = static_cast<int>(designY * image.height / content::APP_ICON_DESIGN_SIZE);
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

class AppIconSizeTest : public ::testing::TestWithParam<int> {};

// What a glance at the icon must find at every size the desktop asks for: a clear corner, a
// blue tile, the white root sign's bar and the yellow token beneath it.
TEST_P(AppIconSizeTest, EverySizeShowsTheRootSignAndTheToken) {
  const int pixels = GetParam();
  const host::SpriteImage icon = content::DrawAppIcon(pixels);
  ASSERT_EQ(icon.width, pixels);
  ASSERT_EQ(icon.height, pixels);
  ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(pixels) * pixels * 4);

  EXPECT_EQ(At(icon, 0, 0)[3], 0);
  EXPECT_EQ(At(icon, 255, 255)[3], 0);

  const Rgba tile = At(icon, 40, 220);
  EXPECT_EQ(tile[3], 255);
  EXPECT_GT(tile[2], tile[0] + 40) << "blue";

  const Rgba bar = At(icon, 190, 62);
  EXPECT_EQ(bar[3], 255);
  for (int c = 0; c < 3; ++c) EXPECT_GE(bar[c], 235) << "white, channel " << c;

  const Rgba token = At(icon, 176, 142);
  EXPECT_GT(token[0], 200);
  EXPECT_GT(token[1], 150);
  EXPECT_LT(token[2], 110);
}

INSTANTIATE_TEST_SUITE_P(DesktopSizes, AppIconSizeTest, ::testing::Values(16, 22, 24, 32, 48, 512));

// The SVG and the pixels are two writings of one design: rendered by librsvg, as desktops
// do, the SVG matches the drawing up to edge rounding.
TEST(AppIconSvgTest, RendersLikeTheDrawing) {
  const std::filesystem::path dir = ::testing::TempDir();
  const std::filesystem::path svg = dir / "app-icon-test.svg";
  const std::filesystem::path png = dir / "app-icon-test.png";
  std::ofstream(svg) << content::AppIconSvg();
  const std::string command = "rsvg-convert --width 256 --height 256 --output '" + png.string() +
                              "' '" + svg.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << " (rsvg-convert: librsvg2-bin)";

  const harness::Png rendered(png.string());
  ASSERT_TRUE(rendered.Loaded()) << rendered.Error();
  const host::SpriteImage drawn = content::DrawAppIcon(256);
  ASSERT_EQ(rendered.Width(), 256);
  ASSERT_EQ(rendered.Height(), 256);

  // Colours count in proportion to their coverage, so edges are compared fairly.
  double total = 0;
  int worst = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const harness::Rgba pixel = rendered.At(x, y);
      const int a[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
      const std::uint8_t* b = &drawn.rgba[(static_cast<std::size_t>(y) * 256 + x) * 4];
      for (int c = 0; c < 4; ++c) {
        const int va = c == 3 ? a[3] : a[c] * a[3] / 255;
        const int vb = c == 3 ? b[3] : b[c] * b[3] / 255;
        total += std::abs(va - vb);
        worst = std::max(worst, std::abs(va - vb));
      }
    }
  }
  EXPECT_LT(total / (256.0 * 256.0 * 4.0), 0.5);
  EXPECT_LT(worst, 48);
}

TEST(AppIconSvgTest, IsAStandaloneScalableDocument) {
  const std::string svg = content::AppIconSvg();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  // Nothing raster smuggled in and nothing fetched from elsewhere.
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);
}

}  // namespace
