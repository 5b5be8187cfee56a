#pragma once
// What changed between two frames, close to the pixels that changed, as rectangles to repaint
// and fewer, larger ones to present.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/software/Raster.h"

namespace backends {

class ReachMap;

/// Collects the pixels a frame must repaint on a grid of TILE x TILE tiles, each keeping the
/// exact box of what touched it, and hands them back as disjoint rectangles: one for each run
/// of touched tiles in a row of tiles, continued down while the runs below line up with it.
/// Runs of a row a few tiles apart are joined, since a rectangle costs more to set up than
/// the few pixels between them cost to repaint.
class DamageRegion {
 public:
  static constexpr int TILE = 8;
  /// Runs of touched tiles at most this many untouched ones apart make one rectangle.
  static constexpr int JOIN_GAP = 2;
  /// Rectangles to present are gathered in bands of this many rows, and joined within a band
  /// when at most PRESENT_GAP pixels apart: a screen takes each rectangle as a request of its
  /// own, while copying a few pixels more costs next to nothing.
  static constexpr int PRESENT_BAND = 64;
  static constexpr int PRESENT_GAP = 64;

  /// Empties the region, for an output of `width` x `height` pixels.
  void Reset(int width, int height);
  /// Adds `rect`, clipped to the output.
  void Add(const IRect& rect);
  /// Adds the tiles of `bounds` where `image` drawn with `tint` through the map `before` and
  /// then through `now` may show another colour: all but those that show one flat colour in
  /// both frames, the same in both. `reach` is of the colours drawn.
  void AddMove(const PixelImage& image, const Tint& tint, const ReachMap& reach,
               const AffineMap& before, const AffineMap& now, const IRect& bounds);
  /// Adds the tiles of `bounds` where a picture whose colours have `reach` shows anything when
  /// drawn through `map`.
  void AddDrawn(const ReachMap& reach, const AffineMap& map, const IRect& bounds);
  bool Empty() const { return touched_.empty(); }

  /// The rectangles to repaint, disjoint, covering everything added.
  const std::vector<IRect>& Rects();
  /// Their total area.
  long long Area();
  /// Rectangles covering the same pixels, fewer and perhaps overlapping, to present.
  const std::vector<IRect>& PresentRects();

 private:
  void Touch(int tx, int ty, const IRect& box);
  void AddSampled(const PixelImage* image, const Tint& tint, const ReachMap& reach,
                  const AffineMap& a, const AffineMap* b, const IRect& bounds);
  void Extract();

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  bool extracted_ = false;
  std::vector<IRect> tiles_;             ///< Per tile, the box of what touched it, or empty.
  std::vector<std::uint32_t> touched_;   ///< The tiles not empty, to empty them again.
  std::vector<std::uint16_t> rowCount_;  ///< Per row of tiles, how many are touched.
  std::vector<IRect> rects_;
  std::vector<IRect> open_;  ///< Rectangles that the next row of tiles may continue.
  std::vector<IRect> next_;
  std::vector<IRect> present_;
};

}  // namespace backends
