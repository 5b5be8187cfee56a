#pragma once
// What changed between two frames, as a few rectangles to repaint and present.
#include <cstddef>
#include <vector>

#include "backends/software/Raster.h"

namespace backends {

/// Collects the pixels a frame must repaint and hands them back as at most MAX_RECTS disjoint
/// rectangles that hold them all. Pixels are gathered on a grid of TILE x TILE tiles, each
/// keeping the exact box of what touched it, so the rectangles hug the damage at their edges.
class DamageRegion {
 public:
  static constexpr int TILE = 32;
  static constexpr std::size_t MAX_RECTS = 16;

  /// Empties the region, for an output of `width` x `height` pixels.
  void Reset(int width, int height);
  /// Adds `rect`, clipped to the output.
  void Add(const IRect& rect);
  /// Adds the pixels of the convex quadrilateral with corners (xs[i], ys[i]) in device pixels,
  /// band by band, clipped to `bounds`.
  void AddQuad(const float xs[4], const float ys[4], const IRect& bounds);
  bool Empty() const { return !touched_; }

  /// The rectangles, disjoint, no more than MAX_RECTS, covering everything added.
  const std::vector<IRect>& Rects();
  /// Their total area.
  long long Area();

 private:
  void Extract();
  void Merge();

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  bool touched_ = false;
  bool extracted_ = false;
  std::vector<IRect> tiles_;  ///< Per tile, the box of what touched it; empty when untouched.
  std::vector<bool> taken_;
  std::vector<IRect> rects_;
};

}  // namespace backends
