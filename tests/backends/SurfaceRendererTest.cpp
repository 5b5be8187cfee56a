/*
 * Checks what SurfaceRenderer paints and how little it repaints. Single-frame tests draw sprites,
 * triangles, text and bands, then read the output back through Picture. Tests over several frames
 * use LastRepaint, which tells how much the last frame painted again, and compare repaired frames
 * with the same frames painted whole by a second renderer. The remaining ones drive SpriteCache
 * and PixelLayout directly, save a screenshot, or draw into a real window's surface. Uploads, the
 * view and band colours are set before the BeginFrame of the frame that should show them.
 */
#include "backends/sdl/SurfaceRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "backends/sdl/TtfText.h"
#include "support/DrawingDoubles.h"
#include "support/Png.h"
#include "support/SoftwareRendererFixture.h"

namespace backends {
namespace {

// Colours given to the renderer run from 0 to 1 a channel, while Rgba values read back run from 0
// to 255: RED comes back as {255, 0, 0, 255}.
constexpr host::Color BLACK{0, 0, 0, 1};
constexpr host::Color WHITE{1, 1, 1, 1};
constexpr host::Color RED{1, 0, 0, 1};
constexpr host::Color BLUE{0, 0, 1, 1};

using harness::Png;
using harness::Rgba;
using harness::TestSprite;

// What the renderer shows, read back as a player would see it.
class Picture {
 public:
  // Takes the bytes over, so a Picture keeps its frame while the renderer goes on to draw others.
  Picture(std::vector<std::uint8_t> rgba, int width) : rgba_(std::move(rgba)), width_(width) {}
  Rgba At(int x, int y) const {
    // Rows follow each other without padding, four bytes a pixel: in a picture 64 wide, (2, 1)
    // starts at byte (64 + 2) * 4 = 264. The caller keeps x and y within the picture, as they are
    // not checked here.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
  }
  const std::vector<std::uint8_t>& Bytes() const { return rgba_; }

 private:
  std::vector<std::uint8_t> rgba_;
  int width_;
};

// Fills the image in R, G, B, A order, width * height * 4 bytes in all. An upload whose byte count
// does not fit its size is refused, as ReuploadReplacesThePixels shows.
host::SpriteImage Solid(int width, int height, Rgba c) {
  host::SpriteImage image;
  image.name = "solid";
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(),
                      {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                       static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
  }
  return image;
}

// Columns alternating between two colours, one pixel each.
host::SpriteImage Stripes(int width, int height, Rgba even, Rgba odd) {
  // Starts from the even colour everywhere and overwrites the odd columns.
  host::SpriteImage image = Solid(width, height, even);
  for (int y = 0; y < height; ++y) {
    for (int x = 1; x < width; x += 2) {
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y * width + x)) * 4];
      p[0] = static_cast<std::uint8_t>(odd.r);
      p[1] = static_cast<std::uint8_t>(odd.g);
      p[2] = static_cast<std::uint8_t>(odd.b);
      p[3] = static_cast<std::uint8_t>(odd.a);
    }
  }
  return image;
}

// The rectangle is split from its top left to its bottom right corner. Both halves use the same
// two vertices for that edge, which lets a translucent quad show up a seam or a double blend.
std::vector<engine::Vertex> Quad(float left, float top, float right, float bottom,
                                 host::Color color) {
  const engine::Vertex a{left, top, 0, 0, color};
  const engine::Vertex b{right, top, 1, 0, color};
  const engine::Vertex c{right, bottom, 1, 1, color};
  const engine::Vertex d{left, bottom, 0, 1, color};
  return {a, b, c, a, c, d};
}

class SurfaceRendererTest : public harness::SoftwareRendererTest {
 protected:
  // ReadRgba has no size of its own, so the row length comes from OutputSize. Call it after
  // EndFrame to get the finished frame.
  static Picture Read(SurfaceRenderer& renderer) {
    return Picture(renderer.ReadRgba(), static_cast<int>(renderer.OutputSize().x));
  }
};

TEST_F(SurfaceRendererTest, SpritesAreScaledTintedAndBlended) {
  struct Case {
    const char* name;
    host::SpriteImage image;
    host::Rect rect;
    host::Color tint;
    Rgba expected;  // at the middle of rect, over a blue clear colour
  };
  // Half transparent: 255 * 128 / 255 is 128 of red, and 127 of the blue below remains. A tint
  // alpha of 0.5 gives the same. Stripes: 64 columns shrink to 8, so a pixel averages four white
  // and four black ones, 127.5. Mirrored: a width of -20 from x = 30 covers columns 10 to 29.
  const std::vector<Case> cases = {
      {"opaque, scaled up",
       Solid(2, 2, {0, 255, 0, 255}),
       {10, 10, 40, 20},
       WHITE,
       {0, 255, 0, 255}},
      {"tinted",
       Solid(4, 4, {255, 255, 255, 255}),
       {10, 10, 8, 8},
       {1, 0.5f, 0, 1},
       {255, 128, 0, 255}},
      {"half transparent",
       Solid(4, 4, {255, 0, 0, 128}),
       {10, 10, 8, 8},
       WHITE,
       {128, 0, 127, 255}},
      {"tint alpha",
       Solid(4, 4, {255, 0, 0, 255}),
       {10, 10, 8, 8},
       {1, 1, 1, 0.5f},
       {128, 0, 127, 255}},
      {"stripes averaged down",
       Stripes(64, 64, {255, 255, 255, 255}, {0, 0, 0, 255}),
       {10, 10, 8, 8},
       WHITE,
       {128, 128, 128, 255}},
      {"mirrored", Solid(4, 4, {0, 255, 0, 255}), {30, 10, -20, 20}, WHITE, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto renderer = Make(64, 48);
    TestSprite sprite;
    renderer->UploadSprite(sprite, c.image);
    renderer->BeginFrame(BLUE);
    renderer->DrawSprite(&sprite, c.rect, 0.0f, c.tint);
    renderer->EndFrame();
    const Picture picture = Read(*renderer);
    // This holds for a negative width as well: 30 + -20 / 2 = 20 is the middle of the mirrored
    // rectangle.
    const int mx = static_cast<int>(c.rect.x + c.rect.width / 2);
    const int my = static_cast<int>(c.rect.y + c.rect.height / 2);
    const Rgba got = picture.At(mx, my);
    EXPECT_NEAR(got.r, c.expected.r, 2) << got;
    EXPECT_NEAR(got.g, c.expected.g, 2) << got;
    EXPECT_NEAR(got.b, c.expected.b, 2) << got;
    EXPECT_EQ(picture.At(2, 2), (Rgba{0, 0, 255, 255})) << "outside the sprite";
  }
}

// The rectangle is half open: x from 10 up to 30, y from 12 up to 28. So (29, 27) is the last
// pixel covered, and (30, 27) and (29, 28) are the first ones beyond. The 3 x 3 picture does not
// divide evenly into 20 x 16, so the edges cannot come out right by a whole-number scale.
TEST_F(SurfaceRendererTest, UnturnedSpriteCoversExactlyItsRectangle) {
  auto renderer = Make(64, 48);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(3, 3, {255, 0, 0, 255}));
  renderer->BeginFrame(BLACK);
  renderer->DrawSprite(&sprite, {10, 12, 20, 16}, 0.0f, WHITE);
  renderer->EndFrame();
  const Picture p = Read(*renderer);
  EXPECT_EQ(p.At(10, 12), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(p.At(29, 27), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(p.At(9, 12), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(p.At(30, 27), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(p.At(29, 28), (Rgba{0, 0, 0, 255}));
}

TEST_F(SurfaceRendererTest, TurnedSquareHasItsCornersOnTheAxes) {
  auto renderer = Make(200, 200);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(8, 8, {255, 0, 0, 255}));
  renderer->BeginFrame(BLACK);
  // A 60 px square about (100, 100), turned 45 degrees: a diamond reaching 42.4 px.
  renderer->DrawSprite(&sprite, {70, 70, 60, 60}, 45.0f, WHITE);
  renderer->EndFrame();
  const Picture p = Read(*renderer);
  EXPECT_EQ(p.At(100, 100), (Rgba{255, 0, 0, 255})) << "centre";
  // Probes at 39 and 46 px lie about 3 px on either side of the corner at 42.4, clear of its
  // smoothed edge.
  for (const auto& [dx, dy] :
       {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    EXPECT_EQ(p.At(100 + dx * 39, 100 + dy * 39), (Rgba{255, 0, 0, 255})) << dx << "," << dy;
    EXPECT_EQ(p.At(100 + dx * 46, 100 + dy * 46), (Rgba{0, 0, 0, 255})) << dx << "," << dy;
  }
  // The unturned square's corners are outside the diamond.
  EXPECT_EQ(p.At(73, 73), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(p.At(126, 126), (Rgba{0, 0, 0, 255}));
  // Its edge is smoothed: some pixel along the diagonal edge is neither red nor black.
  bool blended = false;
  for (int x = 100; x < 150 && !blended; ++x) {
    // The probe follows y = x - 42 from (100, 58) to (142, 100), right along the diamond's upper
    // right edge, which is the line y = x - 42.4. Beyond x = 142 it is outside.
    const Rgba c = p.At(x, 100 - (142 - x) + 0);
    blended = c.r > 20 && c.r < 235;
  }
  EXPECT_TRUE(blended);
}

// A square turned by 90 degrees about its middle, here (40, 40), fills the same columns and rows,
// 20 to 59. The probes keep a pixel or more away from the border, where a turned sprite may be
// smoothed.
TEST_F(SurfaceRendererTest, QuarterTurnOfASquareMatchesTheUnturnedOne) {
  auto renderer = Make(100, 100);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(8, 8, {255, 255, 0, 255}));
  renderer->BeginFrame(BLACK);
  renderer->DrawSprite(&sprite, {20, 20, 40, 40}, 90.0f, WHITE);
  renderer->EndFrame();
  const Picture p = Read(*renderer);
  EXPECT_EQ(p.At(21, 21), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(p.At(58, 58), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(p.At(40, 17), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(p.At(62, 40), (Rgba{0, 0, 0, 255}));
}

TEST_F(SurfaceRendererTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
  auto renderer = Make(80, 60);
  renderer->BeginFrame(BLACK);
  // A veil made of two triangles, and a fan of eight about a centre: no seam, no double blend.
  renderer->DrawTriangles(nullptr, Quad(10.3f, 5.7f, 50.6f, 30.2f, {1, 1, 1, 0.5f}));
  std::vector<engine::Vertex> fan;
  for (int i = 0; i < 8; ++i) {
    // 0.785398 is a quarter of pi, so eight steps go round once. One wedge's a1 and the a0 of the
    // wedge after it come from the same product, which makes their shared corner identical to the
    // last bit; edges that differ slightly could leave gaps of their own.
    const float a0 = 0.785398f * static_cast<float>(i), a1 = 0.785398f * static_cast<float>(i + 1);
    fan.push_back({60.5f, 45.5f, 0, 0, {1, 1, 1, 0.5f}});
    fan.push_back({60.5f + 12 * std::cos(a0), 45.5f + 12 * std::sin(a0), 0, 0, {1, 1, 1, 0.5f}});
    fan.push_back({60.5f + 12 * std::cos(a1), 45.5f + 12 * std::sin(a1), 0, 0, {1, 1, 1, 0.5f}});
  }
  renderer->DrawTriangles(nullptr, fan);
  renderer->EndFrame();
  const Picture p = Read(*renderer);
  for (int y = 0; y < 35; ++y) {
    for (int x = 0; x < 55; ++x) {
      // Pixel centres inside [10.3, 50.6) x [5.7, 30.2): columns 10..50, rows 6..29.
      const bool inside = x >= 10 && x <= 50 && y >= 6 && y <= 29;
      // White at half alpha over black is 128. A pixel blended twice would be about 192, and one
      // missed along the diagonal 0, so a single value tells either mistake.
      ASSERT_EQ(p.At(x, y).r, inside ? 128 : 0) << x << "," << y;
    }
  }
  for (int y = 36; y < 56; ++y) {
    for (int x = 49; x < 72; ++x) {
      const int r = p.At(x, y).r;
      // The outline may fall on either side of a pixel, so both 0 and 128 pass. What this catches
      // is a pixel along a spoke that two wedges have painted, about 192.
      ASSERT_TRUE(r == 0 || r == 128) << x << "," << y << ": " << r;
    }
  }
  // The middle of pixel (60, 45) is exactly (60.5, 45.5), where the eight wedges meet: just one of
  // them may claim it.
  EXPECT_EQ(p.At(60, 45).r, 128);
}

TEST_F(SurfaceRendererTest, TriangleColoursAreMixedBetweenCorners) {
  auto renderer = Make(110, 20);
  renderer->BeginFrame(BLACK);
  const host::Color left{1, 0, 0, 1}, right{0, 0, 1, 1};
  renderer->DrawTriangles(nullptr, {{0, 0, 0, 0, left},
                                    {100, 0, 0, 0, right},
                                    {100, 20, 0, 0, right},
                                    {0, 0, 0, 0, left},
                                    {100, 20, 0, 0, right},
                                    {0, 20, 0, 0, left}});
  renderer->EndFrame();
  const Picture p = Read(*renderer);
  EXPECT_NEAR(p.At(0, 10).r, 255, 3);
  EXPECT_NEAR(p.At(99, 10).b, 255, 3);
  // The middle of pixel 50 lies 50.5 % of the way across, so red is about 126 and blue about 129;
  // the tolerance of 3 covers both.
  EXPECT_NEAR(p.At(50, 10).r, 128, 3);
  EXPECT_NEAR(p.At(50, 10).b, 128, 3);
  // Row 5 crosses from one triangle into the other near x = 27. Red must not rise there, so the
  // two halves have to agree on the blend along their shared edge.
  for (int x = 1; x < 100; ++x) EXPECT_LE(p.At(x, 5).r, p.At(x - 1, 5).r) << x;
  EXPECT_EQ(p.At(105, 10), (Rgba{0, 0, 0, 255}));
}

// The white sprite leaves the corner colour as it is: white times green is green.
TEST_F(SurfaceRendererTest, TexturedTrianglesSampleTheSpriteTimesTheirColour) {
  auto renderer = Make(64, 48);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(4, 4, {255, 255, 255, 255}));
  TestSprite missing;
  renderer->BeginFrame(BLACK);
  renderer->DrawTriangles(&sprite, Quad(0, 0, 32, 24, {0, 1, 0, 1}));
  renderer->DrawTriangles(&missing, Quad(32, 0, 64, 24, WHITE));
  renderer->EndFrame();
  const Picture p = Read(*renderer);
  EXPECT_EQ(p.At(16, 12), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(p.At(48, 12), (Rgba{0, 0, 0, 255})) << "a sprite never uploaded draws nothing";
}

// The rows and columns of the picture in which any pixel is brighter than half.
IRect LitBox(const Picture& p, int width, int height) {
  // Starts inside out, with the near edges at the far side and the far edges at 0, so the first
  // lit pixel sets all four. x1 and y1 lie one past the last lit pixel. With nothing lit the box
  // stays inside out.
  IRect box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (p.At(x, y).r > 128)
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
               std::max(box.y1, y + 1)};
    }
  }
  return box;
}

TEST_F(SurfaceRendererTest, TextIsRasterisedAtTheShownScale) {
  auto once = Make(200, 100);
  auto twice = Make(400, 200);
  // The scale is 2 without an offset: (20, 20) on the canvas is (40, 40) on this output, and a
  // size of 30 is shown at 60 px.
  twice->SetView(CanvasView::Fit({200, 100}, {400, 200}));
  for (SurfaceRenderer* r : {once.get(), twice.get()}) {
    r->BeginFrame(BLACK);
    r->DrawText("88", 20, 20, 30, WHITE);
    r->EndFrame();
  }
  const IRect small = LitBox(Read(*once), 200, 100);
  const IRect large = LitBox(Read(*twice), 400, 200);
  ASSERT_FALSE(small.Empty());
  // Twice the size is asked for within a few pixels, since glyphs rasterised at 60 px are not
  // exact doubles of those at 30 px.
  EXPECT_NEAR(large.Height(), 2 * small.Height(), 2);
  EXPECT_NEAR(large.Width(), 2 * small.Width(), 3);
  EXPECT_NEAR(large.x0, 2 * small.x0, 2);
  // Sharp: the strokes of the large glyphs hold fully lit pixels, as they do at scale 1.
  int full = 0;
  const Picture p = Read(*twice);
  for (int y = large.y0; y < large.y1; ++y) {
    for (int x = large.x0; x < large.x1; ++x) full += p.At(x, y).r == 255 ? 1 : 0;
  }
  EXPECT_GT(full, 4 * 40);
}

TEST_F(SurfaceRendererTest, CanvasIsFittedWithBandsAndKeepsDrawingInside) {
  auto renderer = Make(1920, 1080);
  // The smaller ratio wins: 1080 / 960 = 1.125 against 1920 / 540, about 3.56. The canvas becomes
  // 607.5 px wide and starts at column 656.
  const CanvasView view = CanvasView::Fit({540, 960}, {1920, 1080});
  renderer->SetView(view);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(4, 4, {255, 255, 255, 255}));
  renderer->BeginFrame({0.2f, 0.4f, 0.6f, 1});
  renderer->DrawTriangles(nullptr, Quad(0, 0, 540, 960, RED));
  // Both reach past the canvas's left edge.
  renderer->DrawSprite(&sprite, {-100, 100, 200, 200}, 0.0f, WHITE);
  renderer->DrawSprite(&sprite, {-100, 500, 200, 200}, 30.0f, WHITE);
  renderer->EndFrame();
  const Picture p = Read(*renderer);
  // Without band colours set, the bands show the clear colour: 0.2, 0.4 and 0.6 of 255.
  const Rgba band{51, 102, 153, 255};
  const int left = static_cast<int>(view.offset.x);
  const int right = static_cast<int>(std::lround(view.offset.x + 540 * view.scale));
  EXPECT_EQ(p.At(0, 0), band);
  // Uncut, both sprites would reach 112.5 px into the band, so column 655 would be white in these
  // rows.
  EXPECT_EQ(p.At(left - 1, 200), band) << "the sprite stops at the canvas";
  EXPECT_EQ(p.At(left - 1, 600), band) << "the turned sprite stops at the canvas";
  EXPECT_EQ(p.At(left, 200), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(p.At(left + 5, 1079), (Rgba{255, 0, 0, 255}));
  // The canvas ends at 1263.5: the last column is the clear colour, not the quad's.
  EXPECT_EQ(p.At(right - 2, 540), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(p.At(right - 1, 540), band);
  EXPECT_EQ(p.At(right + 1, 540), band);
  EXPECT_EQ(p.At(1919, 1079), band);
}

TEST_F(SurfaceRendererTest, IdenticalFrameTouchesNothing) {
  auto renderer = Make(120, 90);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(4, 4, {0, 255, 0, 200}));
  // One draw of each kind, two of them translucent: painting those again over what is there would
  // change the pixels.
  auto frame = [&] {
    renderer->BeginFrame(BLACK);
    renderer->DrawSprite(&sprite, {10, 10, 30, 30}, 20.0f, WHITE);
    renderer->DrawTriangles(nullptr, Quad(50, 50, 90, 80, {1, 0, 0, 0.5f}));
    renderer->DrawText("7", 60, 10, 20, WHITE);
    renderer->EndFrame();
  };
  frame();
  EXPECT_TRUE(renderer->LastRepaint().whole) << "the first frame paints everything";
  const std::vector<std::uint8_t> before = renderer->ReadRgba();
  frame();
  // The second frame asks for just what the first did, so there is nothing to repair, and the
  // output keeps its bytes.
  EXPECT_EQ(renderer->LastRepaint().pixels, 0);
  EXPECT_EQ(renderer->LastRepaint().rects, 0u);
  EXPECT_EQ(renderer->ReadRgba(), before);
}

TEST_F(SurfaceRendererTest, MovedSpriteRepaintsItsOldAndNewRectangles) {
  auto renderer = Make(300, 200);
  TestSprite background, sprite;
  renderer->UploadSprite(background, Solid(8, 8, {40, 40, 40, 255}));
  renderer->UploadSprite(sprite, Solid(4, 4, {255, 0, 0, 255}));
  auto frame = [&](float x) {
    renderer->BeginFrame(BLACK);
    renderer->DrawSprite(&background, {0, 0, 300, 200}, 0.0f, WHITE);
    renderer->DrawSprite(&sprite, {x, 50, 20, 20}, 0.0f, WHITE);
    renderer->DrawText("score", 200, 150, 16, WHITE);
    renderer->EndFrame();
  };
  // Needed for LastRepaint().changed, which counts pixels whose value really differs; pixels
  // counts those painted again, whether they differ or not.
  renderer->SetCountChanges(true);
  frame(10);
  EXPECT_EQ(renderer->LastRepaint().changed, 300 * 200) << "the first frame paints everything";
  frame(100);
  EXPECT_FALSE(renderer->LastRepaint().whole);
  // The square leaves columns 10 to 29 and arrives at 100 to 119. The two places do not touch, so
  // they are two rectangles of 400 pixels, and the background and the label stay out of the count.
  EXPECT_EQ(renderer->LastRepaint().pixels, 2 * 20 * 20);
  EXPECT_EQ(renderer->LastRepaint().changed, 2 * 20 * 20) << "red left one place for another";
  EXPECT_EQ(renderer->LastRepaint().rects, 2u);
  const Picture p = Read(*renderer);
  EXPECT_EQ(p.At(15, 60), (Rgba{40, 40, 40, 255})) << "the old place is repaired";
  EXPECT_EQ(p.At(105, 60), (Rgba{255, 0, 0, 255}));
  // A move far below a pixel is not worth a repaint.
  frame(100.2f);
  EXPECT_EQ(renderer->LastRepaint().pixels, 0);
}

TEST_F(SurfaceRendererTest, TurnsBelowAQuarterPixelAtTheEdgeAreNotRepainted) {
  // A 100 px square: its corner is 70.7 px from the centre, where a quarter pixel is 0.2
  // degrees. A faint one (a fifth of full alpha) may lag by a whole pixel, 0.8 degrees.
  struct Case {
    float alpha;
    float degrees;
    bool repainted;
  };
  // How far the corner moves is 70.7 px times the turn in radians: 0.05 degrees is 0.06 px, 0.5
  // degrees 0.62 px, 0.15 degrees 0.19 px and 2 degrees 2.5 px. The limits are 0.25 px at full
  // alpha and 1 px for the faint square.
  const std::vector<Case> cases = {
      {1.0f, 0.05f, false}, {1.0f, 0.5f, true}, {0.2f, 0.15f, false}, {0.2f, 2.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha << ", " << c.degrees << " degrees");
    auto renderer = Make(200, 200);
    TestSprite sprite;
    renderer->UploadSprite(sprite, Solid(8, 8, {255, 255, 255, 255}));
    // The first frame paints everything; the repaint checked below belongs to the second, which
    // differs by the small turn alone.
    for (const float degrees : {30.0f, 30.0f + c.degrees}) {
      renderer->BeginFrame(BLACK);
      renderer->DrawSprite(&sprite, {50, 50, 100, 100}, degrees, {1, 1, 1, c.alpha});
      renderer->EndFrame();
    }
    EXPECT_EQ(renderer->LastRepaint().pixels > 0, c.repainted);
  }
}

TEST_F(SurfaceRendererTest, ViewClearColourAndLargeChangesRepaintEverything) {
  auto renderer = Make(100, 100);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(4, 4, {255, 0, 0, 255}));
  auto frame = [&](host::Color clear, float size) {
    renderer->BeginFrame(clear);
    renderer->DrawSprite(&sprite, {0, 0, size, size}, 0.0f, WHITE);
    renderer->EndFrame();
    return renderer->LastRepaint().whole;
  };
  frame(BLACK, 10);
  // Growing from 10 to 12 px touches a small corner of the 100 x 100 output, while 90 px is 8100
  // of its 10000 pixels.
  EXPECT_FALSE(frame(BLACK, 12));
  EXPECT_TRUE(frame(BLACK, 90)) << "most of the output";
  EXPECT_FALSE(frame(BLACK, 90));
  EXPECT_EQ(renderer->LastRepaint().pixels, 0);
  EXPECT_TRUE(frame(BLUE, 90)) << "clear colour";
  renderer->SetView(CanvasView::Fit({50, 100}, {100, 100}));
  EXPECT_TRUE(frame(BLUE, 90)) << "view";
  // The canvas is now 50 px wide, so shrinking the sprite alters at most 50 * 90 = 4500 of 10000
  // pixels, and pieces are repaired again.
  EXPECT_FALSE(frame(BLUE, 20));
}

// The bands take the colours set for them: blended from the top one to the bottom one beside
// the canvas, and each edge's own above and below it. A change of them alone repaints them.
TEST_F(SurfaceRendererTest, BandsBlendFromTheTopColourToTheBottomOne) {
  struct Case {
    const char* name;
    int width, height;
  };
  // The 30 x 60 canvas stands between side bands on the wide output, between a band above and
  // one below on the tall one.
  const Case cases[] = {{"wide", 120, 60}, {"tall", 30, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto renderer = Make(c.width, c.height);
    // The scale is 1 in both cases, with an offset of (45, 0) on the wide output and (0, 30) on
    // the tall one.
    const CanvasView view =
        CanvasView::Fit({30, 60}, {static_cast<float>(c.width), static_cast<float>(c.height)});
    renderer->SetView(view);
    renderer->SetBandColors(BLACK, WHITE);
    renderer->BeginFrame(BLUE);
    renderer->EndFrame();
    const Picture p = Read(*renderer);
    auto grey = [&](int x, int y) { return p.At(x, y).r; };
    const int top = static_cast<int>(view.offset.y);
    if (view.offset.x > 0) {
      // Each row takes the blend at its middle: 0.5 / 60 of the way down for the first.
      EXPECT_EQ(grey(0, 0), 2);
      // 30.5 / 60 * 255 is 129.6 and 59.5 / 60 * 255 is 252.9. The renderer blends the rows
      // itself, so the rounded values are expected exactly.
      EXPECT_EQ(grey(c.width - 1, 30), 130);
      EXPECT_EQ(grey(0, 59), 253);
    } else {
      EXPECT_EQ(grey(15, 0), 0);
      EXPECT_EQ(grey(15, top - 1), 0);
      EXPECT_EQ(grey(15, top + 60), 255);
      EXPECT_EQ(grey(15, c.height - 1), 255);
    }
    EXPECT_EQ(p.At(15 + static_cast<int>(view.offset.x), top + 30), (Rgba{0, 0, 255, 255}))
        << "the canvas keeps the clear colour";

    // The draws and the clear colour stay the same, so the repaint can come from the new band
    // colours alone.
    renderer->SetBandColors(WHITE, WHITE);
    renderer->BeginFrame(BLUE);
    renderer->EndFrame();
    EXPECT_TRUE(renderer->LastRepaint().whole);
    EXPECT_EQ(Read(*renderer).At(0, 0), (Rgba{255, 255, 255, 255}));
  }
}

TEST_F(SurfaceRendererTest, ReuploadReplacesThePixels) {
  auto renderer = Make(40, 40);
  TestSprite sprite;
  renderer->UploadSprite(sprite, Solid(4, 4, {255, 0, 0, 255}));
  auto frame = [&] {
    renderer->BeginFrame(BLACK);
    renderer->DrawSprite(&sprite, {10, 10, 20, 20}, 0.0f, WHITE);
    renderer->EndFrame();
    return Read(*renderer).At(20, 20);
  };
  EXPECT_EQ(frame(), (Rgba{255, 0, 0, 255}));
  // The draw that follows is the same as before in sprite, rectangle and tint. The new upload
  // itself has to count as a change, or the red would stay on the output.
  renderer->UploadSprite(sprite, Solid(4, 4, {0, 0, 255, 255}));
  EXPECT_EQ(frame(), (Rgba{0, 0, 255, 255}));
  // A malformed upload forgets the sprite rather than drawing stale pixels.
  host::SpriteImage broken = Solid(4, 4, {0, 255, 0, 255});
  // 63 bytes are left where 4 x 4 pixels need 64.
  broken.rgba.pop_back();
  renderer->UploadSprite(sprite, broken);
  EXPECT_EQ(frame(), (Rgba{0, 0, 0, 255}));
}

// A disc with a ring inside its rim, on clear: flat but for its edges.
host::SpriteImage Token(int size) {
  host::SpriteImage image = Solid(size, size, {0, 0, 0, 0});
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the picture's middle to the pixel's middle. For a size of 64 the disc
      // reaches 28.8 px, and the brighter ring, 3 px wide, lies about a radius of 19.2.
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
      std::uint8_t* p = &image.rgba[static_cast<std::size_t>(y * size + x) * 4];
      const std::uint8_t grey = std::fabs(r - size * 0.3) < 1.5 ? 255 : 200;
      // Pixels outside keep the zero alpha they began with.
      if (r < size * 0.45) {
        p[0] = p[1] = p[2] = grey;
        p[3] = 255;
      }
    }
  }
  return image;
}

// One random frame of sprites, turned and not, text and translucent triangles, drawn on every
// renderer given.
class RandomScene {
 public:
  // The seed fixes the whole run of picks, so a frame that fails comes back when the test is run
  // again. There must be as many images as entries in sprites_, four.
  explicit RandomScene(std::uint32_t seed) : random_(seed) {
    for (int i = 0; i < 3; ++i) {
      images_.push_back(i == 0 ? Solid(16, 16, {30, 60, 90, 255})
                               : Stripes(24 + 8 * i, 20, {255, 200, 0, 255}, {0, 120, 255, 90}));
    }
    // Flat discs turning and drifting slowly, as the menus' buttons do: most of each frame's
    // change is skipped as flat, so what is repainted must still be all that changed.
    images_.push_back(Token(64));
    for (int i = 0; i < 7; ++i) {
      // These seven use the first three images; the disc is left to the loop below. Values in
      // braces are evaluated from left to right, which keeps the order of the picks fixed. Places
      // may lie outside the canvas, so clipping is tried too.
      items_.push_back({static_cast<int>(Pick(0, 3)), Pick(-20, 180), Pick(-20, 130), Pick(8, 60),
                        Pick(8, 60), Pick(0, 360), Pick(-6, 6), Pick(-2, 2), Pick(-1, 1), true});
    }
    for (int i = 0; i < 3; ++i) {
      // Picked once and used for both sides, so the disc starts out round.
      const float size = Pick(50, 90);
      items_.push_back({3, Pick(0, 120), Pick(0, 80), size, size, Pick(0, 360), Pick(-0.3f, 0.3f),
                        Pick(-0.3f, 0.3f), Pick(-0.2f, 0.2f), true});
    }
  }
  void Upload(SurfaceRenderer& r) {
    for (std::size_t i = 0; i < images_.size(); ++i) r.UploadSprite(sprites_[i], images_[i]);
  }
  // Picks what changes from one frame to the next. Call it once a frame, before Draw: Draw picks
  // nothing, so every renderer handed the same scene draws the same frame.
  void Step() {
    for (Item& item : items_) {
      item.x += item.vx;
      item.y += item.vy * 0.7f;
      item.degrees += item.spin * 7.3f;
      // About one item in ten appears or vanishes in a frame, and one in twenty gets a new width
      // while its height stays.
      if (Pick(0, 1) < 0.1f) item.shown = !item.shown;
      if (Pick(0, 1) < 0.05f) item.width = Pick(8, 60);
    }
    // Changes which picture lies on top without moving either. 6.99 keeps the index within 0 to 6.
    if (Pick(0, 1) < 0.3f) std::swap(items_[static_cast<std::size_t>(Pick(0, 6.99f))], items_[0]);
    label_ = std::to_string(static_cast<int>(Pick(0, 1000)));
    veil_ = Pick(0, 1) < 0.5f;
  }
  void Draw(SurfaceRenderer& r) {
    r.BeginFrame({0.1f, 0.1f, 0.1f, 1});
    r.DrawSprite(&sprites_[0], {0, 0, 160, 120}, 0.0f, WHITE);
    for (const Item& item : items_) {
      if (!item.shown) continue;
      r.DrawSprite(&sprites_[static_cast<std::size_t>(item.sprite)],
                   {item.x, item.y, item.width, item.height}, item.degrees, {1, 0.8f, 0.9f, 0.85f});
    }
    r.DrawText(label_, 20, 90, 14, {1, 1, 1, 0.9f});
    // The veil's edges fall between pixels, so repairs must agree with a whole repaint on which
    // pixels it covers.
    if (veil_) r.DrawTriangles(nullptr, Quad(30.5f, 20.25f, 120.75f, 80.5f, {0, 0, 0, 0.4f}));
    r.EndFrame();
  }

 private:
  struct Item {
    int sprite;
    float x, y, width, height, degrees, vx, vy, spin;
    bool shown;
  };
  float Pick(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

  std::mt19937 random_;
  std::vector<host::SpriteImage> images_;
  TestSprite sprites_[4];
  std::vector<Item> items_;
  std::string label_ = "0";
  bool veil_ = false;
};

TEST_F(SurfaceRendererTest, RepairedFramesEqualWholeRepaintsOverManyRandomFrames) {
  // 160 x 120 canvas on a 200 x 130 output: bands at the sides, scale 1.083.
  auto tracked = Make(200, 130);
  auto whole = Make(200, 130);
  auto scalar = Make(200, 130);
  // This one is the reference: it paints every frame whole, so nothing left over from an earlier
  // frame can show. The scalar one still tracks damage but runs without SIMD, and has to reach the
  // same bytes.
  whole->SetDamageTracking(false);
  scalar->SetSimd(false);
  RandomScene scene(20240611);
  for (SurfaceRenderer* r : {tracked.get(), whole.get(), scalar.get()}) {
    r->SetView(CanvasView::Fit({160, 120}, {200, 130}));
    scene.Upload(*r);
  }
  int repaired = 0;
  for (int frame = 0; frame < 150; ++frame) {
    scene.Step();
    for (SurfaceRenderer* r : {tracked.get(), whole.get(), scalar.get()}) scene.Draw(*r);
    repaired += tracked->LastRepaint().whole ? 0 : 1;
    const std::vector<std::uint8_t> expected = whole->ReadRgba();
    // The bytes must be equal, with no tolerance. The test stops at the first difference, as a
    // wrong pixel could stay on through later frames.
    ASSERT_EQ(tracked->ReadRgba(), expected) << "frame " << frame;
    ASSERT_EQ(scalar->ReadRgba(), expected) << "frame " << frame << ", scalar loops";
  }
  // Equality would prove little if the tracked renderer had repainted everything each time, so a
  // good share of the frames must have been repaired.
  EXPECT_GT(repaired, 50) << "frames repaired in pieces rather than repainted whole";
}

TEST_F(SurfaceRendererTest, DriftingPicturesRepaintOnlyWhatTheirDriftChanges) {
  auto tracked = Make(240, 200);
  auto whole = Make(240, 200);
  whole->SetDamageTracking(false);
  TestSprite backdrop, token, stripes, square;
  for (SurfaceRenderer* r : {tracked.get(), whole.get()}) {
    r->UploadSprite(backdrop, Solid(8, 8, {40, 60, 80, 255}));
    r->UploadSprite(square, Solid(16, 16, {220, 40, 40, 255}));
    r->UploadSprite(token, Token(64));
    r->UploadSprite(stripes, Stripes(40, 40, {255, 200, 0, 255}, {0, 120, 255, 90}));
  }
  struct Item {
    TestSprite* sprite;
    float x, y, side;
    host::Color tint;
  };
  // Unturned, so drawn as blits: a flat disc large and small, and stripes that are nowhere
  // flat, drifting a few pixels a frame and across each other.
  std::vector<Item> items = {{&token, 20, 30, 96, {1, 0.8f, 0.3f, 1}},
                             {&token, 120, 60, 70, WHITE},
                             {&stripes, 90, 120, 40, {1, 1, 1, 0.8f}}};
  auto draw = [&](SurfaceRenderer& r) {
    r.BeginFrame(BLACK);
    r.DrawSprite(&backdrop, {0, 0, 240, 200}, 0.0f, WHITE);
    for (const Item& item : items) {
      r.DrawSprite(item.sprite, {item.x, item.y, item.side, item.side}, 0.0f, item.tint);
    }
    r.DrawText("7+5", 100, 20, 14, WHITE);
    r.EndFrame();
  };
  std::mt19937 random(17);
  std::uniform_real_distribution<float> drift(-3.0f, 3.0f);
  int repaired = 0;
  for (int frame = 0; frame < 80; ++frame) {
    for (Item& item : items) {
      // The limits keep some part of a picture on the 240 x 200 output while letting it cross the
      // edges, where its rectangle is cut.
      item.x = std::clamp(item.x + drift(random), -10.0f, 200.0f);
      item.y = std::clamp(item.y + drift(random), -10.0f, 160.0f);
    }
    draw(*tracked);
    draw(*whole);
    repaired += tracked->LastRepaint().whole ? 0 : 1;
    ASSERT_EQ(tracked->ReadRgba(), whole->ReadRgba()) << "frame " << frame;
  }
  EXPECT_GT(repaired, 70);

  // A large flat square alone moves two pixels: its inside stays as it was, so far less than
  // the box it swept is repainted.
  tracked->SetCountChanges(true);
  // The plain square takes the disc's place, 96 px wide, and the second picture is moved clear of
  // its path. The first draw settles these new places; the second, two pixels on, is the one
  // measured.
  items[0].sprite = &square;
  items[0].x = 60;
  items[0].y = 40;
  items[1].x = 170;
  draw(*tracked);
  items[0].x += 2;
  draw(*tracked);
  // The box swept is 96 + 2 px wide and 96 high, 9408 pixels. The real change is two columns on
  // either side, 2 * 2 * 96 = 384.
  const long long swept = 98 * 96;
  EXPECT_GT(tracked->LastRepaint().changed, 0);
  EXPECT_LT(tracked->LastRepaint().pixels, swept / 3);
  // This renderer missed the frame between, which does not matter because it repaints everything.
  draw(*whole);
  EXPECT_EQ(tracked->ReadRgba(), whole->ReadRgba());
}

TEST_F(SurfaceRendererTest, SpriteCacheIsBoundedAndPulsingSpritesStopMakingCopies) {
  SpriteCache cache(64 * 1024);
  TestSprite sprite;
  ASSERT_TRUE(cache.Upload(&sprite, Solid(64, 64, {255, 255, 255, 255}), PixelLayout{}));
  // Fifty copies of 10 x 10 to 59 x 59 pixels come to about 280000 bytes at four bytes a pixel,
  // over four times the 65536 allowed, so older copies have to go on the way.
  for (int size = 10; size < 60; ++size) ASSERT_NE(cache.Sized(&sprite, size, size), nullptr);
  EXPECT_LE(cache.HeldBytes(), cache.BudgetBytes());
  EXPECT_GT(cache.SizedCount(), 1u);
  // Tinted pictures and their reach count as well, and what was just made stays.
  for (int size = 10; size < 60; ++size) {
    const PixelImage* copy = cache.Sized(&sprite, size, size);
    for (const host::Color c : {RED, BLUE, host::Color{0, 1, 0, 0.5f}}) {
      const SpriteCache::Picture tinted = cache.TintedPicture(copy, Tint::From(c, PixelLayout{}));
      ASSERT_EQ(tinted.image->width, size);
      // The copy must still be held at the same address: making a tinted picture may not push out
      // the copy it is made from. The pointer is fetched anew for each size, since earlier copies
      // may have been dropped.
      ASSERT_EQ(cache.FindSized(&sprite, size, size), copy);
      EXPECT_LE(cache.HeldBytes(), cache.BudgetBytes());
    }
  }

  // A picture drawn at a new size every frame is soon drawn from its levels instead.
  auto renderer = Make(120, 120);
  TestSprite pulse;
  renderer->UploadSprite(pulse, Solid(32, 32, {0, 255, 0, 255}));
  for (int frame = 0; frame < 40; ++frame) {
    renderer->BeginFrame(BLACK);
    renderer->DrawSprite(&pulse, {10, 10, 40.0f + static_cast<float>(frame), 40.0f}, 0.0f, WHITE);
    renderer->EndFrame();
  }
  // The width grows by a pixel a frame, 40 sizes in all, yet the copies held stay within
  // MAX_NEW_SIZES.
  EXPECT_LE(renderer->Sprites().SizedCount(), static_cast<std::size_t>(SpriteCache::MAX_NEW_SIZES));
  EXPECT_EQ(Read(*renderer).At(30, 30), (Rgba{0, 255, 0, 255}));
}

TEST_F(SurfaceRendererTest, UnchangedLabelsAreRasterisedOnceAndTheCacheIsBounded) {
  auto renderer = Make(64, 48);
  renderer->BeginFrame(BLACK);
  renderer->DrawText("12", 0, 0, 20, WHITE);
  renderer->DrawText("12", 10, 10, 20, RED);
  EXPECT_EQ(renderer->CachedTextCount(), 1u);
  renderer->DrawText("", 0, 0, 20, WHITE);
  renderer->DrawText("12", 0, 0, 0, WHITE);
  EXPECT_EQ(renderer->CachedTextCount(), 1u);
  // These labels all belong to one frame still open, so the limit has to hold within a frame too.
  // EndFrame then paints more distinct labels than the cache keeps.
  for (std::size_t i = 0; i < TextMasks::CAPACITY + 20; ++i) {
    renderer->DrawText(std::to_string(i), 0, 0, 12, WHITE);
  }
  EXPECT_EQ(renderer->CachedTextCount(), TextMasks::CAPACITY);
  renderer->EndFrame();
}

TEST_F(SurfaceRendererTest, ScreenshotIsTheWholeOpaqueOutput) {
  auto renderer = Make(64, 48);
  // The scale is 1 and the canvas covers columns 20 to 43, so (2, 2) is in the left band and (32,
  // 24) on the canvas.
  renderer->SetView(CanvasView::Fit({24, 48}, {64, 48}));
  renderer->BeginFrame({0, 0, 1, 0.25f});
  renderer->DrawTriangles(nullptr, Quad(0, 0, 24, 48, {1, 0, 0, 0.5f}));
  // Not ended: a screenshot paints the frame begun, as a capture run asks it to.
  const std::string path =
      ::testing::TempDir() + "mathdrift_surface_" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
  const Png png(path);
  std::remove(path.c_str());
  ASSERT_TRUE(png.Loaded()) << png.Error();
  EXPECT_EQ(png.Width(), 64);
  EXPECT_EQ(png.Height(), 48);
  EXPECT_EQ(png.At(2, 2), (Rgba{0, 0, 255, 255})) << "band";
  // Half of red over blue gives 128 and 127, and the alpha is 255 although the clear colour asked
  // for 0.25.
  EXPECT_EQ(png.At(32, 24), (Rgba{128, 0, 127, 255})) << "canvas";

  EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent/dir/shot.png", error));
  EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos) << error;
}

TEST(SurfaceRendererCreateTest, RejectsEmptySurfaces) {
  std::string error;
  auto text = TtfText::Create(MATHDRIFT_FONT, error);
  ASSERT_NE(text, nullptr) << error;
  EXPECT_EQ(SurfaceRenderer::CreateSoftware(0, 10, *text), nullptr);
  EXPECT_EQ(SurfaceRenderer::CreateSoftware(10, -1, *text), nullptr);
}

TEST(PixelLayoutTest, ReadsTheThirtyTwoBitFormats) {
  struct Case {
    Uint32 format;
    std::optional<PixelLayout> expected;
  };
  // The numbers are the shifts of red, green, blue and alpha. RGB888 and BGR888 have no alpha
  // mask; their fourth number is the byte the other three leave free.
  const std::vector<Case> cases = {
      {SDL_PIXELFORMAT_ARGB8888, PixelLayout{16, 8, 0, 24}},
      {SDL_PIXELFORMAT_RGB888, PixelLayout{16, 8, 0, 24}},
      {SDL_PIXELFORMAT_ABGR8888, PixelLayout{0, 8, 16, 24}},
      {SDL_PIXELFORMAT_BGR888, PixelLayout{0, 8, 16, 24}},
      {SDL_PIXELFORMAT_RGBA8888, PixelLayout{24, 16, 8, 0}},
      {SDL_PIXELFORMAT_BGRA8888, PixelLayout{8, 16, 24, 0}},
      {SDL_PIXELFORMAT_RGB565, std::nullopt},
      {SDL_PIXELFORMAT_RGB24, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_PixelFormat* f = SDL_AllocFormat(c.format);
    ASSERT_NE(f, nullptr);
    // FromMasks is asked about four-byte formats alone, since a layout describes pixels held in 32
    // bits.
    const std::optional<PixelLayout> got =
        f->BytesPerPixel == 4 ? PixelLayout::FromMasks(f->Rmask, f->Gmask, f->Bmask) : std::nullopt;
    EXPECT_EQ(got.has_value(), c.expected.has_value()) << SDL_GetPixelFormatName(c.format);
    if (got && c.expected) {
      EXPECT_TRUE(*got == *c.expected) << SDL_GetPixelFormatName(c.format);
    }
    SDL_FreeFormat(f);
  }
}

// The window path on SDL's off-screen video driver: the window's own surface is drawn into
// and presented.
TEST(SurfaceRendererWindowTest, DrawsIntoTheWindowsSurface) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    // The inner block ends before the video subsystem is shut down, so what it holds is gone by
    // then.
    std::string error;
    auto text = TtfText::Create(MATHDRIFT_FONT, error);
    ASSERT_NE(text, nullptr) << error;
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 90, 160, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto renderer = SurfaceRenderer::CreateForWindow(window, *text, error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_EQ(renderer->OutputSize(), (host::Vec2{90, 160}));
    renderer->BeginFrame(BLACK);
    renderer->DrawTriangles(nullptr, Quad(10, 10, 50, 50, {0, 1, 0, 1}));
    renderer->EndFrame();
    // SDL gives back the surface the window owns, which must not be freed here.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    Uint8 r = 0, g = 0, b = 0;
    // Reads pixel (20, 20), inside the green quad. The row is found through pitch, in bytes,
    // because rows may be longer than their pixels; 4 is the size of one pixel.
    const Uint32 pixel = *reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(surface->pixels) + 20 * surface->pitch + 20 * 4);
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    EXPECT_EQ((Rgba{r, g, b, 255}), (Rgba{0, 255, 0, 255}));
    // The renderer goes first, because destroying the window also frees the surface it draws into.
    renderer.reset();
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace backends
