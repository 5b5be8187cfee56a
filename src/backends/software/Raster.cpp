/*
 * Fills, blends and copies rows of 32-bit premultiplied pixels. The functions that take a
 * rectangle, image or mask clip it to the target first, then pass each row to a row loop, so those
 * loops do no bounds checks of their own; BlendSpan and TintRow rely on their caller for that.
 * Where the build has SSE2, `target.simd` chooses between the vector and scalar blending loops,
 * and the alpha position becomes a template argument, 24 or 0. Nothing is kept between calls.
 */
#include "backends/software/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/software/PixelLanes.h"

namespace backends {

using raster::ApplyTint;
using raster::Over;

namespace {

// Integer division in C++ rounds toward zero, so a negative `a` is negated, rounded up and negated
// back: FloorDiv(-7, 2) is -((7 + 1) / 2) = -4. `b` must be above 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Rounding up is rounding the negated value down: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4. `b` must
// be above 0 here too.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

// The scale is 256, not 255, so that 1.0 gives a factor that leaves a lane unchanged after the
// shift by 8; 0.5 gives 128.
std::uint16_t TintLane(float value) {
  return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 256.0f));
}

// A row of text coverage in `color`, a pixel at a time.
void MaskRow(std::uint32_t* dest, const std::uint8_t* coverage, int count, std::uint32_t color,
             int alphaShift) {
  // Two lanes per word, each with eight spare bits above it, let one 32-bit multiply scale both
  // without one carrying into the other.
  const std::uint32_t even = color & raster::EVEN_LANES;
  const std::uint32_t odd = (color >> 8) & raster::EVEN_LANES;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t c = coverage[i];
    if (c == 0) continue;
    // The shift binds tighter than the or, so just the odd lanes move back up. A lane of 255 under
    // coverage 128 becomes 128, alpha included, which keeps `s` premultiplied.
    const std::uint32_t s = raster::ScaleLanes255(even, c) | raster::ScaleLanes255(odd, c) << 8;
    dest[i] = Over(s, dest[i], alphaShift);
  }
}

#ifdef __SSE2__

using lanes::BlendSpanSse2;
using lanes::Div255x8;
using lanes::KeepLanes;
using lanes::Over16;
using lanes::Tint16;
using lanes::TintLanes;

// Each group of four takes the cheapest way that fits: skipped when fully transparent, stored
// without reading `dest` when fully opaque, blended otherwise. `A` is the alpha shift, fixed at
// compile time.
template <int A>
void BlitRowSse2(std::uint32_t* dest, const std::uint32_t* source, int count, const Tint& tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(255u << A));
  const bool tinted = !tint.Identity();
  // A tint that keeps alpha keeps an opaque pixel opaque, hiding what is below.
  const bool keepsOpaque = tint.lanes[A / 8] == 256;
  const __m128i lanes = TintLanes(tint);
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    // Testing alpha alone is enough because a premultiplied pixel with no alpha has no colour
    // either.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    const bool opaque =
        keepsOpaque && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF;
    if (opaque && !tinted) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), s);
      continue;
    }
    // Widened to 16 bits because a lane times its tint can reach 255 * 256 = 65280.
    __m128i slo = _mm_unpacklo_epi8(s, zero);
    __m128i shi = _mm_unpackhi_epi8(s, zero);
    if (tinted) {
      slo = Tint16(slo, lanes);
      shi = Tint16(shi, lanes);
    }
    // Alpha is still 255 after the tint here, so nothing of `dest` would remain in the blend.
    if (opaque) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), _mm_packus_epi16(slo, shi));
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + x));
    const __m128i lo = Over16<A>(slo, _mm_unpacklo_epi8(d, zero));
    const __m128i hi = Over16<A>(shi, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), _mm_packus_epi16(lo, hi));
  }
  // The last one to three pixels, which a load of four would overrun.
  for (; x < count; ++x) {
    std::uint32_t s = source[x];
    if (s == 0) continue;
    if (tinted) s = ApplyTint(s, tint);
    dest[x] = Over(s, dest[x], A);
  }
}

// A row of text coverage in `color`, four pixels at a time, to the scalar loop's pixels.
template <int A>
void MaskRowSse2(std::uint32_t* dest, const std::uint8_t* coverage, int count,
                 std::uint32_t color) {
  const __m128i zero = _mm_setzero_si128();
  // The colour twice over as eight 16-bit lanes, ready to multiply by the coverage of two pixels
  // at a time.
  const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint32_t four = 0;
    // memcpy reads the four bytes whatever the alignment of `coverage`.
    std::memcpy(&four, coverage + i, sizeof four);
    // Most of a label's box is the space between and around its letters.
    if (four == 0) continue;
    __m128i c = _mm_cvtsi32_si128(static_cast<int>(four));
    c = _mm_unpacklo_epi8(c, c);
    c = _mm_unpacklo_epi16(c, c);  // Each coverage byte four times, for its pixel's lanes.
    // The product is at most 255 * 255 = 65025, so the low 16 bits kept by the multiply hold all
    // of it.
    const __m128i lo = Div255x8(_mm_mullo_epi16(colour, _mm_unpacklo_epi8(c, zero)));
    const __m128i hi = Div255x8(_mm_mullo_epi16(colour, _mm_unpackhi_epi8(c, zero)));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i),
                     _mm_packus_epi16(Over16<A>(lo, _mm_unpacklo_epi8(d, zero)),
                                      Over16<A>(hi, _mm_unpackhi_epi8(d, zero))));
  }
  // Up to three pixels are left over, or the whole row when it is shorter than four.
  MaskRow(dest + i, coverage + i, count - i, color, A);
}

#endif  // __SSE2__

// An `alphaShift` other than 24 takes the SSE2 loop for 0, so those two are the values a target
// may have.
void BlitRow(const RasterTarget& target, std::uint32_t* dest, const std::uint32_t* source,
             int count, const Tint& tint) {
#ifdef __SSE2__
  if (target.simd) {
    if (target.alphaShift == 24) {
      BlitRowSse2<24>(dest, source, count, tint);
    } else {
      BlitRowSse2<0>(dest, source, count, tint);
    }
    return;
  }
#endif
  const int a = target.alphaShift;
  const bool tinted = !tint.Identity();
  for (int x = 0; x < count; ++x) {
    std::uint32_t s = source[x];
    if (s == 0) continue;
    if (tinted) s = ApplyTint(s, tint);
    dest[x] = Over(s, dest[x], a);
  }
}

}  // namespace

// Colour is clamped before it is multiplied by alpha, so no colour lane exceeds the alpha lane and
// tinted pixels stay premultiplied. Red 1 at alpha 0.5 gives 128 in both lanes. A layout shift
// divided by 8 is the lane's index: 16 is lane 2.
Tint Tint::From(host::Color color, PixelLayout layout) {
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  Tint tint;
  tint.lanes[layout.red / 8] = TintLane(std::clamp(color.r, 0.0f, 1.0f) * a);
  tint.lanes[layout.green / 8] = TintLane(std::clamp(color.g, 0.0f, 1.0f) * a);
  tint.lanes[layout.blue / 8] = TintLane(std::clamp(color.b, 0.0f, 1.0f) * a);
  tint.lanes[layout.alpha / 8] = TintLane(a);
  return tint;
}

// Solves lo <= start + k * step < hi for k, with the sign of `step` deciding which bound limits
// which end.
Span SpanWhere(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, int kMin,
               int kMax) {
  std::int64_t first = kMin;
  std::int64_t end = kMax;
  if (step > 0) {
    // With start 10, step 3, lo 0 and hi 20, k runs from -3, raised to a kMin of 0, up to (20 - 1
    // - 10) / 3 + 1 = 4, excluded: k = 3 gives 19, k = 4 would give 22.
    first = std::max(first, CeilDiv(lo - start, step));
    end = std::min(end, FloorDiv(hi - 1 - start, step) + 1);
  } else if (step < 0) {
    // Falling values meet `hi` first, so the bounds swap roles, and the step is negated to keep
    // the divisor positive.
    first = std::max(first, CeilDiv(start - hi + 1, -step));
    end = std::min(end, FloorDiv(start - lo, -step) + 1);
  } else if (start < lo || start >= hi) {
    // Without a step every k gives `start`, so the range is taken whole or not at all.
    end = first;
  }
  if (end < first) end = first;
  return {static_cast<int>(first), static_cast<int>(end)};
}

void FillRect(const RasterTarget& target, IRect rect, std::uint32_t pixel) {
  rect = rect.Intersect(target.Bounds());
  for (int y = rect.y0; y < rect.y1; ++y) {
    // A rect beside the target comes out of the clip with a negative width, for which fill_n
    // writes nothing.
    std::fill_n(target.Row(y) + rect.x0, rect.Width(), pixel);
  }
}

// `row` must already have `count` pixels inside the target, since nothing is clipped here.
void BlendSpan(const RasterTarget& target, std::uint32_t* row, int count, std::uint32_t pixel) {
  if (pixel == 0 || count <= 0) return;
  // At full alpha the blend would keep none of the old pixel, so a plain fill gives the same
  // result.
  if (((pixel >> target.alphaShift) & 255u) == 255u) {
    std::fill_n(row, count, pixel);
    return;
  }
#ifdef __SSE2__
  if (target.simd) {
    if (target.alphaShift == 24) {
      BlendSpanSse2<24>(row, count, pixel);
    } else {
      BlendSpanSse2<0>(row, count, pixel);
    }
    return;
  }
#endif
  for (int x = 0; x < count; ++x) row[x] = Over(pixel, row[x], target.alphaShift);
}

void BlendRect(const RasterTarget& target, IRect rect, std::uint32_t pixel) {
  rect = rect.Intersect(target.Bounds());
  if (rect.Empty()) return;
  for (int y = rect.y0; y < rect.y1; ++y) {
    BlendSpan(target, target.Row(y) + rect.x0, rect.Width(), pixel);
  }
}

void BlitImage(const RasterTarget& target, const PixelImage& image, int x, int y, IRect clip,
               const Tint& tint) {
  // With the alpha factor at 0 there is nothing to draw, so the clipping and the rows are skipped.
  if (tint.Invisible(target.alphaShift)) return;
  const IRect area =
      IRect{x, y, x + image.width, y + image.height}.Intersect(clip).Intersect(target.Bounds());
  if (area.Empty()) return;
  if (image.opaque && tint.Identity()) {
    for (int row = area.y0; row < area.y1; ++row) {
      // The offset skips what the clip cut off: an image at x = -3 starts at its column 3 when the
      // area starts at 0.
      const std::uint32_t* from = image.Row(row - y) + (area.x0 - x);
      std::copy(from, from + area.Width(), target.Row(row) + area.x0);
    }
    return;
  }
  for (int row = area.y0; row < area.y1; ++row) {
    BlitRow(target, target.Row(row) + area.x0, image.Row(row - y) + (area.x0 - x), area.Width(),
            tint);
  }
}

void TintRow(const std::uint32_t* source, std::uint32_t* dest, int count, const Tint& tint) {
  if (tint.Identity()) {
    // When tinting in place, an identity tint leaves nothing to do.
    if (dest != source) std::copy(source, source + count, dest);
    return;
  }
  int x = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanes = TintLanes(tint);
  // Four pixels are loaded before the same four are stored, which is what lets `dest` be `source`.
  for (; x + 4 <= count; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i lo = Tint16(_mm_unpacklo_epi8(p, zero), lanes);
    const __m128i hi = Tint16(_mm_unpackhi_epi8(p, zero), lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < count; ++x) dest[x] = ApplyTint(source[x], tint);
}

void DrawMask(const RasterTarget& target, const std::uint8_t* mask, int maskPitch, int width,
              int height, int x, int y, IRect clip, std::uint32_t color) {
  if (color == 0) return;
  const IRect area = IRect{x, y, x + width, y + height}.Intersect(clip).Intersect(target.Bounds());
  // An area left empty by the clip needs no test: either no row is visited or the row loops get a
  // count of 0 or less and do nothing.
  for (int row = area.y0; row < area.y1; ++row) {
    const std::uint8_t* coverage =
        mask + static_cast<std::ptrdiff_t>(row - y) * maskPitch + (area.x0 - x);
    std::uint32_t* dest = target.Row(row) + area.x0;
#ifdef __SSE2__
    if (target.simd) {
      if (target.alphaShift == 24) {
        MaskRowSse2<24>(dest, coverage, area.Width(), color);
      } else {
        MaskRowSse2<0>(dest, coverage, area.Width(), color);
      }
      continue;
    }
#endif
    MaskRow(dest, coverage, area.Width(), color, target.alphaShift);
  }
}

}  // namespace backends
