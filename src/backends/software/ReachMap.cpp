#include "backends/software/ReachMap.h"

#include <algorithm>
#include <cstdlib>

namespace backends {

namespace {

// The stored pixels sit inside two rings: one of the transparent pixels beyond them, whose
// distances count, and one more that only keeps the passes from reading past the grid.
constexpr int RINGS = 2;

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
    for (int x = 1; x + 1 < w; ++x) {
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
  for (int y = 1; y + 1 < h; ++y) {
    std::uint8_t* d = distance.data() + at(0, y);
    const std::uint8_t* up = d - w;
    for (int x = 1; x + 1 < w; ++x)
      relax(d[x], std::min(std::min(up[x - 1], up[x]), up[x + 1]) + 1);
    for (int x = 1; x + 1 < w; ++x) relax(d[x], d[x - 1] + 1);
  }
  for (int y = h - 2; y >= 1; --y) {
    std::uint8_t* d = distance.data() + at(0, y);
    const std::uint8_t* down = d + w;
    for (int x = 1; x + 1 < w; ++x) {
      relax(d[x], std::min(std::min(down[x - 1], down[x]), down[x + 1]) + 1);
    }
    for (int x = w - 2; x >= 1; --x) relax(d[x], d[x + 1] + 1);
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
