/*
 * Draws small frames through SdlRenderer on software surfaces and checks what comes out. The pixel
 * tests follow one path: BeginFrame, some draws, EndFrame, SaveScreenshot to a temporary PNG, then
 * Png loads that file and At reads single pixels. The fixture gives its tests a font, a 64 x 48
 * renderer and a file path; the view tests build renderers of their own, since they set a view or
 * need another output size. The two text cache tests look at CachedTextCount instead and write no
 * file.
 */
#include "backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "backends/sdl/TtfText.h"
#include "support/DrawingDoubles.h"
#include "support/Png.h"

namespace backends {
namespace {

using harness::Png;
using harness::Rgba;
using harness::TestSprite;

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;
constexpr host::Color BLACK{0, 0, 0, 1};
constexpr host::Color RED{1, 0, 0, 1};
constexpr host::Color WHITE{1, 1, 1, 1};

// Two triangles covering the axis-aligned rectangle, in the engine's y-down pixels.
std::vector<engine::Vertex> Quad(float left, float top, float right, float bottom,
                                 host::Color color) {
  const engine::Vertex a{left, top, 0, 0, color};
  const engine::Vertex b{right, top, 1, 0, color};
  const engine::Vertex c{right, bottom, 1, 1, color};
  const engine::Vertex d{left, bottom, 0, 1, color};
  // Both triangles share the diagonal from a to c and wind the same way: a, b, c is the upper
  // right half, a, c, d the lower left.
  return {a, b, c, a, c, d};
}

class SdlRendererTest : public ::testing::Test {
 protected:
  // A failed assertion here ends SetUp and gtest then skips the test's body, so the tests may use
  // text_ and renderer_ without checking them.
  void SetUp() override {
    std::string error;
    text_ = TtfText::Create(MATHDRIFT_FONT, error);
    ASSERT_NE(text_, nullptr) << error;
    renderer_ = SdlRenderer::CreateSoftware(WIDTH, HEIGHT, *text_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    // The process id and the test's name keep runs side by side from writing to the same file.
    path_ = ::testing::TempDir() + "mathdrift_renderer_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
  }
  void TearDown() override { std::remove(path_.c_str()); }

  // Members are destroyed in reverse order, so renderer_ goes before the text_ it was created
  // with. Keep text_ declared first.
  std::unique_ptr<TtfText> text_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::string path_;
};

// The triangle's long edge runs from (64, 0) to (0, 48), so a pixel is red where x / 64 + y / 48
// is below 1: (5, 5) gives about 0.18, (61, 45) about 1.89.
TEST_F(SdlRendererTest, ScreenshotShowsTheTriangleAndTheText) {
  renderer_->BeginFrame(BLACK);
  // The upper-left half of the screen, split along its diagonal.
  renderer_->DrawTriangles(nullptr,
                           {{0, 0, 0, 0, RED}, {WIDTH, 0, 0, 0, RED}, {0, HEIGHT, 0, 0, RED}});
  renderer_->DrawText("\u221A4", 36, 20, 24, WHITE);
  renderer_->EndFrame();
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshot(path_, error)) << error;

  const Png png(path_);
  ASSERT_TRUE(png.Loaded()) << png.Error();
  EXPECT_EQ(png.Width(), WIDTH);
  EXPECT_EQ(png.Height(), HEIGHT);
  EXPECT_EQ(png.At(5, 5), (Rgba{255, 0, 0, 255})) << "top-left is inside the triangle";
  EXPECT_EQ(png.At(WIDTH - 3, HEIGHT - 3), (Rgba{0, 0, 0, 255})) << "bottom-right is not";
  int lit = 0;
  for (int y = 20; y < HEIGHT; ++y) {
    for (int x = 36; x < WIDTH; ++x) {
      const Rgba c = png.At(x, y);
      // Three bright channels are asked for because the red triangle reaches just into the corner
      // of this region: 36 / 64 + 20 / 48 is about 0.98. Red alone must not count as text.
      if (c.r > 128 && c.g > 128 && c.b > 128) ++lit;
    }
  }
  EXPECT_GT(lit, 10) << "the label's white glyphs";
}

TEST_F(SdlRendererTest, SpritesAndTintsArePainted) {
  TestSprite sprite("green");
  host::SpriteImage image;
  image.name = "green";
  image.width = 2;
  image.height = 2;
  // Four opaque green pixels of four bytes, row by row.
  image.rgba = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  renderer_->UploadSprite(sprite, image);

  renderer_->BeginFrame(BLACK);
  renderer_->DrawTriangles(&sprite, Quad(0, 0, 32, 24, WHITE));
  // Half-transparent white over black.
  renderer_->DrawTriangles(nullptr, Quad(32, 24, WIDTH, HEIGHT, {1, 1, 1, 0.5f}));
  // A sprite that was never uploaded draws nothing.
  TestSprite missing("green");
  // It bears the same name as the uploaded sprite, so a black quarter here also shows that pixels
  // are found by the sprite object and not by its name.
  renderer_->DrawTriangles(&missing, Quad(32, 0, WIDTH, 24, WHITE));
  renderer_->EndFrame();
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshot(path_, error)) << error;

  const Png png(path_);
  ASSERT_TRUE(png.Loaded()) << png.Error();
  EXPECT_EQ(png.At(16, 12), (Rgba{0, 255, 0, 255}));
  const Rgba veiled = png.At(48, 36);
  // 255 at half alpha over 0 is 127.5; the tolerance takes in rounding either way.
  EXPECT_NEAR(veiled.r, 128, 2);
  EXPECT_EQ(png.At(48, 12), (Rgba{0, 0, 0, 255}));
}

// The clear colour's alpha must neither dim the blue to a quarter nor reach the file: blue stays
// 255 and alpha comes out as 255.
TEST_F(SdlRendererTest, ClearColourFillsAnOpaqueFrame) {
  renderer_->BeginFrame({0, 0, 1, 0.25f});
  renderer_->EndFrame();
  std::string error;
  ASSERT_TRUE(renderer_->SaveScreenshot(path_, error)) << error;
  const Png png(path_);
  ASSERT_TRUE(png.Loaded());
  EXPECT_EQ(png.At(0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(png.At(WIDTH - 1, HEIGHT - 1), (Rgba{0, 0, 255, 255}));
}

// The frame is finished first, so the path is what makes the call fail. The message has to name
// that path.
TEST_F(SdlRendererTest, UnwritablePathIsAnError) {
  renderer_->BeginFrame(BLACK);
  renderer_->EndFrame();
  std::string error;
  EXPECT_FALSE(renderer_->SaveScreenshot("/nonexistent/dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos) << error;
}

TEST_F(SdlRendererTest, UnchangedLabelsAreRasterisedOnce) {
  renderer_->BeginFrame(BLACK);
  for (int frame = 0; frame < 3; ++frame) {
    renderer_->DrawText("12", 0, 0, 20, WHITE);
    renderer_->DrawText("12", 10, 10, 20, RED);  // another place and colour: same texture
  }
  // Six draws, one entry: text and size make the key, place and colour do not.
  EXPECT_EQ(renderer_->CachedTextCount(), 1u);
  // A new size and a new text add one entry apiece, 1 + 2 = 3.
  renderer_->DrawText("12", 0, 0, 21, WHITE);
  renderer_->DrawText("13", 0, 0, 20, WHITE);
  EXPECT_EQ(renderer_->CachedTextCount(), 3u);
  renderer_->DrawText("", 0, 0, 20, WHITE);
  renderer_->DrawText("12", 0, 0, 0, WHITE);
  EXPECT_EQ(renderer_->CachedTextCount(), 3u) << "nothing to draw is not cached";
}

// Draws 20 more distinct labels than the cache may hold. Equality asks that old entries are
// dropped just far enough to stay at the limit. No frame is begun, as no pixels are looked at.
TEST_F(SdlRendererTest, TextCacheIsBounded) {
  for (std::size_t i = 0; i < SdlRenderer::TEXT_CACHE_CAPACITY + 20; ++i) {
    renderer_->DrawText(std::to_string(i), 0, 0, 12, WHITE);
  }
  EXPECT_EQ(renderer_->CachedTextCount(), SdlRenderer::TEXT_CACHE_CAPACITY);
}

TEST(SdlRendererViewTest, TheCanvasIsScaledIntoItsPlaceAndNothingSpillsIntoTheBands) {
  std::string error;
  auto text = TtfText::Create(MATHDRIFT_FONT, error);
  ASSERT_NE(text, nullptr) << error;
  // A 64 x 48 output showing a 16 x 24 canvas at twice its size, 16 px in from the left.
  auto renderer = SdlRenderer::CreateSoftware(WIDTH, HEIGHT, *text);
  ASSERT_NE(renderer, nullptr);
  // The smaller ratio wins: 64 / 16 is 4, 48 / 24 is 2, so the canvas is 32 px wide and covers
  // columns 16 to 47. The pixels probed below rest on this.
  const CanvasView view = CanvasView::Fit({16, 24}, {WIDTH, HEIGHT});
  ASSERT_EQ(view.offset, (host::Vec2{16, 0}));
  renderer->SetView(view);

  renderer->BeginFrame(BLACK);
  // Red over the whole canvas and far beyond it: only the canvas turns red.
  renderer->DrawTriangles(nullptr, Quad(-100, -100, 100, 100, RED));
  renderer->DrawText("8", 2, 2, 10, WHITE);
  renderer->EndFrame();
  const std::string path =
      ::testing::TempDir() + "mathdrift_view_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
  const Png png(path);
  // Removed before the next assertion can leave the test, so a picture that fails to load leaves
  // no file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(png.Loaded());
  EXPECT_EQ(png.At(15, 40), (Rgba{0, 0, 0, 255})) << "left band";
  EXPECT_EQ(png.At(48, 40), (Rgba{0, 0, 0, 255})) << "right band";
  EXPECT_EQ(png.At(16, 47), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(png.At(47, 0), (Rgba{255, 0, 0, 255}));
  // The glyph was rasterised at 20 px, not 10 px stretched: it reaches well below 12 px down.
  int lowestLit = -1;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 16; x < 48; ++x) {
      const Rgba c = png.At(x, y);
      // Green tells the white glyph from the red canvas. Rows are visited downwards, so the last
      // one stored is the lowest; without a lit pixel the -1 fails the check.
      if (c.g > 128) lowestLit = y;
    }
  }
  EXPECT_GT(lowestLit, 12);
}

// The bands take the colours set for them: blended from the top one to the bottom one beside
// the canvas, and each edge's own above and below it.
TEST(SdlRendererViewTest, BandsBlendFromTheTopColourToTheBottomOne) {
  std::string error;
  auto text = TtfText::Create(MATHDRIFT_FONT, error);
  ASSERT_NE(text, nullptr) << error;
  struct Case {
    const char* name;
    int width, height;
  };
  // The 30 x 60 canvas stands between side bands on the wide output, between a band above and
  // one below on the tall one.
  const Case cases[] = {{"wide", 120, 60}, {"tall", 30, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto renderer = SdlRenderer::CreateSoftware(c.width, c.height, *text);
    ASSERT_NE(renderer, nullptr);
    // The scale is 1 in both cases. The wide output has offset (45, 0), the tall one (0, 30).
    const CanvasView view =
        CanvasView::Fit({30, 60}, {static_cast<float>(c.width), static_cast<float>(c.height)});
    renderer->SetView(view);
    renderer->SetBandColors(BLACK, WHITE);
    renderer->BeginFrame({0, 0, 1, 1});
    renderer->EndFrame();
    const std::string path = ::testing::TempDir() + "mathdrift_bands_" + std::to_string(getpid()) +
                             "_" + c.name + ".png";
    ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
    const Png png(path);
    std::remove(path.c_str());
    ASSERT_TRUE(png.Loaded());
    // Mixtures of black and white have equal channels, so red stands for the grey.
    auto grey = [&](int x, int y) { return png.At(x, y).r; };
    const int top = static_cast<int>(view.offset.y);
    // Expected is the blend at the row's middle: row 30 gives 30.5 / 60 * 255, about 130.
    if (view.offset.x > 0) {
      // SDL blends the corners' colours itself; a level or two either way is its rounding.
      EXPECT_NEAR(grey(0, 0), 2, 3);
      EXPECT_NEAR(grey(c.width - 1, 30), 130, 3);
      EXPECT_NEAR(grey(0, 59), 253, 3);
    } else {
      // Each band is one flat colour here, so its first and last rows agree. The canvas takes rows
      // 30 to 89 in between.
      EXPECT_EQ(grey(15, 0), 0);
      EXPECT_EQ(grey(15, top - 1), 0);
      EXPECT_EQ(grey(15, top + 60), 255);
      EXPECT_EQ(grey(15, c.height - 1), 255);
    }
    EXPECT_EQ(png.At(15 + static_cast<int>(view.offset.x), top + 30), (Rgba{0, 0, 255, 255}))
        << "the canvas keeps the clear colour";
  }
}

TEST(SdlRendererViewTest, ScaledTextIsNoWiderThanItsLayoutMeasuredIt) {
  std::string error;
  auto text = TtfText::Create(MATHDRIFT_FONT, error);
  ASSERT_NE(text, nullptr) << error;
  auto renderer = SdlRenderer::CreateSoftware(600, 60, *text);
  ASSERT_NE(renderer, nullptr);
  const std::string path =
      ::testing::TempDir() + "mathdrift_scaled_text_" + std::to_string(getpid()) + ".png";
  // Words and sizes where hinting at the scaled size comes out wider than the scaled measure.
  for (const char* word : {"Figury", "Uhrzeit", "Punkte", "Stufe", "Score"}) {
    for (int size = 11; size <= 15; ++size) {
      SCOPED_TRACE(std::string(word) + " at " + std::to_string(size));
      // The scale is 1.5 with no offset, so output columns count from the label's own origin.
      renderer->SetView(CanvasView::Fit({400, 40}, {600, 60}));
      renderer->BeginFrame(BLACK);
      renderer->DrawText(word, 0, 0, size, WHITE);
      renderer->EndFrame();
      ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
      const Png png(path);
      ASSERT_TRUE(png.Loaded());
      int right = -1;
      for (int y = 0; y < png.Height(); ++y) {
        for (int x = 0; x < png.Width(); ++x) {
          if (png.At(x, y).r > 0) right = std::max(right, x);
        }
      }
      // right + 1 is the width in output pixels, faintest edge included. A label measured at 40
      // may thus reach 40 * 1.5 + 1 = 61 px.
      EXPECT_LE(static_cast<float>(right + 1), text->Measure(word, size).x * 1.5f + 1.0f);
    }
  }
  std::remove(path.c_str());
}

// One side is zero or negative in either call, and the answer is null.
TEST(SdlRendererCreateTest, RejectsEmptySurfaces) {
  std::string error;
  auto text = TtfText::Create(MATHDRIFT_FONT, error);
  ASSERT_NE(text, nullptr) << error;
  EXPECT_EQ(SdlRenderer::CreateSoftware(0, 10, *text), nullptr);
  EXPECT_EQ(SdlRenderer::CreateSoftware(10, -1, *text), nullptr);
}

}  // namespace
}  // namespace backends
