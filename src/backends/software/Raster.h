#pragma once
// The pixel loops of the software renderer: fills, blits, bilinear sampling through an affine
// map, and coverage masks, all blending premultiplied pixels. Every pixel's value depends on
// that pixel alone, never on where a clip rectangle starts, so a region repainted on its own
// comes out exactly as it does in a whole frame; the SSE2 loops give the scalar ones' results
// to the bit.
#include <algorithm>
#include <cstdint>

#include "backends/software/PixelImage.h"
#include "host/Types.h"

namespace backends {

class ReachMap;

/// A rectangle of whole pixels, x0 and y0 included, x1 and y1 not.
struct IRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  long long Area() const {
    return Empty() ? 0 : static_cast<long long>(x1 - x0) * static_cast<long long>(y1 - y0);
  }
  IRect Intersect(const IRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  /// The smallest rectangle holding both; an empty one adds nothing.
  IRect Union(const IRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  bool Overlaps(const IRect& o) const { return !Intersect(o).Empty(); }
  bool Contains(const IRect& o) const {
    return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1);
  }

  friend bool operator==(const IRect&, const IRect&) = default;
};

/// Where the pixel loops draw: rows of 32-bit pixels whose alpha (or scratch) byte sits at
/// `alphaShift`, 0 or 24.
struct RasterTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;  ///< Pixels from one row to the next.
  int width = 0;
  int height = 0;
  int alphaShift = 24;
  /// Use the SSE2 loops where the build has them.
  bool simd = true;
  /// With `simd`, the AVX2 loops where the build and the processor have them.
  bool avx2 = true;

  std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
  IRect Bounds() const { return {0, 0, width, height}; }
};

/// What a colour does to the four byte lanes of a premultiplied pixel: each lane times
/// lanes[i] / 256. Colour lanes take red * alpha and so on, the alpha lane alpha.
struct Tint {
  std::uint16_t lanes[4] = {256, 256, 256, 256};

  /// `color`'s channels, clamped to 0..1, for pixels laid out as `layout`.
  static Tint From(host::Color color, PixelLayout layout);
  bool Identity() const {
    return lanes[0] == 256 && lanes[1] == 256 && lanes[2] == 256 && lanes[3] == 256;
  }
  /// Leaves every pixel fully transparent.
  bool Invisible(int alphaShift) const { return lanes[alphaShift / 8] == 0; }

  friend bool operator==(const Tint&, const Tint&) = default;
};

/// Where a picture's texels are under each target pixel: texel coordinates in 16.16 fixed
/// point, border included (texel (0, 0) is the top-left border pixel), at the centre of target
/// pixel (0, 0), and their change from one pixel to the next across and down.
struct AffineMap {
  std::int64_t u = 0;
  std::int64_t v = 0;
  std::int64_t dudx = 0;
  std::int64_t dvdx = 0;
  std::int64_t dudy = 0;
  std::int64_t dvdy = 0;
};

/// The run of whole k (from 0 on both sides) with lo <= start + k * step < hi, as
/// [first, last + 1), clipped to [kMin, kMax); empty when first >= end.
struct Span {
  int first = 0;
  int end = 0;
};
Span SpanWhere(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, int kMin,
               int kMax);

/// Writes `pixel` over `rect`, nothing blended.
void FillRect(const RasterTarget& target, IRect rect, std::uint32_t pixel);

/// Blends the premultiplied `pixel` over `rect`.
void BlendRect(const RasterTarget& target, IRect rect, std::uint32_t pixel);

/// Blends `count` pixels from `row` on with the premultiplied `pixel`.
void BlendSpan(const RasterTarget& target, std::uint32_t* row, int count, std::uint32_t pixel);

/// Blends `image`, tinted, with its top-left inner pixel at (x, y), inside `clip` only. Opaque
/// untinted pixels are copied.
void BlitImage(const RasterTarget& target, const PixelImage& image, int x, int y, IRect clip,
               const Tint& tint);

/// Blends `image` (with a border of at least one pixel) sampled bilinearly through `map`,
/// tinted, inside `clip`. Only pixels whose sample falls on the image and its border are
/// visited, so a turned picture costs its own area, not its bounding box's. With `reach`
/// measured for the colours drawn (this image with this tint, or an image of them with none),
/// stretches that sample one colour are filled or skipped rather than sampled; the pixels come
/// out the same.
void DrawAffine(const RasterTarget& target, const PixelImage& image, const AffineMap& map,
                IRect clip, const Tint& tint, const ReachMap* reach = nullptr);

/// `count` pixels from `source` tinted into `dest` (which may be `source`), each as
/// raster::ApplyTint gives it.
void TintRow(const std::uint32_t* source, std::uint32_t* dest, int count, const Tint& tint);

/// Blends `color` (premultiplied) through the coverage mask of `width` x `height` bytes
/// (rows `maskPitch` apart) placed at (x, y), inside `clip`.
void DrawMask(const RasterTarget& target, const std::uint8_t* mask, int maskPitch, int width,
              int height, int x, int y, IRect clip, std::uint32_t color);

namespace raster {

constexpr std::uint32_t EVEN_LANES = 0x00FF00FFu;

/// x / 255 rounded, for x up to 65535 - 255.
inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

/// Lanes 0 and 2 (or 1 and 3, shifted down) of two pixels times `scale` / 255, rounded.
inline std::uint32_t ScaleLanes255(std::uint32_t lanes, std::uint32_t scale) {
  std::uint32_t x = lanes * scale + 0x00800080u;
  return ((x + ((x >> 8) & EVEN_LANES)) >> 8) & EVEN_LANES;
}

/// Every lane of `pixel` times `scale` / 255, rounded.
inline std::uint32_t ScalePixel255(std::uint32_t pixel, std::uint32_t scale) {
  return ScaleLanes255(pixel & EVEN_LANES, scale) | ScaleLanes255((pixel >> 8) & EVEN_LANES, scale)
                                                        << 8;
}

/// Premultiplied `source` over `dest`.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t dest, int alphaShift) {
  const std::uint32_t keep = 255u - ((source >> alphaShift) & 255u);
  return source + ScalePixel255(dest, keep);
}

/// Each lane times its tint lane / 256, rounded.
inline std::uint32_t ApplyTint(std::uint32_t pixel, const Tint& tint) {
  std::uint32_t out = 0;
  for (int lane = 0; lane < 4; ++lane) {
    const std::uint32_t c = (pixel >> (8 * lane)) & 255u;
    out |= ((c * tint.lanes[lane] + 128u) >> 8) << (8 * lane);
  }
  return out;
}

/// a + (b - a) * f / 256 on lanes 0 and 2 of both, rounded; f in 0..256.
inline std::uint32_t LerpLanes(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  return ((a * (256u - f) + b * f + 0x00800080u) >> 8) & EVEN_LANES;
}

/// The bilinear mix of four texels: down by fy first, then across by fx (each 0..255).
inline std::uint32_t Bilinear(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10,
                              std::uint32_t p11, std::uint32_t fx, std::uint32_t fy) {
  const std::uint32_t leftEven = LerpLanes(p00 & EVEN_LANES, p10 & EVEN_LANES, fy);
  const std::uint32_t leftOdd = LerpLanes((p00 >> 8) & EVEN_LANES, (p10 >> 8) & EVEN_LANES, fy);
  const std::uint32_t rightEven = LerpLanes(p01 & EVEN_LANES, p11 & EVEN_LANES, fy);
  const std::uint32_t rightOdd = LerpLanes((p01 >> 8) & EVEN_LANES, (p11 >> 8) & EVEN_LANES, fy);
  return LerpLanes(leftEven, rightEven, fx) | LerpLanes(leftOdd, rightOdd, fx) << 8;
}

/// `image` sampled at texel coordinates (u, v) in 16.16 fixed point, border included; the
/// four texels must lie inside the stored pixels.
inline std::uint32_t SampleAt(const PixelImage& image, std::int64_t u, std::int64_t v) {
  const int stride = image.Stride();
  const std::uint32_t* p = image.pixels.data() + static_cast<std::ptrdiff_t>(v >> 16) * stride +
                           static_cast<std::ptrdiff_t>(u >> 16);
  return Bilinear(p[0], p[1], p[stride], p[stride + 1], static_cast<std::uint32_t>(u >> 8) & 255u,
                  static_cast<std::uint32_t>(v >> 8) & 255u);
}

}  // namespace raster

}  // namespace backends
