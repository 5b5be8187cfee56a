// Copies of pictures made ahead, in the slack between frames, a share of the work at a time:
// the frame that then draws the picture finds its copy made, and shows the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SurfaceRenderer.h"
#include "backends/sdl/TtfText.h"
#include "support/DrawingDoubles.h"
#include "support/SoftwareRendererFixture.h"

namespace backends {
namespace {

constexpr host::Color BLACK{0, 0, 0, 1};

using harness::TestSprite;

// Columns of two colours, one pixel each: every resampled pixel mixes them.
host::SpriteImage Stripes(int width, int height, std::uint32_t even, std::uint32_t odd) {
  host::SpriteImage image;
  image.name = "stripes";
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = x % 2 == 0 ? even : odd;
      for (int byte = 0; byte < 4; ++byte) {
        image.rgba.push_back(static_cast<std::uint8_t>(c >> (24 - 8 * byte)));
      }
    }
  }
  return image;
}

class SpriteAheadTest : public harness::SoftwareRendererTest {};

TEST_F(SpriteAheadTest, APreparedPictureIsDrawnFromTheCopyMadeAheadAndLooksTheSame) {
  struct Case {
    const char* name;
    float degrees;
  };
  // A picture scaled up over most of the output, bigger than one share of the preparing; as
  // a blit and turned, which samples the copy through its tinted picture.
  const host::Rect rect{6.0f, 4.0f, 700.0f, 500.0f};
  ASSERT_GT(std::size_t{700} * 500, SurfaceRenderer::PREPARE_STEP_PIXELS);
  const host::Color tint{1.0f, 0.9f, 0.8f, 1.0f};
  for (const Case& c : {Case{"unturned", 0.0f}, Case{"turned", 30.0f}}) {
    SCOPED_TRACE(c.name);
    auto ahead = Make(720, 520);
    auto asItComes = Make(720, 520);
    TestSprite sprite;
    for (SurfaceRenderer* r : {ahead.get(), asItComes.get()}) {
      r->UploadSprite(sprite, Stripes(64, 48, 0xc81e1eff, 0x1428dcc8));
      // A window has shown a frame before it prepares anything.
      r->BeginFrame(BLACK);
      r->EndFrame();
    }
    int calls = 1;
    while (!ahead->PrepareSprite(&sprite, rect, c.degrees, tint)) ASSERT_LT(++calls, 100);
    EXPECT_GT(calls, 1) << "the copy was made in shares";
    EXPECT_NE(ahead->Sprites().FindSized(&sprite, 700, 500), nullptr);
    const std::uint64_t madeAhead = ahead->Sprites().CopiedPixels();
    EXPECT_EQ(madeAhead, std::uint64_t{700} * 500);
    // Prepared again, nothing is made again; a sprite never uploaded has nothing to make.
    EXPECT_TRUE(ahead->PrepareSprite(&sprite, rect, c.degrees, tint));
    TestSprite unknown;
    EXPECT_TRUE(ahead->PrepareSprite(&unknown, rect, c.degrees, tint));
    EXPECT_EQ(ahead->Sprites().CopiedPixels(), madeAhead);

    for (SurfaceRenderer* r : {ahead.get(), asItComes.get()}) {
      r->BeginFrame(BLACK);
      r->DrawSprite(&sprite, rect, c.degrees, tint);
      r->EndFrame();
    }
    EXPECT_EQ(ahead->Sprites().CopiedPixels(), madeAhead) << "the frame made a copy of its own";
    EXPECT_EQ(asItComes->Sprites().CopiedPixels(), std::uint64_t{700} * 500);
    EXPECT_EQ(ahead->ReadRgba(), asItComes->ReadRgba());
  }
}

TEST_F(SpriteAheadTest, ACopyInTheMakingGoesWithItsPicturesAndIsFinishedWhenAFrameNeedsIt) {
  SpriteCache cache;
  TestSprite sprite;
  ASSERT_TRUE(cache.Upload(&sprite, Stripes(64, 64, 0xff0000ff, 0x0000ffff), PixelLayout{}));
  EXPECT_FALSE(cache.SizedInSteps(&sprite, 300, 200, 1000));
  EXPECT_EQ(cache.FindSized(&sprite, 300, 200), nullptr) << "not held before it is done";
  // New pixels for the sprite: what was begun of the old ones goes with them.
  ASSERT_TRUE(cache.Upload(&sprite, Stripes(64, 64, 0x00ff00ff, 0x00ff00ff), PixelLayout{}));
  EXPECT_FALSE(cache.SizedInSteps(&sprite, 300, 200, 1000));
  // A frame that needs the copy before it is done finishes it, from the new pixels.
  const PixelImage* copy = cache.Sized(&sprite, 300, 200);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Row(100)[150], PixelLayout{}.Pack(0, 255, 0, 255));
  EXPECT_EQ(cache.CopiedPixels(), std::uint64_t{300} * 200);
  EXPECT_TRUE(cache.SizedInSteps(&sprite, 300, 200, 1));
  EXPECT_EQ(cache.CopiedPixels(), std::uint64_t{300} * 200);
  TestSprite unknown;
  EXPECT_FALSE(cache.SizedInSteps(&unknown, 300, 200, 1000));
}

}  // namespace
}  // namespace backends
