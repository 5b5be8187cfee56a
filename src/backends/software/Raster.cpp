#include "backends/software/Raster.h"

#include <cmath>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace backends {

using raster::ApplyTint;
using raster::Over;

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

std::uint16_t TintLane(float value) {
  return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 256.0f));
}

#ifdef __SSE2__

// Every 16-bit lane x / 255, rounded, exactly as raster::Div255.
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// 255 - alpha of each of the pixels held in 16-bit lanes (one pixel per four lanes).
template <int A>
inline __m128i KeepLanes(__m128i pixels16) {
  const __m128i alpha = A == 24 ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF)
                                : _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0x00), 0x00);
  return _mm_sub_epi16(_mm_set1_epi16(255), alpha);
}

// Source over dest, two pixels in 16-bit lanes each.
template <int A>
inline __m128i Over16(__m128i source16, __m128i dest16) {
  return _mm_add_epi16(source16, Div255x8(_mm_mullo_epi16(dest16, KeepLanes<A>(source16))));
}

inline __m128i TintLanes(const Tint& tint) {
  return _mm_set_epi16(static_cast<short>(tint.lanes[3]), static_cast<short>(tint.lanes[2]),
                       static_cast<short>(tint.lanes[1]), static_cast<short>(tint.lanes[0]),
                       static_cast<short>(tint.lanes[3]), static_cast<short>(tint.lanes[2]),
                       static_cast<short>(tint.lanes[1]), static_cast<short>(tint.lanes[0]));
}

inline __m128i Tint16(__m128i pixels16, __m128i lanes) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pixels16, lanes), _mm_set1_epi16(128)), 8);
}

template <int A>
void BlendSpanSse2(std::uint32_t* row, int count, std::uint32_t pixel) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel)), zero);
  const __m128i keep = KeepLanes<A>(source);
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i lo =
        _mm_add_epi16(source, Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)));
    const __m128i hi =
        _mm_add_epi16(source, Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
  }
  for (; x < count; ++x) row[x] = Over(pixel, row[x], A);
}

template <int A>
void BlitRowSse2(std::uint32_t* dest, const std::uint32_t* source, int count, const Tint& tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(255u << A));
  const bool tinted = !tint.Identity();
  const __m128i lanes = TintLanes(tint);
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + x));
    __m128i slo = _mm_unpacklo_epi8(s, zero);
    __m128i shi = _mm_unpackhi_epi8(s, zero);
    if (tinted) {
      slo = Tint16(slo, lanes);
      shi = Tint16(shi, lanes);
    }
    const __m128i lo = Over16<A>(slo, _mm_unpacklo_epi8(d, zero));
    const __m128i hi = Over16<A>(shi, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), _mm_packus_epi16(lo, hi));
  }
  for (; x < count; ++x) {
    std::uint32_t s = source[x];
    if (s == 0) continue;
    if (tinted) s = ApplyTint(s, tint);
    dest[x] = Over(s, dest[x], A);
  }
}

// One sample's left and right texels mixed down by `wy` (in all eight lanes), side by side.
inline __m128i MixDown(__m128i top, __m128i bottom, __m128i wy) {
  const __m128i zero = _mm_setzero_si128();
  // top + (bottom - top) * wy / 256 would need signed lanes; the two products fit unsigned.
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero),
                                                  _mm_sub_epi16(_mm_set1_epi16(256), wy)),
                                  _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), wy)),
                    _mm_set1_epi16(128)),
      8);
}

inline __m128i Load64(const std::uint32_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Two samples at a time: their columns mixed down, then across, then blended as a pair.
template <int A, bool TINTED>
void AffineRowSse2(std::uint32_t* dest, int count, std::int64_t u, std::int64_t v, std::int64_t du,
                   std::int64_t dv, const PixelImage& image, const Tint& tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanes = TintLanes(tint);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i full = _mm_set1_epi16(256);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(255u << A));
  const int stride = image.Stride();
  const std::uint32_t* pixels = image.pixels.data();
  auto texels = [&](std::int64_t tu, std::int64_t tv) {
    return pixels + static_cast<std::ptrdiff_t>(tv >> 16) * stride +
           static_cast<std::ptrdiff_t>(tu >> 16);
  };
  auto fraction = [](std::int64_t t) { return static_cast<int>((t >> 8) & 255); };
  int x = 0;
  for (; x + 2 <= count; x += 2, u += 2 * du, v += 2 * dv) {
    const std::int64_t u1 = u + du, v1 = v + dv;
    const std::uint32_t* p = texels(u, v);
    const std::uint32_t* q = texels(u1, v1);
    const __m128i pTop = Load64(p), pBottom = Load64(p + stride);
    const __m128i qTop = Load64(q), qBottom = Load64(q + stride);
    const __m128i any = _mm_or_si128(_mm_or_si128(pTop, pBottom), _mm_or_si128(qTop, qBottom));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) & 0xFF) == 0xFF) continue;
    // fx of both, then fy of both, as 16-bit lanes 0 to 3.
    const __m128i weights = _mm_unpacklo_epi32(_mm_cvtsi32_si128(fraction(u) | fraction(u1) << 16),
                                               _mm_cvtsi32_si128(fraction(v) | fraction(v1) << 16));
    const __m128i wyFirst =
        _mm_unpacklo_epi64(_mm_shufflelo_epi16(weights, 0xAA), _mm_shufflelo_epi16(weights, 0xAA));
    const __m128i wySecond =
        _mm_unpacklo_epi64(_mm_shufflelo_epi16(weights, 0xFF), _mm_shufflelo_epi16(weights, 0xFF));
    const __m128i pair = _mm_shufflelo_epi16(weights, 0x50);
    const __m128i fx = _mm_unpacklo_epi32(pair, pair);
    const __m128i first = MixDown(pTop, pBottom, wyFirst);
    const __m128i second = MixDown(qTop, qBottom, wySecond);
    const __m128i left = _mm_unpacklo_epi64(first, second);
    const __m128i right = _mm_unpackhi_epi64(first, second);
    __m128i sample =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(full, fx)),
                                                   _mm_mullo_epi16(right, fx)),
                                     half),
                       8);
    if (TINTED) sample = Tint16(sample, lanes);
    __m128i out = sample;
    // Inside an opaque picture the samples are opaque too, and hide what is below.
    const __m128i all = _mm_and_si128(_mm_and_si128(pTop, pBottom), _mm_and_si128(qTop, qBottom));
    if (TINTED || (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaMask), alphaMask)) &
                   0xFF) != 0xFF) {
      out = Over16<A>(sample, _mm_unpacklo_epi8(Load64(dest + x), zero));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + x), _mm_packus_epi16(out, zero));
  }
  if (x < count) {
    const std::uint32_t* p = texels(u, v);
    if ((p[0] | p[1] | p[stride] | p[stride + 1]) == 0) return;
    const __m128i first =
        MixDown(Load64(p), Load64(p + stride), _mm_set1_epi16(static_cast<short>(fraction(v))));
    const auto fx = static_cast<short>(fraction(u));
    const __m128i weighted = _mm_mullo_epi16(
        first,
        _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)), _mm_set1_epi16(fx)));
    __m128i sample = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), half), 8);
    if (TINTED) sample = Tint16(sample, lanes);
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dest[x])), zero);
    dest[x] =
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(Over16<A>(sample, d), zero)));
  }
}

#endif  // __SSE2__

template <int A, bool TINTED>
void AffineRow(std::uint32_t* dest, int count, std::int64_t u, std::int64_t v, std::int64_t du,
               std::int64_t dv, const PixelImage& image, const Tint& tint) {
  const int stride = image.Stride();
  const std::uint32_t* pixels = image.pixels.data();
  for (int x = 0; x < count; ++x, u += du, v += dv) {
    const std::uint32_t* p = pixels + static_cast<std::ptrdiff_t>(v >> 16) * stride +
                             static_cast<std::ptrdiff_t>(u >> 16);
    const std::uint32_t p00 = p[0], p01 = p[1], p10 = p[stride], p11 = p[stride + 1];
    if ((p00 | p01 | p10 | p11) == 0) continue;
    std::uint32_t s =
        raster::Bilinear(p00, p01, p10, p11, static_cast<std::uint32_t>(u >> 8) & 255u,
                         static_cast<std::uint32_t>(v >> 8) & 255u);
    if (TINTED) s = ApplyTint(s, tint);
    dest[x] = Over(s, dest[x], A);
  }
}

template <int A, bool TINTED>
void AffineRowFor(const RasterTarget& target, std::uint32_t* dest, int count, std::int64_t u,
                  std::int64_t v, std::int64_t du, std::int64_t dv, const PixelImage& image,
                  const Tint& tint) {
#ifdef __SSE2__
  if (target.simd) {
    AffineRowSse2<A, TINTED>(dest, count, u, v, du, dv, image, tint);
    return;
  }
#else
  (void)target;
#endif
  AffineRow<A, TINTED>(dest, count, u, v, du, dv, image, tint);
}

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

Tint Tint::From(host::Color color, PixelLayout layout) {
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  Tint tint;
  tint.lanes[layout.red / 8] = TintLane(std::clamp(color.r, 0.0f, 1.0f) * a);
  tint.lanes[layout.green / 8] = TintLane(std::clamp(color.g, 0.0f, 1.0f) * a);
  tint.lanes[layout.blue / 8] = TintLane(std::clamp(color.b, 0.0f, 1.0f) * a);
  tint.lanes[layout.alpha / 8] = TintLane(a);
  return tint;
}

Span SpanWhere(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, int kMin,
               int kMax) {
  std::int64_t first = kMin;
  std::int64_t end = kMax;
  if (step > 0) {
    first = std::max(first, CeilDiv(lo - start, step));
    end = std::min(end, FloorDiv(hi - 1 - start, step) + 1);
  } else if (step < 0) {
    first = std::max(first, CeilDiv(start - hi + 1, -step));
    end = std::min(end, FloorDiv(start - lo, -step) + 1);
  } else if (start < lo || start >= hi) {
    end = first;
  }
  if (end < first) end = first;
  return {static_cast<int>(first), static_cast<int>(end)};
}

void FillRect(const RasterTarget& target, IRect rect, std::uint32_t pixel) {
  rect = rect.Intersect(target.Bounds());
  for (int y = rect.y0; y < rect.y1; ++y) {
    std::fill_n(target.Row(y) + rect.x0, rect.Width(), pixel);
  }
}

void BlendSpan(const RasterTarget& target, std::uint32_t* row, int count, std::uint32_t pixel) {
  if (pixel == 0 || count <= 0) return;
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
  if (tint.Invisible(target.alphaShift)) return;
  const IRect area =
      IRect{x, y, x + image.width, y + image.height}.Intersect(clip).Intersect(target.Bounds());
  if (area.Empty()) return;
  if (image.opaque && tint.Identity()) {
    for (int row = area.y0; row < area.y1; ++row) {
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

void DrawAffine(const RasterTarget& target, const PixelImage& image, const AffineMap& map,
                IRect clip, const Tint& tint) {
  if (image.pad < 1 || image.Empty() || tint.Invisible(target.alphaShift)) return;
  clip = clip.Intersect(target.Bounds());
  if (clip.Empty()) return;
  // The four texels of a sample stay inside the stored pixels: the top-left one no further
  // than the second-to-last column and row.
  const std::int64_t uEnd = static_cast<std::int64_t>(image.Stride() - 1) << 16;
  const std::int64_t vEnd = static_cast<std::int64_t>(image.height + 2 * image.pad - 1) << 16;
  const bool tinted = !tint.Identity();
  for (int y = clip.y0; y < clip.y1; ++y) {
    const std::int64_t u = map.u + y * map.dudy;
    const std::int64_t v = map.v + y * map.dvdy;
    const Span across = SpanWhere(u, map.dudx, 0, uEnd, clip.x0, clip.x1);
    const Span down = SpanWhere(v, map.dvdx, 0, vEnd, clip.x0, clip.x1);
    const int first = std::max(across.first, down.first);
    const int end = std::min(across.end, down.end);
    if (first >= end) continue;
    std::uint32_t* dest = target.Row(y) + first;
    const std::int64_t u0 = u + first * map.dudx;
    const std::int64_t v0 = v + first * map.dvdx;
    const int count = end - first;
    if (target.alphaShift == 24) {
      if (tinted) {
        AffineRowFor<24, true>(target, dest, count, u0, v0, map.dudx, map.dvdx, image, tint);
      } else {
        AffineRowFor<24, false>(target, dest, count, u0, v0, map.dudx, map.dvdx, image, tint);
      }
    } else if (tinted) {
      AffineRowFor<0, true>(target, dest, count, u0, v0, map.dudx, map.dvdx, image, tint);
    } else {
      AffineRowFor<0, false>(target, dest, count, u0, v0, map.dudx, map.dvdx, image, tint);
    }
  }
}

void DrawMask(const RasterTarget& target, const std::uint8_t* mask, int maskPitch, int width,
              int height, int x, int y, IRect clip, std::uint32_t color) {
  if (color == 0) return;
  const IRect area = IRect{x, y, x + width, y + height}.Intersect(clip).Intersect(target.Bounds());
  const std::uint32_t even = color & raster::EVEN_LANES;
  const std::uint32_t odd = (color >> 8) & raster::EVEN_LANES;
  for (int row = area.y0; row < area.y1; ++row) {
    const std::uint8_t* coverage =
        mask + static_cast<std::ptrdiff_t>(row - y) * maskPitch + (area.x0 - x);
    std::uint32_t* dest = target.Row(row) + area.x0;
    for (int i = 0; i < area.Width(); ++i) {
      const std::uint32_t c = coverage[i];
      if (c == 0) continue;
      const std::uint32_t s = raster::ScaleLanes255(even, c) | raster::ScaleLanes255(odd, c) << 8;
      dest[i] = Over(s, dest[i], target.alphaShift);
    }
  }
}

}  // namespace backends
