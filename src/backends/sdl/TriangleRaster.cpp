/*
 * Fills one triangle, in plain, blended or textured colour, over what the target already holds.
 * The corners are put into one winding, so that three integer edge functions are all positive
 * inside. Each row is then narrowed to the run of pixels that passes all three, and the same edge
 * values, divided by the area, weigh the corners' colours and texture coordinates.
 */
#include "backends/sdl/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace backends {

namespace {

constexpr std::int64_t SUB = TRIANGLE_SUBPIXELS;
constexpr std::int64_t HALF = TRIANGLE_SUBPIXELS / 2;
// Edge values never come near this, so "no upper bound" needs no case of its own.
constexpr std::int64_t UNBOUNDED = std::numeric_limits<std::int64_t>::max() / 4;

// E(X, Y) = dx * (Y - y0) - dy * (X - x0): positive on the triangle's side of the edge.
struct Edge {
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  std::int64_t x0 = 0;
  std::int64_t y0 = 0;
  std::int64_t lowest = 0;  ///< 0 on a top or left edge (its own pixels are in), else 1.

  // Two triangles sharing an edge walk it in opposite directions once wound alike, so just one of
  // them gets 0 here. A pixel centre exactly on the edge is therefore drawn once, neither missed
  // nor blended twice.
  Edge(const RasterVertex& from, const RasterVertex& to)
      : dx(to.x - from.x), dy(to.y - from.y), x0(from.x), y0(from.y) {
    const bool top = dy == 0 && dx > 0;
    const bool left = dy < 0;
    lowest = top || left ? 0 : 1;
  }
  // At the centre of pixel (0, row) and from one pixel to the next across.
  std::int64_t AtRowStart(int row) const {
    return dx * (row * SUB + HALF - y0) - dy * (HALF - x0);
  }
  // One pixel across adds SUB to X, which changes E by -dy * SUB.
  std::int64_t Step() const { return -dy * SUB; }
};

// Interpolated values can land slightly outside 0 to 255 through rounding, and the clamp stops
// them wrapping round.
std::uint8_t Byte(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Scales by the alpha already rounded and caps each channel at it, as premultiplied blending
// needs: red 100 at alpha 128 becomes 50.
std::uint32_t Premultiplied(PixelLayout layout, float r, float g, float b, float a) {
  const std::uint8_t alpha = Byte(a);
  const float scale = static_cast<float>(alpha) / 255.0f;
  return layout.Pack(std::min(Byte(r * scale), alpha), std::min(Byte(g * scale), alpha),
                     std::min(Byte(b * scale), alpha), alpha);
}

}  // namespace

void DrawTriangle(const RasterTarget& target, PixelLayout layout, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c, const PixelImage* texture,
                  IRect clip) {
  const RasterVertex* v[3] = {&a, &b, &c};
  std::int64_t area = static_cast<std::int64_t>(b.x - a.x) * (c.y - a.y) -
                      static_cast<std::int64_t>(b.y - a.y) * (c.x - a.x);
  if (area == 0) return;
  // Swapping two corners reverses the winding, so the inside is positive for either order given.
  // Colours and coordinates move with their corners.
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  if (texture != nullptr && (texture->Empty() || texture->pad < 1)) return;
  const int minX = std::min({a.x, b.x, c.x});
  const int maxX = std::max({a.x, b.x, c.x});
  const int minY = std::min({a.y, b.y, c.y});
  const int maxY = std::max({a.y, b.y, c.y});
  // Division truncates towards zero, so the box is widened by a pixel each way. It only limits the
  // work; the edge tests decide which pixels are in.
  const IRect box{static_cast<int>((minX - HALF) / SUB) - 1, static_cast<int>((minY - HALF) / SUB) - 1,
                  static_cast<int>((maxX + HALF) / SUB) + 1, static_cast<int>((maxY + HALF) / SUB) + 1};
  clip = clip.Intersect(box).Intersect(target.Bounds());
  if (clip.Empty()) return;

  // Each edge weighs the corner opposite it.
  const Edge edges[3] = {Edge(*v[1], *v[2]), Edge(*v[2], *v[0]), Edge(*v[0], *v[1])};
  const bool flat = texture == nullptr && *v[0] == *v[1] && *v[1] == *v[2];
  const bool sameColour = v[0]->r == v[1]->r && v[1]->r == v[2]->r && v[0]->g == v[1]->g &&
                          v[1]->g == v[2]->g && v[0]->b == v[1]->b && v[1]->b == v[2]->b &&
                          v[0]->a == v[1]->a && v[1]->a == v[2]->a;
  const std::uint32_t flatPixel =
      Premultiplied(layout, v[0]->r, v[0]->g, v[0]->b, v[0]->a);
  // Premultiplied zero would leave the target as it is.
  if (texture == nullptr && sameColour && flatPixel == 0) return;
  const bool white = sameColour && v[0]->r == 255 && v[0]->g == 255 && v[0]->b == 255 &&
                     v[0]->a == 255;
  // An edge value equals the area at the opposite corner and 0 along its own edge, so this factor
  // turns it into a weight from 0 to 1.
  const double inverseArea = 1.0 / static_cast<double>(area);
  const auto lastU = static_cast<double>(texture != nullptr ? texture->width - 1 : 0);
  const auto lastV = static_cast<double>(texture != nullptr ? texture->height - 1 : 0);

  for (int y = clip.y0; y < clip.y1; ++y) {
    std::int64_t rowStart[3];
    int first = clip.x0;
    int end = clip.x1;
    for (int e = 0; e < 3; ++e) {
      rowStart[e] = edges[e].AtRowStart(y);
      // E is a whole number, so a lowest of 1 shuts out just the centres lying on the edge.
      const Span span =
          SpanWhere(rowStart[e], edges[e].Step(), edges[e].lowest, UNBOUNDED, clip.x0, clip.x1);
      first = std::max(first, span.first);
      end = std::min(end, span.end);
    }
    if (first >= end) continue;
    std::uint32_t* row = target.Row(y);
    if (flat || (texture == nullptr && sameColour)) {
      BlendSpan(target, row + first, end - first, flatPixel);
      continue;
    }
    for (int x = first; x < end; ++x) {
      // Weights from the exact edge values at this pixel, so no clip changes a pixel.
      const double w0 = static_cast<double>(rowStart[0] + x * edges[0].Step()) * inverseArea;
      const double w1 = static_cast<double>(rowStart[1] + x * edges[1].Step()) * inverseArea;
      // Taking the remainder makes the weights add up to one, but rounding can leave this one a
      // hair below zero.
      const double w2 = 1.0 - w0 - w1;
      auto mix = [&](std::uint8_t RasterVertex::*channel) {
        return static_cast<float>(w0 * (*v[0]).*channel + w1 * (*v[1]).*channel +
                                  w2 * (*v[2]).*channel);
      };
      std::uint32_t pixel = 0;
      if (texture == nullptr) {
        pixel = Premultiplied(layout, mix(&RasterVertex::r), mix(&RasterVertex::g),
                              mix(&RasterVertex::b), mix(&RasterVertex::a));
      } else {
        const double tu = w0 * v[0]->u + w1 * v[1]->u + w2 * v[2]->u;
        const double tv = w0 * v[0]->v + w1 * v[1]->v + w2 * v[2]->v;
        // Texel centres lie at half positions, hence the 0.5. With width 4 and pad 1, tu 0.5 gives
        // 1.5 and then 2.5 in stored columns; tu 0 gives -0.5, held at 0, and then 1. The clamp
        // comes before the pad is added, so it is the picture's own edge that repeats.
        const double su = std::clamp(tu * texture->width - 0.5, 0.0, lastU) + texture->pad;
        const double sv = std::clamp(tv * texture->height - 0.5, 0.0, lastV) + texture->pad;
        // Positions go in as 16.16 fixed point: 2.5 becomes 163840.
        pixel = raster::SampleAt(*texture, std::llround(su * 65536.0), std::llround(sv * 65536.0));
        // White corners at full alpha would leave the sample unchanged, so the tint is built only
        // for other colours, anew at each pixel because the corners may differ.
        if (!white) {
          const host::Color colour{mix(&RasterVertex::r) / 255.0f, mix(&RasterVertex::g) / 255.0f,
                                   mix(&RasterVertex::b) / 255.0f, mix(&RasterVertex::a) / 255.0f};
          pixel = raster::ApplyTint(pixel, Tint::From(colour, layout));
        }
      }
      if (pixel != 0) row[x] = raster::Over(pixel, row[x], target.alphaShift);
    }
  }
}

}  // namespace backends
