/*
 * Fills a triangle row by row, using three integer edge functions both to find the covered pixels
 * and to weigh the corners' values. DrawTriangle first puts the corners in one winding, then
 * narrows the clip, and builds edges and planes from the reordered corners. In each row the three
 * edges leave one run of pixels. A run of a single colour goes to BlendSpan whole; otherwise each
 * pixel evaluates the planes, samples the texture if there is one, and is blended on its own.
 * Coverage is exact integer arithmetic, while the mixed quantities are doubles rounded at the end.
 */
#include "backends/software/TriangleRaster.h"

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

  // The corners must run so that the triangle's area is positive, or the inside falls on the
  // negative side and the top and left tests pick the wrong edges.
  Edge(const RasterVertex& from, const RasterVertex& to)
      : dx(to.x - from.x), dy(to.y - from.y), x0(from.x), y0(from.y) {
    const bool top = dy == 0 && dx > 0;
    const bool left = dy < 0;
    // Edge values are integers, so a lowest value of 1 shuts out just the pixels whose centre lies
    // exactly on the edge.
    lowest = top || left ? 0 : 1;
  }
  // At the centre of pixel (0, row) and from one pixel to the next across.
  std::int64_t AtRowStart(int row) const { return dx * (row * SUB + HALF - y0) - dy * (HALF - x0); }
  std::int64_t Step() const { return -dy * SUB; }
};

// Takes straight alpha: r = 200 with a = 128 is stored as 100.
std::uint32_t Premultiplied(PixelLayout layout, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                            std::uint32_t a) {
  return layout.Pack(static_cast<std::uint8_t>(raster::Div255(r * a)),
                     static_cast<std::uint8_t>(raster::Div255(g * a)),
                     static_cast<std::uint8_t>(raster::Div255(b * a)),
                     static_cast<std::uint8_t>(a));
}

}  // namespace

void DrawTriangle(const RasterTarget& target, PixelLayout layout, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c, const PixelImage* texture,
                  IRect clip) {
  const RasterVertex* v[3] = {&a, &b, &c};
  std::int64_t area = static_cast<std::int64_t>(b.x - a.x) * (c.y - a.y) -
                      static_cast<std::int64_t>(b.y - a.y) * (c.x - a.x);
  // Corners in one line cover nothing, and the area is a divisor further down.
  if (area == 0) return;
  // Either winding is drawn. Swapping the pointers carries each corner's colour and texture
  // coordinates along with its position, so all that follows must read v and not a, b, c.
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  // Sample positions are shifted by the border and may reach the outermost texels, whose bilinear
  // neighbours can lie in that border.
  if (texture != nullptr && (texture->Empty() || texture->pad < 1)) return;
  const int minX = std::min({a.x, b.x, c.x});
  const int maxX = std::max({a.x, b.x, c.x});
  const int minY = std::min({a.y, b.y, c.y});
  const int maxY = std::max({a.y, b.y, c.y});
  // Division rounds towards zero, so the extra pixel on each side keeps the box from being too
  // small for negative coordinates. It may be too large, since the edges decide the coverage: a
  // maxX of 1000 gives an end of 5, though the last centre within it is pixel 3's, at 896.
  const IRect box{
      static_cast<int>((minX - HALF) / SUB) - 1, static_cast<int>((minY - HALF) / SUB) - 1,
      static_cast<int>((maxX + HALF) / SUB) + 1, static_cast<int>((maxY + HALF) / SUB) + 1};
  clip = clip.Intersect(box).Intersect(target.Bounds());
  if (clip.Empty()) return;

  // Each edge weighs the corner opposite it.
  const Edge edges[3] = {Edge(*v[1], *v[2]), Edge(*v[2], *v[0]), Edge(*v[0], *v[1])};
  const bool flat = texture == nullptr && *v[0] == *v[1] && *v[1] == *v[2];
  const bool sameColour = v[0]->r == v[1]->r && v[1]->r == v[2]->r && v[0]->g == v[1]->g &&
                          v[1]->g == v[2]->g && v[0]->b == v[1]->b && v[1]->b == v[2]->b &&
                          v[0]->a == v[1]->a && v[1]->a == v[2]->a;
  // Taken from one corner, so it stands for the triangle only where sameColour holds.
  const std::uint32_t flatPixel = Premultiplied(layout, v[0]->r, v[0]->g, v[0]->b, v[0]->a);
  if (texture == nullptr && sameColour && flatPixel == 0) return;
  const bool white =
      sameColour && v[0]->r == 255 && v[0]->g == 255 && v[0]->b == 255 && v[0]->a == 255;
  // Every mixed quantity as a plane over pixel indices, value = at + perX * x + perY * y,
  // evaluated afresh at each pixel so that no clip changes a pixel.
  struct Plane {
    double at = 0, perX = 0, perY = 0;
  };
  const double inverseArea = 1.0 / static_cast<double>(area);
  // At any point the three edge values add up to the area, so divided by it they are weights
  // adding up to 1. Where they are a half, a half and zero, corner values of 100, 200 and 50 mix
  // to 150.
  auto plane = [&](double q0, double q1, double q2) {
    const double q[3] = {q0, q1, q2};
    Plane p;
    for (int e = 0; e < 3; ++e) {
      const double weight = q[e] * inverseArea;
      p.at += weight * static_cast<double>(edges[e].AtRowStart(0));
      p.perX += weight * static_cast<double>(edges[e].Step());
      p.perY += weight * static_cast<double>(edges[e].AtRowStart(1) - edges[e].AtRowStart(0));
    }
    return p;
  };
  auto channel = [&](std::uint8_t RasterVertex::*c) { return plane(v[0]->*c, v[1]->*c, v[2]->*c); };
  const Plane planes[4] = {channel(&RasterVertex::r), channel(&RasterVertex::g),
                           channel(&RasterVertex::b), channel(&RasterVertex::a)};
  // In the same order as planes, so one index k serves both, with alpha last at 3.
  const int shifts[4] = {layout.red, layout.green, layout.blue, layout.alpha};
  const Plane across = texture != nullptr ? plane(v[0]->u, v[1]->u, v[2]->u) : Plane{};
  const Plane down = texture != nullptr ? plane(v[0]->v, v[1]->v, v[2]->v) : Plane{};
  const auto lastU = static_cast<double>(texture != nullptr ? texture->width - 1 : 0);
  const auto lastV = static_cast<double>(texture != nullptr ? texture->height - 1 : 0);
  // Rounds to nearest, and the clamp also catches rounding errors that carry a mix slightly
  // outside 0..255.
  auto byte = [](double value) {
    return static_cast<std::uint32_t>(std::clamp(value + 0.5, 0.0, 255.0));
  };
  // A colour that changes only down the triangle, as a panel's shading does, is one colour
  // along each row: the row is blended as one span, to the same pixels.
  const bool rowsFlat = texture == nullptr && planes[0].perX == 0.0 && planes[1].perX == 0.0 &&
                        planes[2].perX == 0.0 && planes[3].perX == 0.0;

  for (int y = clip.y0; y < clip.y1; ++y) {
    int first = clip.x0;
    int end = clip.x1;
    // A triangle is convex, so what the three edges have in common on a row is a single run,
    // possibly empty.
    for (const Edge& edge : edges) {
      const Span span =
          SpanWhere(edge.AtRowStart(y), edge.Step(), edge.lowest, UNBOUNDED, clip.x0, clip.x1);
      first = std::max(first, span.first);
      end = std::min(end, span.end);
    }
    if (first >= end) continue;
    std::uint32_t* row = target.Row(y);
    if (flat || (texture == nullptr && sameColour)) {
      BlendSpan(target, row + first, end - first, flatPixel);
      continue;
    }
    double rowAt[4];
    for (int k = 0; k < 4; ++k) rowAt[k] = planes[k].at + planes[k].perY * y;
    // The slopes are compared with exact zero; a slope left tiny by rounding just sends the row
    // through the loop below.
    if (rowsFlat) {
      std::uint32_t c[4];
      for (int k = 0; k < 4; ++k) c[k] = byte(rowAt[k]);
      std::uint32_t pixel = c[3] << shifts[3];
      // Colours are mixed straight and multiplied by the mixed alpha only here, so the order of
      // these two steps must match the loop below.
      for (int k = 0; k < 3; ++k) pixel |= raster::Div255(c[k] * c[3]) << shifts[k];
      BlendSpan(target, row + first, end - first, pixel);
      continue;
    }
    const double uRow = across.at + across.perY * y;
    const double vRow = down.at + down.perY * y;
    for (int x = first; x < end; ++x) {
      std::uint32_t c[4];
      for (int k = 0; k < 4; ++k) c[k] = byte(rowAt[k] + planes[k].perX * x);
      std::uint32_t pixel = 0;
      if (texture == nullptr) {
        for (int k = 0; k < 3; ++k) pixel |= raster::Div255(c[k] * c[3]) << shifts[k];
        pixel |= c[3] << shifts[3];
      } else {
        // Texel centres lie at halves, hence the 0.5 taken off: u = 0.5 on a width of 4 gives 1.5,
        // midway between the second and third texels, and a border of 1 makes it 2.5. The clamp
        // comes before the border is added, so it holds to the picture's own texels.
        const double su =
            std::clamp((uRow + across.perX * x) * texture->width - 0.5, 0.0, lastU) + texture->pad;
        const double sv =
            std::clamp((vRow + down.perX * x) * texture->height - 0.5, 0.0, lastV) + texture->pad;
        // Positions are passed in 16.16 fixed point, so 2.5 becomes 163840.
        pixel = raster::SampleAt(*texture, static_cast<std::int64_t>(su * 65536.0 + 0.5),
                                 static_cast<std::int64_t>(sv * 65536.0 + 0.5));
        if (!white) {
          // Colour times alpha, as 0..256 multipliers of the premultiplied sample.
          Tint tint;
          for (int k = 0; k < 3; ++k) {
            // Maps 0..255 onto 0..256 so that full strength multiplies by exactly one: 255 becomes
            // 256, 128 becomes 129 and 0 stays 0. A lane is the channel's byte in the pixel, so a
            // shift of 16 is lane 2.
            tint.lanes[shifts[k] / 8] =
                static_cast<std::uint16_t>((raster::Div255(c[k] * c[3]) * 257 + 128) >> 8);
          }
          tint.lanes[shifts[3] / 8] = static_cast<std::uint16_t>((c[3] * 257 + 128) >> 8);
          pixel = raster::ApplyTint(pixel, tint);
        }
      }
      if (pixel != 0) row[x] = raster::Over(pixel, row[x], target.alphaShift);
    }
  }
}

}  // namespace backends
