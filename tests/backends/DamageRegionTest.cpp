#include "backends/software/DamageRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/software/ReachMap.h"

namespace backends {
namespace {

constexpr int T = DamageRegion::TILE;

TEST(DamageRegionTest, RectanglesAreDisjointHoldEverythingAndJoinOnlyWhereItIsCheap) {
  struct Case {
    const char* name;
    std::vector<IRect> added;
    std::size_t rects;    // how many come back
    long long leastArea;  // their total area: at least what was added, and at most a little more
    long long mostArea;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 0, 0, 0},
      {"one, exactly", {{3, 5, 20, 9}}, 1, 17 * 4, 17 * 4},
      {"runs close together in a row join",
       {{0, 0, T, T}, {(1 + DamageRegion::JOIN_GAP) * T, 0, (2 + DamageRegion::JOIN_GAP) * T, T}},
       1,
       1,
       (2 + DamageRegion::JOIN_GAP) * T * T},
      {"runs farther apart stay apart",
       {{0, 0, T, T}, {(2 + DamageRegion::JOIN_GAP) * T, 0, (3 + DamageRegion::JOIN_GAP) * T, T}},
       2,
       2 * T * T,
       2 * T * T},
      {"a tall column is one rectangle", {{T, 0, 2 * T, 10 * T}}, 1, 10 * T * T, 10 * T * T},
      // The rows of tiles they share hold the box of both.
      {"overlapping ones", {{0, 0, 30, 30}, {10, 10, 40, 40}}, 3, 30 * 30 * 2 - 20 * 20, 40 * 40},
      {"a diagonal of small ones",
       {{1, 1, 3, 3},
        {3 * T + 1, 3 * T + 1, 3 * T + 3, 3 * T + 3},
        {9 * T, 9 * T, 9 * T + 1, 9 * T + 1}},
       3,
       9,
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamageRegion region;
    region.Reset(200, 120);
    for (const IRect& r : c.added) region.Add(r);
    const std::vector<IRect> rects = region.Rects();
    EXPECT_EQ(rects.size(), c.rects);
    EXPECT_GE(region.Area(), c.leastArea);
    EXPECT_LE(region.Area(), c.mostArea);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].Overlaps(rects[j]));
    }
    for (const IRect& r : c.added) {
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
          bool held = false;
          for (const IRect& d : rects) held = held || d.Contains({x, y, x + 1, y + 1});
          ASSERT_TRUE(held) << x << "," << y;
        }
      }
    }
    // What is presented holds what is repainted, in as many rectangles or fewer.
    const std::vector<IRect> presented = region.PresentRects();
    EXPECT_LE(presented.size(), rects.size());
    for (const IRect& r : rects) {
      bool held = false;
      for (const IRect& p : presented) held = held || p.Contains(r);
      EXPECT_TRUE(held);
    }
  }
}

TEST(DamageRegionTest, ResetForgetsEverything) {
  DamageRegion region;
  region.Reset(64, 64);
  region.Add({0, 0, 64, 64});
  region.Reset(64, 64);
  EXPECT_TRUE(region.Empty());
  EXPECT_EQ(region.Area(), 0);
  region.Add({5, 5, 6, 6});
  EXPECT_EQ(region.Area(), 1);
}

// A flat disc with a thin ring halfway out, on clear.
PixelImage Disc(int size) {
  PixelImage image;
  image.width = image.height = size;
  image.pad = 1;
  image.pixels.assign(static_cast<std::size_t>(size + 2) * static_cast<std::size_t>(size + 2), 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
      if (r < size * 0.45) image.Row(y)[x] = 0xFF3060A0u;
      if (std::fabs(r - size * 0.3) < 1.5) image.Row(y)[x] = 0xFFFFFFFFu;
    }
  }
  return image;
}

// `image` (border of one) drawn at its own size about (cx, cy), turned `degrees`.
AffineMap Turned(const PixelImage& image, double cx, double cy, double degrees) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  const double u0 = image.width / 2.0 + 1.0 + c * (0.5 - cx) + s * (0.5 - cy);
  const double v0 = image.height / 2.0 + 1.0 - s * (0.5 - cx) + c * (0.5 - cy);
  auto fixed = [](double x) { return static_cast<std::int64_t>(std::llround(x * 65536.0)); };
  return {fixed(u0), fixed(v0), fixed(c), fixed(-s), fixed(s), fixed(c)};
}

TEST(DamageRegionTest, PicturesAreRepaintedWhereTheyShowOrChangeAndNotWhereTheyStayFlat) {
  const PixelImage disc = Disc(240);
  const ReachMap reach(disc, Tint{});
  const IRect bounds{0, 0, 400, 400};
  const double discArea = 3.14159 * 108 * 108;
  // The disc drawn at all: its box, less the clear corners.
  DamageRegion drawn;
  drawn.Reset(400, 400);
  drawn.AddDrawn(reach, Turned(disc, 200, 200, 0), bounds);
  EXPECT_GT(drawn.Area(), discArea);
  EXPECT_LT(drawn.Area(), 0.9 * 242 * 242);

  struct Case {
    const char* name;
    double degrees;
    double dx;
    double atLeast;  // share of the disc's area repainted
    double atMost;
  };
  // Turned about its centre or moved, a disc changes only near where it is not flat: its rim
  // and its ring; and nothing changes where nothing moves.
  const std::vector<Case> cases = {
      {"not moved", 0.0, 0.0, 0.0, 0.0},
      {"turned a little", 2.0, 0.0, 0.1, 0.65},
      {"turned far", 40.0, 0.0, 0.1, 0.75},
      {"moved a few pixels", 0.0, 3.0, 0.1, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamageRegion region;
    region.Reset(400, 400);
    region.AddMove(disc, Tint{}, reach, Turned(disc, 200, 200, 10),
                   Turned(disc, 200 + c.dx, 200, 10 + c.degrees), bounds);
    EXPECT_GE(region.Area(), c.atLeast * discArea);
    EXPECT_LE(region.Area(), c.atMost * discArea);
  }
}

}  // namespace
}  // namespace backends
