#pragma once
// The SSE2 lane arithmetic the pixel loops share: pixels widened to 16-bit lanes, blended and
// tinted as the scalar loops do, to the bit.
#ifdef __SSE2__
#include <emmintrin.h>

#include "backends/software/Raster.h"

namespace backends::lanes {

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

// `pixel` over `count` pixels of a row.
template <int A>
inline void BlendSpanSse2(std::uint32_t* row, int count, std::uint32_t pixel) {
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
  for (; x < count; ++x) row[x] = raster::Over(pixel, row[x], A);
}

}  // namespace backends::lanes
#endif  // __SSE2__
