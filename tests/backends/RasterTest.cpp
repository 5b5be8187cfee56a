#include "backends/software/Raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "backends/software/ReachMap.h"
#include "backends/software/TriangleRaster.h"

namespace backends {
namespace {

// Premultiplied pixels in the default layout (alpha in the top byte).
std::uint32_t Pixel(int r, int g, int b, int a) {
  return PixelLayout{}.Pack(static_cast<std::uint8_t>(r * a / 255),
                            static_cast<std::uint8_t>(g * a / 255),
                            static_cast<std::uint8_t>(b * a / 255), static_cast<std::uint8_t>(a));
}

// A picture of flat patches with hard and soft edges, a clear hole and a ramp: what the
// game's art has, small enough to check every pixel of.
PixelImage Patches(int width, int height, std::uint32_t seed) {
  std::mt19937 random(seed);
  PixelImage image;
  image.width = width;
  image.height = height;
  image.pad = 1;
  image.pixels.assign(static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height + 2),
                      0);
  const std::uint32_t colours[] = {Pixel(255, 255, 255, 255), Pixel(240, 240, 240, 255),
                                   Pixel(200, 90, 40, 255), Pixel(255, 255, 255, 128), 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = colours[((x / 7) + (y / 5) * 3) % 5];
      if (x > width / 2 && y > height / 2) p = Pixel(x * 255 / width, 128, 0, 255);  // a ramp
      if (random() % 23 == 0) p = Pixel(static_cast<int>(random() % 256), 0, 0, 255);
      image.Row(y)[x] = p;
    }
  }
  return image;
}

// A disc with a ring inside its rim and a dot off-centre, on clear: long reaches, in curves.
PixelImage Token(int size) {
  PixelImage image;
  image.width = image.height = size;
  image.pad = 1;
  image.pixels.assign(static_cast<std::size_t>(size + 2) * static_cast<std::size_t>(size + 2), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
      if (r < size * 0.4) image.Row(y)[x] = Pixel(240, 240, 240, 255);
      if (std::fabs(r - size * 0.3) < 1.0) image.Row(y)[x] = Pixel(200, 200, 200, 255);
      if (r > size * 0.4 && r < size * 0.42) image.Row(y)[x] = Pixel(255, 255, 255, 100);
    }
  }
  image.Row(size / 3)[size / 2] = Pixel(0, 0, 0, 255);
  return image;
}

AffineMap Map(double cx, double cy, double scale, double degrees, const PixelImage& image,
              bool flip) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double k = 1.0 / scale;
  const double c = std::cos(radians), s = std::sin(radians);
  const double a = (flip ? -k : k) * c, b = (flip ? -k : k) * s, d = -k * s, e = k * c;
  const double u0 = image.width / 2.0 + 1.0 + a * (0.5 - cx) + b * (0.5 - cy);
  const double v0 = image.height / 2.0 + 1.0 + d * (0.5 - cx) + e * (0.5 - cy);
  auto fixed = [](double x) { return static_cast<std::int64_t>(std::llround(x * 65536.0)); };
  return {fixed(u0), fixed(v0), fixed(a), fixed(d), fixed(b), fixed(e)};
}

// Every pixel sampled and blended one by one, as the loops are meant to.
void DrawOneByOne(std::vector<std::uint32_t>& pixels, int width, const PixelImage& image,
                  const AffineMap& map, IRect clip, const Tint& tint) {
  const std::int64_t uEnd = static_cast<std::int64_t>(image.Stride() - 1) << 16;
  const std::int64_t vEnd = static_cast<std::int64_t>(image.height + 2 * image.pad - 1) << 16;
  for (int y = clip.y0; y < clip.y1; ++y) {
    for (int x = clip.x0; x < clip.x1; ++x) {
      const std::int64_t u = map.u + x * map.dudx + y * map.dudy;
      const std::int64_t v = map.v + x * map.dvdx + y * map.dvdy;
      if (u < 0 || v < 0 || u >= uEnd || v >= vEnd) continue;
      const std::uint32_t s = raster::ApplyTint(raster::SampleAt(image, u, v), tint);
      std::uint32_t& d = pixels[static_cast<std::size_t>(y) * width + x];
      d = raster::Over(s, d, 24);
    }
  }
}

enum class Loops { Scalar, Sse2, Avx2 };

std::uint32_t RotateByte(std::uint32_t p) {
  return p << 8 | p >> 24;
}

const char* LoopsName(Loops loops) {
  switch (loops) {
    case Loops::Scalar:
      return "scalar";
    case Loops::Sse2:
      return "SSE2";
    case Loops::Avx2:
      return "AVX2";
  }
  return "?";
}

TEST(RasterTest, TurnedPicturesComeOutThePixelsOfOneByOneSampling) {
  struct Case {
    const char* name;
    double scale;
    double degrees;
    bool flip;
    host::Color tint;
  };
  const std::vector<Case> cases = {
      {"unturned, same size", 1.0, 0.0, false, {1, 1, 1, 1}},
      {"turned a little", 1.0, 3.7, false, {1, 1, 1, 1}},
      {"turned far, tinted", 1.0, 131.0, false, {0.51f, 0.823f, 1.0f, 1.0f}},
      {"grown", 2.7, 20.0, false, {1, 1, 1, 1}},
      {"shrunk", 0.45, -33.0, false, {1, 0.5f, 0.2f, 1}},
      {"faint", 1.3, 61.0, false, {1.0f, 0.6f, 1.0f, 0.2f}},
      {"mirrored", 1.1, 200.0, true, {1, 1, 1, 0.7f}},
  };
  const int width = 97, height = 83;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const PixelImage& image : {Patches(40, 31, 7), Token(36)}) {
      const Tint tint = Tint::From(c.tint, PixelLayout{});
      const ReachMap reach(image, tint);
      const AffineMap map = Map(48.3, 40.6, c.scale, c.degrees, image, c.flip);
      // Clipped off the target's edges and inside it, so rows start and end mid-stretch.
      for (const IRect clip : {IRect{0, 0, width, height}, IRect{31, 17, 66, 58}}) {
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(width) * height,
                                            Pixel(30, 60, 90, 255));
        DrawOneByOne(expected, width, image, map, clip, tint);
        // The AVX2 loop runs only where the processor has it; elsewhere it is the SSE2 one.
        for (const Loops loops : {Loops::Scalar, Loops::Sse2, Loops::Avx2}) {
          for (const ReachMap* r : {static_cast<const ReachMap*>(nullptr), &reach}) {
            std::vector<std::uint32_t> got(expected.size(), Pixel(30, 60, 90, 255));
            RasterTarget target{got.data(), width, width, height, 24, loops != Loops::Scalar};
            target.avx2 = loops == Loops::Avx2;
            DrawAffine(target, image, map, clip, tint, r);
            ASSERT_EQ(got, expected)
                << LoopsName(loops) << (r != nullptr ? ", filling flat stretches" : "");
          }
          // Alpha in the low byte: every pixel turned a byte to the left, which is the same
          // arithmetic on other lanes.
          PixelImage low = image;
          for (std::uint32_t& p : low.pixels) p = RotateByte(p);
          const Tint lowTint = Tint::From(c.tint, PixelLayout{24, 16, 8, 0});
          const ReachMap lowReach(low, lowTint);
          std::vector<std::uint32_t> got(expected.size(), RotateByte(Pixel(30, 60, 90, 255)));
          RasterTarget target{got.data(), width, width, height, 0, loops != Loops::Scalar};
          target.avx2 = loops == Loops::Avx2;
          DrawAffine(target, low, map, clip, lowTint, &lowReach);
          std::vector<std::uint32_t> turned = expected;
          for (std::uint32_t& p : turned) p = RotateByte(p);
          ASSERT_EQ(got, turned) << LoopsName(loops) << ", alpha in the low byte";
        }
      }
    }
  }
}

// x / 255 to the nearest whole number; 255 is odd, so there is never a tie.
std::uint32_t Rounded255(std::uint32_t x) {
  return (2 * x + 255) / 510;
}

TEST(RasterTest, TextMasksComeOutEachPixelBlendedOnItsOwn) {
  const int maskWidth = 37, maskHeight = 9, width = 45, height = 12;
  std::mt19937 random(5);
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskWidth) * maskHeight);
  for (std::uint8_t& m : mask) {
    // Runs of nothing and of full cover between the letters' soft edges, as glyphs have.
    const std::uint32_t r = random() % 10;
    m = static_cast<std::uint8_t>(r < 4 ? 0 : r < 6 ? 255 : random() % 256);
  }
  std::vector<std::uint32_t> behind(static_cast<std::size_t>(width) * height);
  for (std::uint32_t& p : behind) p = random() | 0xFF000000u;
  // Premultiplied: opaque ink, and ink at half strength.
  for (const std::uint32_t colour : {Pixel(250, 20, 140, 255), Pixel(60, 128, 9, 128)}) {
    for (const int alphaShift : {24, 0}) {
      auto laid = [&](std::uint32_t p) { return alphaShift == 24 ? p : RotateByte(p); };
      // At an odd place and clipped, so that rows start and end between groups of four.
      const int x = 5, y = -2;
      const IRect clip{6, 0, 40, height};
      std::vector<std::uint32_t> expected(behind.size());
      for (std::size_t i = 0; i < behind.size(); ++i) expected[i] = laid(behind[i]);
      const std::uint32_t ink = laid(colour);
      for (int row = 0; row < height; ++row) {
        for (int col = clip.x0; col < clip.x1; ++col) {
          const int mx = col - x, my = row - y;
          if (mx < 0 || my < 0 || mx >= maskWidth || my >= maskHeight) continue;
          const std::uint32_t c = mask[static_cast<std::size_t>(my) * maskWidth + mx];
          std::uint32_t& d = expected[static_cast<std::size_t>(row) * width + col];
          const std::uint32_t keep = 255 - Rounded255(((ink >> alphaShift) & 255u) * c);
          std::uint32_t out = 0;
          for (int lane = 0; lane < 32; lane += 8) {
            const std::uint32_t source = Rounded255(((ink >> lane) & 255u) * c);
            out |= (source + Rounded255(((d >> lane) & 255u) * keep)) << lane;
          }
          d = out;
        }
      }
      for (const bool simd : {false, true}) {
        std::vector<std::uint32_t> got(behind.size());
        for (std::size_t i = 0; i < behind.size(); ++i) got[i] = laid(behind[i]);
        DrawMask({got.data(), width, width, height, alphaShift, simd}, mask.data(), maskWidth,
                 maskWidth, maskHeight, x, y, clip, ink);
        EXPECT_EQ(got, expected) << (simd ? "SSE2" : "scalar") << ", alpha at bit " << alphaShift
                                 << ", ink alpha " << (colour >> 24);
      }
    }
  }
}

TEST(RasterTest, BlitsComeOutEachPixelTintedAndBlendedOnItsOwn) {
  const PixelImage image = Patches(40, 31, 11);
  const int width = 61, height = 47;
  const std::uint32_t under = Pixel(30, 60, 90, 255);
  for (const host::Color colour : {host::Color{1, 1, 1, 1}, host::Color{0.51f, 0.823f, 1.0f, 1.0f},
                                   host::Color{1.0f, 0.6f, 1.0f, 0.2f}}) {
    const Tint tint = Tint::From(colour, PixelLayout{});
    // At an odd place and clipped, so that rows start and end between groups of four.
    const int x = 7, y = -3;
    const IRect clip{9, 0, 44, 40};
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(width) * height, under);
    for (int row = std::max(clip.y0, y); row < std::min(clip.y1, y + image.height); ++row) {
      for (int col = std::max(clip.x0, x); col < std::min(clip.x1, x + image.width); ++col) {
        const std::uint32_t s = raster::ApplyTint(image.Row(row - y)[col - x], tint);
        std::uint32_t& d = expected[static_cast<std::size_t>(row) * width + col];
        d = raster::Over(s, d, 24);
      }
    }
    for (const bool simd : {false, true}) {
      std::vector<std::uint32_t> got(expected.size(), under);
      BlitImage({got.data(), width, width, height, 24, simd}, image, x, y, clip, tint);
      EXPECT_EQ(got, expected) << (simd ? "SSE2" : "scalar") << ", alpha " << colour.a << ", red "
                               << colour.r;
    }
  }
}

// The largest distance (up to FAR) within which every pixel, stored or beyond, shows the
// colour of the one at (x, y), found by looking at each.
int ReachByLooking(const std::vector<std::uint32_t>& tinted, int width, int height, int x, int y) {
  auto colour = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return std::uint32_t{0};
    return tinted[static_cast<std::size_t>(py) * width + px];
  };
  const std::uint32_t own = colour(x, y);
  for (int r = 1; r <= ReachMap::FAR; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) == r && colour(x + dx, y + dy) != own) {
          return r - 1;
        }
      }
    }
  }
  return ReachMap::FAR;
}

TEST(RasterTest, ReachIsTheDistanceToTheNearestOtherColour) {
  struct Case {
    const char* name;
    PixelImage image;
    host::Color tint;
  };
  // The faint tint makes neighbouring greys one colour, and reach longer.
  const std::vector<Case> cases = {{"patches", Patches(30, 22, 3), {1, 1, 1, 1}},
                                   {"patches, faint", Patches(30, 22, 3), {1, 1, 1, 0.1f}},
                                   {"token", Token(40), {1, 1, 1, 1}},
                                   {"token, faint", Token(40), {0.5f, 1, 1, 0.02f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelImage& image = c.image;
    const Tint tint = Tint::From(c.tint, PixelLayout{});
    const ReachMap reach(image, tint);
    const int width = image.Stride(), height = image.height + 2;
    std::vector<std::uint32_t> tinted;
    for (const std::uint32_t p : image.pixels) tinted.push_back(raster::ApplyTint(p, tint));
    long long total = 0;
    // The stored pixels, and points beyond them on every side.
    for (int y = -4; y < height + 4; ++y) {
      for (int x = -4; x < width + 4; ++x) {
        const ReachMap::Reach got = reach.At(x, y);
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        const int truth = ReachByLooking(tinted, width, height, x, y);
        if (inside) {
          ASSERT_EQ(got.distance, truth) << x << "," << y;
        } else {
          // Beyond the picture the reach is a bound, never more than the truth.
          ASSERT_LE(got.distance, truth) << x << "," << y;
        }
        ASSERT_EQ(got.clear, !inside || tinted[static_cast<std::size_t>(y) * width + x] == 0)
            << x << "," << y;
        total += got.distance;
      }
    }
    EXPECT_GT(total, 0);
  }
}

TEST(RasterTest, ResamplingInStepsGivesTheWholeCopyToTheBit) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
    std::size_t step;  ///< Pixels a step.
  };
  // Shrinking and growing on each axis, steps of a row or less, of several rows that split
  // the first pass from the second in the middle of a step, and one step for everything.
  const Case cases[] = {{64, 48, 23, 17, 1},        {64, 48, 23, 17, 50}, {40, 30, 97, 71, 300},
                        {40, 30, 97, 71, 3000},     {50, 50, 50, 50, 7},  {33, 80, 120, 19, 1000},
                        {33, 80, 120, 19, 1u << 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width
                                      << "x" << c.height << " by " << c.step);
    const PixelImage source = Patches(c.sourceWidth, c.sourceHeight, 5);
    const PixelImage whole = ResampleImage(source, c.width, c.height, 1, 24);
    Resampling resampling(source, c.width, c.height, 1, 24);
    int steps = 1;
    while (!resampling.Step(c.step)) {
      ASSERT_FALSE(resampling.Done());
      ASSERT_LT(++steps, 100000);
    }
    EXPECT_TRUE(resampling.Done());
    const std::size_t work = static_cast<std::size_t>(c.width) * (c.sourceHeight + c.height);
    EXPECT_EQ(steps > 1, c.step < work);
    const PixelImage stepped = resampling.Take();
    EXPECT_EQ(stepped.width, whole.width);
    EXPECT_EQ(stepped.height, whole.height);
    EXPECT_EQ(stepped.opaque, whole.opaque);
    EXPECT_EQ(stepped.pixels, whole.pixels);
  }
}

// A card shaded from top to bottom, as the house interstitial draws one: each row is one
// colour blended over what is there, and the rows shade as they did pixel by pixel.
TEST(RasterTest, AShadingDownATriangleIsOneColourAlongEachRow) {
  constexpr int W = 97, H = 61;
  auto corner = [](int x, int y, std::uint8_t shade, std::uint8_t alpha) {
    RasterVertex v;
    // Off the pixel grid, as corners scaled to a window are.
    v.x = x * TRIANGLE_SUBPIXELS + 37;
    v.y = y * TRIANGLE_SUBPIXELS + 91;
    v.r = shade;
    v.g = static_cast<std::uint8_t>(shade / 2);
    v.b = 200;
    v.a = alpha;
    return v;
  };
  const RasterVertex tl = corner(5, 3, 250, 240), tr = corner(90, 3, 250, 240);
  const RasterVertex br = corner(90, 57, 40, 90), bl = corner(5, 57, 40, 90);
  auto draw = [&](std::vector<std::uint32_t>& pixels, bool simd) {
    const RasterTarget target{pixels.data(), W, W, H, 24, simd};
    DrawTriangle(target, PixelLayout{}, tl, tr, br, nullptr, target.Bounds());
    DrawTriangle(target, PixelLayout{}, tl, br, bl, nullptr, target.Bounds());
  };
  std::vector<std::uint32_t> alone(W * H, 0u);
  draw(alone, true);
  std::mt19937 random(11);
  std::vector<std::uint32_t> behind(W * H);
  for (std::uint32_t& p : behind) p = random() | 0xFF000000u;
  for (const bool simd : {true, false}) {
    SCOPED_TRACE(simd ? "SSE2" : "scalar");
    std::vector<std::uint32_t> over = behind;
    draw(over, simd);
    std::set<std::uint32_t> shades;
    for (int y = 0; y < H; ++y) {
      const std::uint32_t shade = alone[static_cast<std::size_t>(y) * W + W / 2];
      if (shade != 0) {
        shades.insert(shade);
        // The corners' colours mixed at the row's centre, to a rounding.
        const double t = (y + 0.5 - (3 + 91.0 / TRIANGLE_SUBPIXELS)) / 54.0;
        const double alpha = 240 + (90 - 240) * t;
        EXPECT_NEAR(shade >> 24, alpha, 1.0) << "row " << y;
        EXPECT_NEAR(shade >> 16 & 255u, (250 + (40 - 250) * t) * alpha / 255.0, 2.0) << "row " << y;
      }
      for (int x = 0; x < W; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * W + x;
        ASSERT_TRUE(alone[i] == 0 || alone[i] == shade) << x << "," << y;
        ASSERT_EQ(over[i], raster::Over(alone[i], behind[i], 24)) << x << "," << y;
      }
    }
    EXPECT_GT(shades.size(), 40u) << "the card shades from row to row";
  }
}

}  // namespace
}  // namespace backends
