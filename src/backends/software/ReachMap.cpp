#include "backends/software/ReachMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace backends {

namespace {

// The stored pixels sit inside two rings: one of the transparent pixels beyond them, whose
// distances count, and one more that only keeps the passes from reading past the grid.
constexpr int RINGS = 2;

#ifdef __SSE2__
// Sixteen distances, each lowered to the one `shift` lanes before it (after it for a shift
// below 0) plus the lanes between: lanes with none there take nothing.
template <int SHIFT>
__m128i FromBeside(__m128i d) {
  const __m128i none = _mm_set1_epi8(static_cast<char>(0xFF));
  __m128i beside;
  if constexpr (SHIFT > 0) {
    beside = _mm_or_si128(_mm_slli_si128(d, SHIFT), _mm_srli_si128(none, 16 - SHIFT));
  } else {
    beside = _mm_or_si128(_mm_srli_si128(d, -SHIFT), _mm_slli_si128(none, 16 + SHIFT));
  }
  constexpr int STEPS = SHIFT > 0 ? SHIFT : -SHIFT;
  return _mm_min_epu8(d, _mm_adds_epu8(beside, _mm_set1_epi8(STEPS)));
}

// The run of sixteen distances after `before` (before them for BACK), each lowered to its
// nearest neighbour's in the run, or before's, plus the steps between: what walking them one
// by one from `before` gives.
template <bool BACK>
__m128i Walked(__m128i d, std::uint8_t before) {
  constexpr int ONE = BACK ? -1 : 1;
  d = FromBeside<ONE>(d);
  d = FromBeside<2 * ONE>(d);
  d = FromBeside<4 * ONE>(d);
  d = FromBeside<8 * ONE>(d);
  const __m128i steps = BACK ? _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
                             : _mm_setr_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  return _mm_min_epu8(d, _mm_adds_epu8(_mm_set1_epi8(static_cast<char>(before)), steps));
}
#endif

}  // namespace

ReachMap::ReachMap(const PixelImage& image, const Tint& tint)
    : width_(image.Stride()), height_(image.height + 2 * image.pad) {
  if (image.pixels.empty()) return;
  const int w = width_ + 2 * RINGS;
  const int h = height_ + 2 * RINGS;
  auto at = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < height_; ++y) {
    TintRow(image.pixels.data() + static_cast<std::size_t>(y) * width_,
            colours.data() + at(RINGS, y + RINGS), width_, tint);
  }

  // A pixel next to one of another colour reaches no further than itself. The outer ring
  // has no neighbours beyond it and needs none: it is as far as any distance is counted.
  std::vector<std::uint8_t> distance(colours.size(), static_cast<std::uint8_t>(FAR));
  for (int y = 1; y + 1 < h; ++y) {
    const std::uint32_t* up = colours.data() + at(0, y - 1);
    const std::uint32_t* row = up + w;
    const std::uint32_t* down = row + w;
    std::uint8_t* d = distance.data() + at(0, y);
    int x = 1;
#ifdef __SSE2__
    // Four at a time: the same comparisons.
    for (; x + 4 < w; x += 4) {
      auto at4 = [x](const std::uint32_t* r, int dx) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + x + dx));
      };
      const __m128i c = at4(row, 0);
      __m128i same = _mm_and_si128(_mm_cmpeq_epi32(at4(up, -1), c), _mm_cmpeq_epi32(at4(up, 0), c));
      same = _mm_and_si128(same, _mm_cmpeq_epi32(at4(up, 1), c));
      same = _mm_and_si128(same, _mm_cmpeq_epi32(at4(row, -1), c));
      same = _mm_and_si128(same, _mm_cmpeq_epi32(at4(row, 1), c));
      same = _mm_and_si128(same, _mm_cmpeq_epi32(at4(down, -1), c));
      same = _mm_and_si128(same, _mm_cmpeq_epi32(at4(down, 0), c));
      same = _mm_and_si128(same, _mm_cmpeq_epi32(at4(down, 1), c));
      const __m128i far = _mm_and_si128(same, _mm_set1_epi32(FAR));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(far, far), _mm_setzero_si128());
      const int four = _mm_cvtsi128_si32(bytes);
      std::memcpy(d + x, &four, 4);
    }
#endif
    for (; x + 1 < w; ++x) {
      const std::uint32_t c = row[x];
      const bool edge = (up[x - 1] != c) | (up[x] != c) | (up[x + 1] != c) | (row[x - 1] != c) |
                        (row[x + 1] != c) | (down[x - 1] != c) | (down[x] != c) |
                        (down[x + 1] != c);
      d[x] = edge ? 0 : static_cast<std::uint8_t>(FAR);
    }
  }
  // Then each pixel's distance to the nearest of those in steps to any of its eight
  // neighbours: a pass down and a pass back up give it exactly. Each row takes the three
  // neighbours beside it in the row passed first, then the one before it in its own.
  auto relax = [](std::uint8_t& d, int through) {
    if (through < d) d = static_cast<std::uint8_t>(through);
  };
  // With SSE2, sixteen at a time: the row passed first's three neighbours are there already,
  // and a run of the row's own is walked in steps that double, which gives the same distances.
  auto fromRow = [w, &relax](std::uint8_t* d, const std::uint8_t* beside) {
    int x = 1;
#ifdef __SSE2__
    for (; x + 16 < w; x += 16) {
      auto at16 = [&](int dx) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(beside + x + dx));
      };
      const __m128i through =
          _mm_adds_epu8(_mm_min_epu8(_mm_min_epu8(at16(-1), at16(0)), at16(1)), _mm_set1_epi8(1));
      auto* own = reinterpret_cast<__m128i*>(d + x);
      _mm_storeu_si128(own, _mm_min_epu8(_mm_loadu_si128(own), through));
    }
#endif
    for (; x + 1 < w; ++x) {
      relax(d[x], std::min(std::min(beside[x - 1], beside[x]), beside[x + 1]) + 1);
    }
  };
  for (int y = 1; y + 1 < h; ++y) {
    std::uint8_t* d = distance.data() + at(0, y);
    fromRow(d, d - w);
    int x = 1;
#ifdef __SSE2__
    for (; x + 16 < w; x += 16) {
      auto* run = reinterpret_cast<__m128i*>(d + x);
      _mm_storeu_si128(run, Walked<false>(_mm_loadu_si128(run), d[x - 1]));
    }
#endif
    for (; x + 1 < w; ++x) relax(d[x], d[x - 1] + 1);
  }
  for (int y = h - 2; y >= 1; --y) {
    std::uint8_t* d = distance.data() + at(0, y);
    fromRow(d, d + w);
    int x = w - 2;
#ifdef __SSE2__
    for (; x - 16 >= 0; x -= 16) {
      auto* run = reinterpret_cast<__m128i*>(d + x - 15);
      _mm_storeu_si128(run, Walked<true>(_mm_loadu_si128(run), d[x + 1]));
    }
#endif
    for (; x >= 1; --x) relax(d[x], d[x + 1] + 1);
  }

  cells_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* d = distance.data() + at(RINGS, y + RINGS);
    const std::uint32_t* c = colours.data() + at(RINGS, y + RINGS);
    std::uint8_t* out = cells_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      out[x] = static_cast<std::uint8_t>(d[x] | (c[x] == 0 ? CLEAR_BIT : 0));
    }
  }
}

ReachMap::Reach ReachMap::At(int x, int y) const {
  const int cx = std::clamp(x, 0, width_ - 1);
  const int cy = std::clamp(y, 0, height_ - 1);
  const std::uint8_t cell = cells_[static_cast<std::size_t>(cy) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(cx)];
  const int distance = cell & DISTANCE_BITS;
  const bool clear = (cell & CLEAR_BIT) != 0;
  if (cx == x && cy == y) return {distance, clear};
  // Beyond the stored pixels all is clear, and the nearest stored pixel is no farther from any
  // stored pixel than this point is.
  const int beyond = std::max(std::abs(x - cx), std::abs(y - cy)) - 1;
  return {std::min(FAR, std::max(beyond, clear ? distance : 0)), true};
}

}  // namespace backends
