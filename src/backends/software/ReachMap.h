#pragma once
// How far each pixel of a picture keeps its colour once tinted. A bilinear sample whose four
// texels all lie within one texel's reach comes out exactly as that texel's tinted colour (a
// mix of equal colours is that colour, and tinting keeps the order of a channel's values), so
// the stretches of a turned picture that sample one colour can be filled with it, and a turn
// that moves every sample of a patch no further than its reach leaves that patch as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/software/PixelImage.h"
#include "backends/software/Raster.h"

namespace backends {

/// Per stored pixel of a picture (border included), for one tint: the distance, across, down
/// or diagonally, within which every pixel shows the same tinted colour, pixels beyond the
/// stored ones counting as transparent.
class ReachMap {
 public:
  /// Distances from here on are not told apart.
  static constexpr int FAR = 127;

  ReachMap() = default;
  /// Measures `image` as drawn with `tint`. Linear in its stored pixels.
  ReachMap(const PixelImage& image, const Tint& tint);

  bool Empty() const { return cells_.empty(); }
  std::size_t Bytes() const { return cells_.size(); }

  struct Reach {
    int distance = 0;
    bool clear = false;  ///< The colour there draws nothing.
  };
  /// At stored column `x`, row `y`, where (0, 0) is the top-left border pixel; any position,
  /// those beyond the stored pixels being clear.
  Reach At(int x, int y) const;

  /// Per stored pixel, laid out as the picture's pixels: the distance in bits 0 to 6, CLEAR_BIT
  /// where the colour draws nothing.
  const std::uint8_t* Cells() const { return cells_.data(); }
  static constexpr std::uint8_t CLEAR_BIT = 0x80;
  static constexpr std::uint8_t DISTANCE_BITS = 0x7F;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> cells_;
};

}  // namespace backends
