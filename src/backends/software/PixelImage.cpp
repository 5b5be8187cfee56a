#include "backends/software/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace backends {

namespace {

int ByteShift(std::uint32_t mask) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (mask == 0xFFu << shift) return shift;
  }
  return -1;
}

std::uint32_t MulDiv255(std::uint32_t value, std::uint32_t alpha) {
  const std::uint32_t x = value * alpha + 128;
  return (x + (x >> 8)) >> 8;
}

PixelImage Blank(int width, int height, int pad) {
  PixelImage image;
  image.width = width;
  image.height = height;
  image.pad = pad;
  image.pixels.assign(
      static_cast<std::size_t>(width + 2 * pad) * static_cast<std::size_t>(height + 2 * pad), 0u);
  return image;
}

// One output pixel's share of the source along one axis.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Taps> AxisTaps(int source, int target) {
  std::vector<Taps> taps(static_cast<std::size_t>(target));
  const double step = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    Taps& t = taps[static_cast<std::size_t>(i)];
    if (source == target) {
      t.first = i;
      t.weights = {1.0f};
    } else if (source > target) {
      // The area the output pixel covers, each source pixel weighted by its overlap.
      const double begin = i * step;
      const double end = (i + 1) * step;
      t.first = static_cast<int>(std::floor(begin));
      const int last = std::min(source - 1, static_cast<int>(std::ceil(end)) - 1);
      for (int j = t.first; j <= last; ++j) {
        const double overlap = std::min<double>(j + 1, end) - std::max<double>(j, begin);
        t.weights.push_back(static_cast<float>(std::max(0.0, overlap) / step));
      }
    } else {
      const double x = std::clamp((i + 0.5) * step - 0.5, 0.0, static_cast<double>(source - 1));
      t.first = std::min(static_cast<int>(std::floor(x)), source - 1);
      const auto f = static_cast<float>(x - t.first);
      t.weights = {1.0f - f};
      if (t.first + 1 < source) t.weights.push_back(f);
    }
  }
  return taps;
}

// Every output pixel's taps in one list: output i takes weight[first[i]] to weight[first[i + 1]]
// from column[i] on.
struct AxisWeights {
  std::vector<std::size_t> first;
  std::vector<int> column;
  std::vector<float> weight;
};

AxisWeights Flatten(const std::vector<Taps>& taps) {
  AxisWeights flat;
  for (const Taps& t : taps) {
    flat.first.push_back(flat.weight.size());
    flat.column.push_back(t.first);
    flat.weight.insert(flat.weight.end(), t.weights.begin(), t.weights.end());
  }
  flat.first.push_back(flat.weight.size());
  return flat;
}

// Four lanes rounded to the nearest whole value, halves away from zero (they are never below
// zero), clamped to a byte and, since rounding may leave a colour a step above its alpha,
// which blending would carry into the next channel, to the alpha.
std::uint32_t Rounded(const float* lanes, int alphaShift) {
#ifdef __SSE2__
  // A float and a half add up exactly in a double, whose truncation is then the floor.
  const __m128 four = _mm_loadu_ps(lanes);
  const __m128d half = _mm_set1_pd(0.5);
  const __m128i low = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(four), half));
  const __m128i high = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(four, four)), half));
  __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(low, high), _mm_setzero_si128());
  words = _mm_max_epi16(_mm_min_epi16(words, _mm_set1_epi16(255)), _mm_setzero_si128());
  const __m128i alpha =
      alphaShift == 24 ? _mm_shufflelo_epi16(words, 0xFF) : _mm_shufflelo_epi16(words, 0x00);
  words = _mm_min_epi16(words, alpha);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
  long values[4];
  for (int lane = 0; lane < 4; ++lane) {
    values[lane] = std::clamp(std::lround(lanes[lane]), 0L, 255L);
  }
  const long alpha = values[alphaShift / 8];
  std::uint32_t pixel = 0;
  for (int lane = 0; lane < 4; ++lane) {
    pixel |= static_cast<std::uint32_t>(std::min(values[lane], alpha)) << (8 * lane);
  }
  return pixel;
#endif
}

}  // namespace

std::optional<PixelLayout> PixelLayout::FromMasks(std::uint32_t redMask, std::uint32_t greenMask,
                                                  std::uint32_t blueMask) {
  PixelLayout layout;
  layout.red = ByteShift(redMask);
  layout.green = ByteShift(greenMask);
  layout.blue = ByteShift(blueMask);
  if (layout.red < 0 || layout.green < 0 || layout.blue < 0) return std::nullopt;
  if (layout.red == layout.green || layout.red == layout.blue || layout.green == layout.blue) {
    return std::nullopt;
  }
  layout.alpha = 48 - layout.red - layout.green - layout.blue;
  if (layout.alpha != 0 && layout.alpha != 24) return std::nullopt;
  return layout;
}

PixelImage PremultiplyRgba(const std::uint8_t* rgba, int width, int height, PixelLayout layout,
                           int pad) {
  PixelImage image = Blank(width, height, pad);
  image.opaque = true;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = image.Row(y);
    const std::uint8_t* in =
        rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x, in += 4) {
      const std::uint32_t a = in[3];
      image.opaque = image.opaque && a == 255;
      row[x] =
          layout.Pack(static_cast<std::uint8_t>(MulDiv255(in[0], a)),
                      static_cast<std::uint8_t>(MulDiv255(in[1], a)),
                      static_cast<std::uint8_t>(MulDiv255(in[2], a)), static_cast<std::uint8_t>(a));
    }
  }
  return image;
}

PixelImage HalveImage(const PixelImage& source, int pad) {
  const int width = std::max(1, source.width / 2);
  const int height = std::max(1, source.height / 2);
  PixelImage image = Blank(width, height, pad);
  image.opaque = source.opaque;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* top = source.Row(std::min(2 * y, source.height - 1));
    const std::uint32_t* bottom = source.Row(std::min(2 * y + 1, source.height - 1));
    std::uint32_t* out = image.Row(y);
    for (int x = 0; x < width; ++x) {
      const int left = std::min(2 * x, source.width - 1);
      const int right = std::min(2 * x + 1, source.width - 1);
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = (top[left] >> shift & 255u) + (top[right] >> shift & 255u) +
                                  (bottom[left] >> shift & 255u) + (bottom[right] >> shift & 255u);
        pixel |= ((sum + 2) / 4) << shift;
      }
      out[x] = pixel;
    }
  }
  return image;
}

struct Resampling::State {
  const PixelImage* source;
  int width;
  int height;
  int alphaShift;
  AxisWeights across;
  AxisWeights down;
  /// The last `held` source rows resampled across, four lanes a pixel, row y in slot y % held:
  /// as many as one result row takes, so that they stay in the cache between the passes.
  std::vector<float> rows;
  int held = 1;
  std::vector<float> lanes;
  PixelImage image;
  int acrossDone = 0;  ///< Source rows resampled across so far, or skipped.
  int downDone = 0;    ///< Result rows made so far.

  float* Held(int y) {
    return rows.data() + static_cast<std::size_t>(y % held) * static_cast<std::size_t>(width) * 4;
  }

  void Across(int y) {
    const std::uint32_t* in = source->Row(y);
    float* out = Held(y);
    for (int x = 0; x < width; ++x, out += 4) {
      const std::size_t first = across.first[static_cast<std::size_t>(x)];
      const std::size_t last = across.first[static_cast<std::size_t>(x) + 1];
      const std::uint32_t* p = in + across.column[static_cast<std::size_t>(x)];
#ifdef __SSE2__
      __m128 sum = _mm_setzero_ps();
      for (std::size_t k = first; k < last; ++k, ++p) {
        const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(*p));
        const __m128i words = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
        const __m128 values = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128()));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(across.weight[k]), values));
      }
      _mm_storeu_ps(out, sum);
#else
      float sum[4] = {0, 0, 0, 0};
      for (std::size_t k = first; k < last; ++k, ++p) {
        for (int lane = 0; lane < 4; ++lane) {
          sum[lane] += across.weight[k] * static_cast<float>(*p >> (8 * lane) & 255u);
        }
      }
      std::copy(sum, sum + 4, out);
#endif
    }
  }

  void Down(int y) {
    std::fill(lanes.begin(), lanes.end(), 0.0f);
    const std::size_t first = down.first[static_cast<std::size_t>(y)];
    const std::size_t last = down.first[static_cast<std::size_t>(y) + 1];
    for (std::size_t k = first; k < last; ++k) {
      const float w = down.weight[k];
      const float* in =
          Held(down.column[static_cast<std::size_t>(y)] + static_cast<int>(k - first));
      float* sum = lanes.data();
      std::size_t i = 0;
#ifdef __SSE2__
      // The same product and sum for each lane as below, four lanes at a time.
      const __m128 weight = _mm_set1_ps(w);
      for (; i < lanes.size(); i += 4) {
        _mm_storeu_ps(sum + i,
                      _mm_add_ps(_mm_loadu_ps(sum + i), _mm_mul_ps(weight, _mm_loadu_ps(in + i))));
      }
#endif
      for (; i < lanes.size(); ++i) sum[i] += w * in[i];
    }
    std::uint32_t* out = image.Row(y);
    for (int x = 0; x < width; ++x) out[x] = Rounded(lanes.data() + 4 * x, alphaShift);
  }
};

Resampling::Resampling(const PixelImage& source, int width, int height, int pad, int alphaShift)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.source = &source;
  s.width = std::max(1, width);
  s.height = std::max(1, height);
  s.alphaShift = alphaShift;
  s.across = Flatten(AxisTaps(source.width, s.width));
  s.down = Flatten(AxisTaps(source.height, s.height));
  s.image = Blank(s.width, s.height, pad);
  s.image.opaque = source.opaque;
  for (std::size_t y = 0; y + 1 < s.down.first.size(); ++y) {
    s.held = std::max(s.held, static_cast<int>(s.down.first[y + 1] - s.down.first[y]));
  }
}

Resampling::~Resampling() = default;
Resampling::Resampling(Resampling&&) noexcept = default;
Resampling& Resampling::operator=(Resampling&&) noexcept = default;

bool Resampling::Step(std::size_t pixels) {
  // Each result row from the source rows it takes, resampled across into floats, four byte
  // lanes a pixel, just before, then down. Each lane adds its products in the same order
  // whichever loop runs, and however the rows are split between steps, so the result is the
  // same to the bit with SSE2 or without, in one step or in many.
  State& s = *state_;
  const auto row = static_cast<std::size_t>(s.width);
  std::size_t done = 0;
  if (s.downDone < s.height && s.rows.empty()) {
    s.rows.resize(row * static_cast<std::size_t>(s.held) * 4);
    s.lanes.resize(row * 4);
  }
  while (s.downDone < s.height && done < pixels) {
    const auto y = static_cast<std::size_t>(s.downDone);
    const int first = s.down.column[y];
    const int end = first + static_cast<int>(s.down.first[y + 1] - s.down.first[y]);
    // Rows no result row takes are never resampled.
    s.acrossDone = std::max(s.acrossDone, first);
    while (s.acrossDone < end && done < pixels) {
      s.Across(s.acrossDone++);
      done += row;
    }
    if (s.acrossDone < end) break;
    s.Down(s.downDone++);
    done += row;
  }
  if (s.downDone < s.height) return false;
  std::vector<float>().swap(s.rows);
  std::vector<float>().swap(s.lanes);
  return true;
}

bool Resampling::Done() const {
  return state_->downDone >= state_->height;
}

PixelImage Resampling::Take() {
  return std::move(state_->image);
}

PixelImage ResampleImage(const PixelImage& source, int width, int height, int pad, int alphaShift) {
  Resampling resampling(source, width, height, pad, alphaShift);
  resampling.Step(SIZE_MAX);
  return resampling.Take();
}

void RelayoutImage(PixelImage& image, PixelLayout from, PixelLayout to) {
  if (from == to) return;
  for (std::uint32_t& p : image.pixels) {
    p = to.Pack(from.Red(p), from.Green(p), from.Blue(p), from.Alpha(p));
  }
}

}  // namespace backends
