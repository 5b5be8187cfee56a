#include "backends/software/Raster.h"

// Pictures drawn through an affine map: turned and scaled, bilinear, four pixels at a time
// where SSE2 is there, and one flat fill wherever a stretch of a row samples a single colour.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "backends/software/PixelLanes.h"
#include "backends/software/ReachMap.h"

// x86-64 builds carry an AVX2 loop beside the SSE2 one and take it where the processor has
// AVX2; each function of it is compiled for AVX2 on its own, so the rest runs anywhere.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MATHDRIFT_AVX2 1
#include <immintrin.h>
#define AVX2_CODE __attribute__((target("avx2")))
#endif

namespace backends {

using raster::ApplyTint;
using raster::Over;

namespace {

#ifdef __SSE2__

using lanes::BlendSpanSse2;
using lanes::Div255x8;
using lanes::KeepLanes;
using lanes::Over16;
using lanes::Tint16;
using lanes::TintLanes;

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

// Two samples in 16-bit lanes, the first in lanes 0 to 3: each one's columns mixed down by its
// fy, then across by its fx (fractions 0..255; `weights` holds the first's fx, the second's
// fx, the first's fy and the second's fy in its 16-bit lanes 0 to 3). p and q are each one's
// top and bottom pair of texels.
inline __m128i SamplePair(__m128i pTop, __m128i pBottom, __m128i qTop, __m128i qBottom,
                          __m128i weights) {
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
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(_mm_set1_epi16(256), fx)),
                                  _mm_mullo_epi16(right, fx)),
                    _mm_set1_epi16(128)),
      8);
}

#endif  // __SSE2__

inline int Fraction(std::int64_t t) {
  return static_cast<int>((t >> 8) & 255);
}

// What every row of one affine draw shares.
struct AffineDraw {
  const std::uint32_t* texels = nullptr;
  const std::uint8_t* reach = nullptr;  ///< ReachMap cells; nullptr when there are none.
  int stride = 0;
  std::int64_t du = 0;
  std::int64_t dv = 0;
  /// Pixels a unit of reach lasts along a row, a little short of it.
  float runPerReach = 0.0f;
  Tint tint;
#ifdef __SSE2__
  /// The coordinates of a picture of fewer than 32768 texels a side fit 32 bits, and its
  /// texel offsets come from 16-bit column and row in one multiply-add.
  bool narrow = false;
  __m128i uSteps;    ///< 0, 1, 2 and 3 times du.
  __m128i vSteps;    ///< The same of dv.
  __m128i rowSteps;  ///< 1 and the stride, four times.
#endif
#ifdef MATHDRIFT_AVX2
  bool avx2 = false;  ///< Narrow, and the target and the processor take the AVX2 loop.
#endif

  const std::uint32_t* At(std::int64_t u, std::int64_t v) const {
    return texels + static_cast<std::ptrdiff_t>(v >> 16) * stride +
           static_cast<std::ptrdiff_t>(u >> 16);
  }
};

// Samples taken in one go where a flat stretch is not worth its set-up.
constexpr int GROUP = 4;

// How many pixels from (u, v) on sample texels that all have the top-left texel's value: a
// sample's four texels stay within `reach` of that texel while its top-left one moves at most
// reach - 1 texels, and across a row it moves by du and dv a pixel.
inline int FlatRun(const AffineDraw& draw, int reach, int left) {
  if (reach < 1) return 0;
  const float run =
      std::min(static_cast<float>(reach - 1) * draw.runPerReach, static_cast<float>(left - 1));
  return static_cast<int>(run) + 1;
}

// One pixel, sampled and blended.
template <int A, bool TINTED>
inline void AffinePixel(std::uint32_t* dest, std::int64_t u, std::int64_t v,
                        const AffineDraw& draw) {
  const std::uint32_t* p = draw.At(u, v);
  const int stride = draw.stride;
  const std::uint32_t p00 = p[0], p01 = p[1], p10 = p[stride], p11 = p[stride + 1];
  if ((p00 | p01 | p10 | p11) == 0) return;
  std::uint32_t s = raster::Bilinear(p00, p01, p10, p11, static_cast<std::uint32_t>(Fraction(u)),
                                     static_cast<std::uint32_t>(Fraction(v)));
  if (TINTED) s = ApplyTint(s, draw.tint);
  *dest = Over(s, *dest, A);
}

#ifdef __SSE2__

// Four pixels at once: their samples two by two, then tinted and blended as four.
template <int A, bool TINTED>
inline void AffineGroupSse2(std::uint32_t* dest, std::int64_t u, std::int64_t v,
                            const AffineDraw& draw, __m128i lanes) {
  const int stride = draw.stride;
  const __m128i u4 = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(u)), draw.uSteps);
  const __m128i v4 = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(v)), draw.vSteps);
  const __m128i at = _mm_madd_epi16(
      _mm_or_si128(_mm_srli_epi32(u4, 16), _mm_slli_epi32(_mm_srli_epi32(v4, 16), 16)),
      draw.rowSteps);
  const std::uint32_t* p0 = draw.texels + _mm_cvtsi128_si32(at);
  const std::uint32_t* p1 = draw.texels + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0x55));
  const std::uint32_t* p2 = draw.texels + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0xAA));
  const std::uint32_t* p3 = draw.texels + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 0xFF));
  const __m128i t0 = Load64(p0), b0 = Load64(p0 + stride);
  const __m128i t1 = Load64(p1), b1 = Load64(p1 + stride);
  const __m128i t2 = Load64(p2), b2 = Load64(p2 + stride);
  const __m128i t3 = Load64(p3), b3 = Load64(p3 + stride);
  const __m128i zero = _mm_setzero_si128();
  const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(t0, b0), _mm_or_si128(t1, b1)),
                                   _mm_or_si128(_mm_or_si128(t2, b2), _mm_or_si128(t3, b3)));
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) & 0xFF) == 0xFF) return;
  // fx of the four in 16-bit lanes 0 to 3, fy in 4 to 7.
  const __m128i byte = _mm_set1_epi32(255);
  const __m128i fractions = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(u4, 8), byte),
                                            _mm_and_si128(_mm_srli_epi32(v4, 8), byte));
  __m128i front = SamplePair(t0, b0, t1, b1, _mm_shuffle_epi32(fractions, 0xF8));
  __m128i back = SamplePair(t2, b2, t3, b3, _mm_shuffle_epi32(fractions, 0xFD));
  if (TINTED) {
    front = Tint16(front, lanes);
    back = Tint16(back, lanes);
  } else {
    // Inside an opaque picture the samples are opaque too, and hide what is below.
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(255u << A));
    const __m128i all = _mm_and_si128(_mm_and_si128(_mm_and_si128(t0, b0), _mm_and_si128(t1, b1)),
                                      _mm_and_si128(_mm_and_si128(t2, b2), _mm_and_si128(t3, b3)));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaMask), alphaMask)) & 0xFF) ==
        0xFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_packus_epi16(front, back));
      return;
    }
  }
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest));
  front = Over16<A>(front, _mm_unpacklo_epi8(d, zero));
  back = Over16<A>(back, _mm_unpackhi_epi8(d, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_packus_epi16(front, back));
}

#endif  // __SSE2__

#ifdef MATHDRIFT_AVX2

// The SSE2 group's arithmetic on two groups of four at once, the first in the low 128 bits
// and the second in the high: AVX2 works within each half as SSE2 works on the whole, so the
// lanes come out in the SSE2 group's order, and the pixels to the bit.
AVX2_CODE inline __m256i MixDown8(__m256i top, __m256i bottom, __m256i wy) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_srli_epi16(
      _mm256_add_epi16(
          _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(top, zero),
                                              _mm256_sub_epi16(_mm256_set1_epi16(256), wy)),
                           _mm256_mullo_epi16(_mm256_unpacklo_epi8(bottom, zero), wy)),
          _mm256_set1_epi16(128)),
      8);
}

AVX2_CODE inline __m256i SamplePair8(__m256i pTop, __m256i pBottom, __m256i qTop, __m256i qBottom,
                                     __m256i weights) {
  const __m256i wyFirst = _mm256_unpacklo_epi64(_mm256_shufflelo_epi16(weights, 0xAA),
                                                _mm256_shufflelo_epi16(weights, 0xAA));
  const __m256i wySecond = _mm256_unpacklo_epi64(_mm256_shufflelo_epi16(weights, 0xFF),
                                                 _mm256_shufflelo_epi16(weights, 0xFF));
  const __m256i pair = _mm256_shufflelo_epi16(weights, 0x50);
  const __m256i fx = _mm256_unpacklo_epi32(pair, pair);
  const __m256i first = MixDown8(pTop, pBottom, wyFirst);
  const __m256i second = MixDown8(qTop, qBottom, wySecond);
  const __m256i left = _mm256_unpacklo_epi64(first, second);
  const __m256i right = _mm256_unpackhi_epi64(first, second);
  return _mm256_srli_epi16(
      _mm256_add_epi16(
          _mm256_add_epi16(_mm256_mullo_epi16(left, _mm256_sub_epi16(_mm256_set1_epi16(256), fx)),
                           _mm256_mullo_epi16(right, fx)),
          _mm256_set1_epi16(128)),
      8);
}

// The texel pairs at p and q, p's in the low half and q's in the high.
AVX2_CODE inline __m256i Load64Pair(const std::uint32_t* p, const std::uint32_t* q) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(Load64(p)), Load64(q), 1);
}

AVX2_CODE inline __m256i Div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

template <int A>
AVX2_CODE inline __m256i Over16x2(__m256i source16, __m256i dest16) {
  const __m256i alpha = A == 24
                            ? _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source16, 0xFF), 0xFF)
                            : _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source16, 0x00), 0x00);
  const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
  return _mm256_add_epi16(source16, Div255x16(_mm256_mullo_epi16(dest16, keep)));
}

// Eight pixels at once, each as the SSE2 group makes it.
template <int A, bool TINTED>
AVX2_CODE inline void AffineGroupAvx2(std::uint32_t* dest, std::int64_t u, std::int64_t v,
                                      const AffineDraw& draw, __m256i lanes, __m256i uSteps,
                                      __m256i vSteps, __m256i rowSteps) {
  const int stride = draw.stride;
  const __m256i u8 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), uSteps);
  const __m256i v8 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), vSteps);
  const __m256i at = _mm256_madd_epi16(
      _mm256_or_si256(_mm256_srli_epi32(u8, 16), _mm256_slli_epi32(_mm256_srli_epi32(v8, 16), 16)),
      rowSteps);
  alignas(32) std::int32_t offsets[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), at);
  const std::uint32_t* t = draw.texels;
  const std::uint32_t* p[8];
  for (int i = 0; i < 8; ++i) p[i] = t + offsets[i];
  // Pixels 0 and 4, 1 and 5, and so on, as the two halves' groups of four take them.
  const __m256i t0 = Load64Pair(p[0], p[4]), b0 = Load64Pair(p[0] + stride, p[4] + stride);
  const __m256i t1 = Load64Pair(p[1], p[5]), b1 = Load64Pair(p[1] + stride, p[5] + stride);
  const __m256i t2 = Load64Pair(p[2], p[6]), b2 = Load64Pair(p[2] + stride, p[6] + stride);
  const __m256i t3 = Load64Pair(p[3], p[7]), b3 = Load64Pair(p[3] + stride, p[7] + stride);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i any =
      _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(t0, b0), _mm256_or_si256(t1, b1)),
                      _mm256_or_si256(_mm256_or_si256(t2, b2), _mm256_or_si256(t3, b3)));
  // The loads leave the high eight bytes of each half zero.
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(any, zero)) == -1) return;
  const __m256i byte = _mm256_set1_epi32(255);
  const __m256i fractions = _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(u8, 8), byte),
                                               _mm256_and_si256(_mm256_srli_epi32(v8, 8), byte));
  __m256i front = SamplePair8(t0, b0, t1, b1, _mm256_shuffle_epi32(fractions, 0xF8));
  __m256i back = SamplePair8(t2, b2, t3, b3, _mm256_shuffle_epi32(fractions, 0xFD));
  if (TINTED) {
    const __m256i half = _mm256_set1_epi16(128);
    front = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(front, lanes), half), 8);
    back = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(back, lanes), half), 8);
  } else {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(255u << A));
    const __m256i all =
        _mm256_and_si256(_mm256_and_si256(_mm256_and_si256(t0, b0), _mm256_and_si256(t1, b1)),
                         _mm256_and_si256(_mm256_and_si256(t2, b2), _mm256_and_si256(t3, b3)));
    // The texels are the low eight bytes of each half.
    const int opaque =
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(all, alphaMask), alphaMask));
    if ((opaque & 0x00FF00FF) == 0x00FF00FF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), _mm256_packus_epi16(front, back));
      return;
    }
  }
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest));
  front = Over16x2<A>(front, _mm256_unpacklo_epi8(d, zero));
  back = Over16x2<A>(back, _mm256_unpackhi_epi8(d, zero));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), _mm256_packus_epi16(front, back));
}

#endif  // MATHDRIFT_AVX2

// A flat stretch: one colour over `count` pixels.
template <int A, bool TINTED, bool SIMD>
inline void AffineFlat(std::uint32_t* dest, int count, std::uint32_t texel,
                       const AffineDraw& draw) {
  const std::uint32_t s = TINTED ? ApplyTint(texel, draw.tint) : texel;
  if (((s >> A) & 255u) == 255u) {
    std::fill_n(dest, count, s);
    return;
  }
#ifdef __SSE2__
  if (SIMD) {
    BlendSpanSse2<A>(dest, count, s);
    return;
  }
#endif
  for (int x = 0; x < count; ++x) dest[x] = Over(s, dest[x], A);
}

// Where the reach says the `left` pixels from dest on start with a flat stretch worth filling,
// fills it (or leaves it, where it is clear) and gives its length; otherwise 0.
template <int A, bool TINTED, bool SIMD>
inline int FlatStretch(std::uint32_t* dest, int left, std::int64_t u, std::int64_t v,
                       const AffineDraw& draw) {
  if (draw.reach == nullptr) return 0;
  const std::ptrdiff_t at =
      static_cast<std::ptrdiff_t>(v >> 16) * draw.stride + static_cast<std::ptrdiff_t>(u >> 16);
  const std::uint8_t cell = draw.reach[at];
  const int run = FlatRun(draw, cell & ReachMap::DISTANCE_BITS, left);
  if (run < GROUP) return 0;
  if ((cell & ReachMap::CLEAR_BIT) == 0)
    AffineFlat<A, TINTED, SIMD>(dest, run, draw.texels[at], draw);
  return run;
}

// A row of `count` pixels from `dest` on, whose first sample is at (u, v). Where the reach
// says a stretch samples one flat colour, the stretch is filled with it, which is what the
// bilinear mix of equal texels gives; the rest is sampled GROUP pixels at a time.
template <int A, bool TINTED, bool SIMD>
void AffineRow(std::uint32_t* dest, int count, std::int64_t u, std::int64_t v,
               const AffineDraw& draw) {
#ifdef __SSE2__
  const __m128i lanes = TintLanes(draw.tint);
#endif
  int x = 0;
  while (x < count) {
    const int left = count - x;
    if (const int run = FlatStretch<A, TINTED, SIMD>(dest + x, left, u, v, draw); run > 0) {
      x += run;
      u += run * draw.du;
      v += run * draw.dv;
      continue;
    }
    if (left < GROUP) {
      for (; x < count; ++x, u += draw.du, v += draw.dv) {
        AffinePixel<A, TINTED>(dest + x, u, v, draw);
      }
      return;
    }
#ifdef __SSE2__
    if (SIMD && draw.narrow) {
      AffineGroupSse2<A, TINTED>(dest + x, u, v, draw, lanes);
      x += GROUP;
      u += GROUP * draw.du;
      v += GROUP * draw.dv;
      continue;
    }
#endif
    for (int end = x + GROUP; x < end; ++x, u += draw.du, v += draw.dv) {
      AffinePixel<A, TINTED>(dest + x, u, v, draw);
    }
  }
}

#ifdef MATHDRIFT_AVX2

// AffineRow with the AVX2 group where eight pixels are left to sample, the SSE2 one where four
// are.
template <int A, bool TINTED>
AVX2_CODE void AffineRowAvx2(std::uint32_t* dest, int count, std::int64_t u, std::int64_t v,
                             const AffineDraw& draw) {
  const __m128i lanes = TintLanes(draw.tint);
  const __m256i lanes8 = _mm256_broadcastsi128_si256(lanes);
  const auto du = static_cast<int>(draw.du), dv = static_cast<int>(draw.dv);
  const __m256i uSteps = _mm256_set_epi32(7 * du, 6 * du, 5 * du, 4 * du, 3 * du, 2 * du, du, 0);
  const __m256i vSteps = _mm256_set_epi32(7 * dv, 6 * dv, 5 * dv, 4 * dv, 3 * dv, 2 * dv, dv, 0);
  const __m256i rowSteps = _mm256_set1_epi32(draw.stride << 16 | 1);
  int x = 0;
  while (x < count) {
    const int left = count - x;
    if (const int run = FlatStretch<A, TINTED, true>(dest + x, left, u, v, draw); run > 0) {
      x += run;
      u += run * draw.du;
      v += run * draw.dv;
      continue;
    }
    if (left >= 2 * GROUP) {
      AffineGroupAvx2<A, TINTED>(dest + x, u, v, draw, lanes8, uSteps, vSteps, rowSteps);
      x += 2 * GROUP;
      u += 2 * GROUP * draw.du;
      v += 2 * GROUP * draw.dv;
    } else if (left >= GROUP) {
      AffineGroupSse2<A, TINTED>(dest + x, u, v, draw, lanes);
      x += GROUP;
      u += GROUP * draw.du;
      v += GROUP * draw.dv;
    } else {
      for (; x < count; ++x, u += draw.du, v += draw.dv) {
        AffinePixel<A, TINTED>(dest + x, u, v, draw);
      }
    }
  }
}

#endif  // MATHDRIFT_AVX2

template <int A, bool TINTED>
void AffineRowFor(const RasterTarget& target, std::uint32_t* dest, int count, std::int64_t u,
                  std::int64_t v, const AffineDraw& draw) {
#ifdef MATHDRIFT_AVX2
  if (draw.avx2) {
    AffineRowAvx2<A, TINTED>(dest, count, u, v, draw);
    return;
  }
#endif
#ifdef __SSE2__
  if (target.simd) {
    AffineRow<A, TINTED, true>(dest, count, u, v, draw);
    return;
  }
#else
  (void)target;
#endif
  AffineRow<A, TINTED, false>(dest, count, u, v, draw);
}

}  // namespace

void DrawAffine(const RasterTarget& target, const PixelImage& image, const AffineMap& map,
                IRect clip, const Tint& tint, const ReachMap* reach) {
  if (image.pad < 1 || image.Empty() || tint.Invisible(target.alphaShift)) return;
  clip = clip.Intersect(target.Bounds());
  if (clip.Empty()) return;
  // The four texels of a sample stay inside the stored pixels: the top-left one no further
  // than the second-to-last column and row.
  const std::int64_t uEnd = static_cast<std::int64_t>(image.Stride() - 1) << 16;
  const std::int64_t vEnd = static_cast<std::int64_t>(image.height + 2 * image.pad - 1) << 16;
  const bool tinted = !tint.Identity();
  AffineDraw draw;
  draw.texels = image.pixels.data();
  if (reach != nullptr && reach->Bytes() == image.pixels.size()) {
    draw.reach = reach->Cells();
  }
  draw.stride = image.Stride();
  draw.du = map.dudx;
  draw.dv = map.dvdx;
  draw.tint = tint;
  const std::int64_t step = std::max(std::llabs(map.dudx), std::llabs(map.dvdx));
  // Short of the exact quotient by more than a float's rounding, so a stretch never overruns.
  draw.runPerReach =
      step == 0 ? std::numeric_limits<float>::max()
                : static_cast<float>(65536.0 / static_cast<double>(step) * (1.0 - 1.0 / (1 << 20)));
#ifdef __SSE2__
  const int rows = image.height + 2 * image.pad;
  const std::int64_t wide = std::int64_t{1} << 29;
  draw.narrow = draw.stride < 32767 && rows < 32767 && draw.du > -wide && draw.du < wide &&
                draw.dv > -wide && draw.dv < wide;
  if (draw.narrow) {
    const auto du = static_cast<int>(draw.du), dv = static_cast<int>(draw.dv);
    draw.uSteps = _mm_set_epi32(3 * du, 2 * du, du, 0);
    draw.vSteps = _mm_set_epi32(3 * dv, 2 * dv, dv, 0);
    draw.rowSteps = _mm_set1_epi32(draw.stride << 16 | 1);
  }
#endif
#ifdef MATHDRIFT_AVX2
  static const bool processorHasAvx2 = __builtin_cpu_supports("avx2") != 0;
  draw.avx2 = draw.narrow && target.simd && target.avx2 && processorHasAvx2;
#endif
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
        AffineRowFor<24, true>(target, dest, count, u0, v0, draw);
      } else {
        AffineRowFor<24, false>(target, dest, count, u0, v0, draw);
      }
    } else if (tinted) {
      AffineRowFor<0, true>(target, dest, count, u0, v0, draw);
    } else {
      AffineRowFor<0, false>(target, dest, count, u0, v0, draw);
    }
  }
}

}  // namespace backends
