#pragma once
// Triangles for the software renderer: plain or textured, with colours at the corners.
#include <cstdint>

#include "backends/software/PixelImage.h"
#include "backends/software/Raster.h"

namespace backends {

/// Sub-pixel steps per device pixel in a triangle's corners.
constexpr int TRIANGLE_SUBPIXELS = 256;

/// A corner in device pixels times TRIANGLE_SUBPIXELS (y down), texture coordinates 0..1 and a
/// straight-alpha colour.
struct RasterVertex {
  std::int32_t x = 0;
  std::int32_t y = 0;
  float u = 0.0f;
  float v = 0.0f;
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  friend bool operator==(const RasterVertex&, const RasterVertex&) = default;
};

/// Blends the triangle inside `clip`: the pixels whose centres lie inside it, and those on an
/// edge only when it is a top or a left edge, so triangles that share an edge cover each of
/// its pixels once. Colours are mixed between the corners; with a `texture` (border of at
/// least one pixel) they multiply its bilinear samples, its edges clamped.
void DrawTriangle(const RasterTarget& target, PixelLayout layout, const RasterVertex& a,
                  const RasterVertex& b, const RasterVertex& c, const PixelImage* texture,
                  IRect clip);

}  // namespace backends
