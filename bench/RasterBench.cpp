// What the software renderer's pixel loops cost a pixel: a menu button's picture turned and
// drawn bilinearly, at the size the menu shows it in a 972 x 1728 window and from the
// full-size picture scaled down as an answer shape is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/software/PixelImage.h"
#include "backends/software/Raster.h"
#include "backends/software/ReachMap.h"
#include "backends/software/TriangleRaster.h"
#include "content/Art.h"
#include "core/SpriteNames.h"

namespace {

using backends::AffineMap;
using backends::PixelImage;
using backends::PixelLayout;

// Keeps the game's picture definitions so that one of them can be drawn here.
class Definitions final : public host::SpriteLibrary {
 public:
  const host::Sprite* Register(const host::SpriteImage&) override { return nullptr; }
  const host::Sprite* Define(host::SpriteDef def) override {
    defs_[def.name] = std::move(def);
    return nullptr;
  }
  const host::Sprite* Find(std::string_view) const override { return nullptr; }
  host::SpriteImage Draw(std::string_view name) const {
    auto it = defs_.find(std::string(name));
    if (it == defs_.end()) throw std::runtime_error("no picture " + std::string(name));
    return it->second.draw();
  }

 private:
  std::map<std::string, host::SpriteDef> defs_;
};

const PixelImage& Hexagon() {
  static const PixelImage image = [] {
    Definitions defs;
    content::RegisterArt(defs);
    const host::SpriteImage art = defs.Draw(core::SpriteNames::MENU_HEXAGON);
    return backends::PremultiplyRgba(art.rgba.data(), art.width, art.height, PixelLayout{}, 1);
  }();
  return image;
}

// The picture of `source` size (border of one) drawn `drawn` pixels wide, turned `degrees`
// about the centre of a `side`-pixel target.
AffineMap Turned(int source, double drawn, double degrees, int side) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double k = source / drawn;
  const double c = std::cos(radians), s = std::sin(radians);
  const double a = k * c, b = k * s, d = -k * s, e = k * c;
  const double centre = side / 2.0;
  const double u0 = source / 2.0 + 0.5 + a * (0.5 - centre) + b * (0.5 - centre);
  const double v0 = source / 2.0 + 0.5 + d * (0.5 - centre) + e * (0.5 - centre);
  auto fixed = [](double x) { return static_cast<std::int64_t>(std::llround(x * 65536.0)); };
  return {fixed(u0), fixed(v0), fixed(a), fixed(d), fixed(b), fixed(e)};
}

// range(0): drawn size in pixels; range(1): 1 from a copy at that size (a menu button), 0 from
// the 512-pixel picture (an answer shape); range(2): 1 tinted; range(3): 0 for the scalar
// loops, 1 for SSE2, 2 for AVX2 where the processor has it; range(4): 1 with the picture's
// reach measured, which lets flat stretches be filled.
void BM_DrawAffine(benchmark::State& state) {
  const auto drawn = static_cast<int>(state.range(0));
  const PixelImage sized =
      state.range(1) != 0 ? backends::ResampleImage(Hexagon(), drawn, drawn, 1, 24) : Hexagon();
  const int side = drawn * 3 / 2;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side, 0xFFE0E8F0u);
  backends::RasterTarget target{pixels.data(), side, side, side, 24, state.range(3) != 0};
  target.avx2 = state.range(3) == 2;
  const backends::Tint tint = state.range(2) != 0
                                  ? backends::Tint::From({0.51f, 0.823f, 1.0f, 1.0f}, PixelLayout{})
                                  : backends::Tint{};
  const backends::ReachMap reach =
      state.range(4) != 0 ? backends::ReachMap(sized, tint) : backends::ReachMap();
  double degrees = 17.0;
  for (auto _ : state) {
    backends::DrawAffine(target, sized, Turned(sized.width, drawn, degrees, side), target.Bounds(),
                         tint, &reach);
    benchmark::ClobberMemory();
    degrees += 0.7;
  }
  // The turned square's own area: what a frame that repaints the whole picture visits.
  state.counters["per_px"] = benchmark::Counter(
      static_cast<double>(drawn) * drawn,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawAffine)
    ->ArgNames({"px", "copy", "tint", "simd", "reach"})
    ->Args({300, 1, 1, 2, 1})
    ->Args({300, 1, 1, 1, 1})
    ->Args({300, 1, 1, 0, 1})
    ->Args({300, 1, 0, 1, 1})
    ->Args({350, 0, 1, 2, 1})
    ->Args({350, 0, 1, 1, 1})
    ->Args({350, 0, 1, 0, 1})
    ->Args({300, 1, 1, 2, 0})
    ->Args({300, 1, 1, 1, 0})
    ->Args({300, 1, 1, 0, 0})
    ->Args({350, 0, 1, 1, 0})
    ->Unit(benchmark::kMicrosecond);

// What an answer shape's copy at a new size costs: the 512-pixel picture resampled to it, and
// the reach of its colours under a tint. range(0): the size in pixels.
void BM_ResampleImage(benchmark::State& state) {
  const auto size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(backends::ResampleImage(Hexagon(), size, size, 1, 24));
  }
}
BENCHMARK(BM_ResampleImage)->ArgName("px")->Arg(150)->Arg(350)->Unit(benchmark::kMillisecond);

void BM_MeasureReach(benchmark::State& state) {
  const auto size = static_cast<int>(state.range(0));
  const PixelImage image = backends::ResampleImage(Hexagon(), size, size, 1, 24);
  const backends::Tint tint = backends::Tint::From({1.0f, 0.49f, 0.411f, 1.0f}, PixelLayout{});
  for (auto _ : state) benchmark::DoNotOptimize(backends::ReachMap(image, tint));
}
BENCHMARK(BM_MeasureReach)->ArgName("px")->Arg(150)->Arg(350)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

namespace {

// The same turned draw from range(1) copies of the picture in turn, each a pixel larger than
// the last: one copy stays in the core's own cache, two dozen (8 MiB) do not, as the menu's
// dozen turned pictures a frame do not. range(2): 1 for AVX2 where
// the processor has it, 0 for SSE2.
void BM_DrawAffineCopies(benchmark::State& state) {
  const auto drawn = static_cast<int>(state.range(0));
  const auto copies = static_cast<int>(state.range(1));
  std::vector<PixelImage> sized;
  std::vector<backends::ReachMap> reaches;
  for (int i = 0; i < copies; ++i) {
    sized.push_back(backends::ResampleImage(Hexagon(), drawn + i, drawn + i, 1, 24));
    reaches.emplace_back(sized.back(), backends::Tint{});
  }
  const int side = drawn * 3 / 2 + copies;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side, 0xFFE0E8F0u);
  backends::RasterTarget target{pixels.data(), side, side, side, 24, true};
  target.avx2 = state.range(2) != 0;
  double degrees = 17.0;
  int k = 0;
  for (auto _ : state) {
    backends::DrawAffine(target, sized[k], Turned(sized[k].width, drawn + k, degrees, side),
                         target.Bounds(), backends::Tint{}, &reaches[k]);
    benchmark::ClobberMemory();
    degrees += 0.7;
    k = (k + 1) % copies;
  }
  state.counters["per_px"] = benchmark::Counter(
      static_cast<double>(drawn) * drawn,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawAffineCopies)
    ->ArgNames({"px", "copies", "avx2"})
    ->Args({300, 1, 1})
    ->Args({300, 1, 0})
    ->Args({300, 24, 1})
    ->Args({300, 24, 0})
    ->Unit(benchmark::kMicrosecond);

// The house interstitial's card at 972x1728: a rectangle shaded from top to bottom, blended
// over the game, as the frame that opens the ad draws it.
void BM_DrawShadedPanel(benchmark::State& state) {
  constexpr int WIDTH = 972, HEIGHT = 1728;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT, 0xFFE0E8F0u);
  const backends::RasterTarget target{pixels.data(), WIDTH, WIDTH, HEIGHT, 24, true};
  auto corner = [](int x, int y, std::uint8_t shade) {
    backends::RasterVertex v;
    v.x = x * backends::TRIANGLE_SUBPIXELS;
    v.y = y * backends::TRIANGLE_SUBPIXELS;
    v.r = v.g = shade;
    v.a = 240;
    return v;
  };
  const backends::RasterVertex tl = corner(54, 459, 250), tr = corner(918, 459, 250);
  const backends::RasterVertex br = corner(918, 1269, 220), bl = corner(54, 1269, 220);
  for (auto _ : state) {
    backends::DrawTriangle(target, PixelLayout{}, tl, tr, br, nullptr, target.Bounds());
    backends::DrawTriangle(target, PixelLayout{}, tl, br, bl, nullptr, target.Bounds());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawShadedPanel)->Unit(benchmark::kMillisecond);

// An answer shape's equation drawn through its coverage mask, as every frame of a game draws
// its four: strokes of full cover with soft edges and gaps between them. range(0): 1 for SSE2.
void BM_DrawMask(benchmark::State& state) {
  constexpr int WIDTH = 180, HEIGHT = 64;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(WIDTH) * HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const int fromStroke = std::min(std::abs(x % 11 - 4), std::abs(y % 21 - 10));
      mask[static_cast<std::size_t>(y) * WIDTH + x] =
          static_cast<std::uint8_t>(std::max(0, 255 - 110 * std::max(0, fromStroke - 1)));
    }
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT, 0xFFE0E8F0u);
  const backends::RasterTarget target{pixels.data(), WIDTH, WIDTH, HEIGHT, 24, state.range(0) != 0};
  for (auto _ : state) {
    backends::DrawMask(target, mask.data(), WIDTH, WIDTH, HEIGHT, 0, 0, target.Bounds(),
                       0xFF203040u);
    benchmark::ClobberMemory();
  }
  state.counters["per_px"] = benchmark::Counter(
      static_cast<double>(WIDTH) * HEIGHT,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawMask)->ArgName("simd")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
