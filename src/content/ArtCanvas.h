#pragma once
// The pixels a picture is drawn on, and the pictures themselves: each known by name and size
// before it is drawn.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "content/ArtGeometry.h"
#include "host/Sprites.h"

namespace content::art {

struct Ink {
  Rgb color;
  float alpha = 0.0f;
};

// Pixel bounds, right and bottom exclusive.
struct Region {
  float left;
  float top;
  float right;
  float bottom;
};

// Premultiplied float pixels, turned into straight-alpha bytes at the end.
class Canvas {
 public:
  // Clears the canvas to a transparent `width` x `height`.
  void Begin(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0.0f);
  }

  // Lays `ink` over the pixel at column x, row y.
  void Over(int x, int y, const Ink& ink) {
    if (ink.alpha <= 0.0f) return;
    float* px = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float a = Clamp01(ink.alpha);
    const float keep = 1.0f - a;
    px[0] = ink.color.r * a + px[0] * keep;
    px[1] = ink.color.g * a + px[1] * keep;
    px[2] = ink.color.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
  }

  // Lays `paint(pixelCentre)` over every pixel.
  template <class Paint>
  void Fill(const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) Over(x, y, paint(Vec{x + 0.5f, y + 0.5f}));
    }
  }

  // Lays `paint(pixelCentre, distance)` over the pixels of `region` that lie within `reach` of
  // a figure given by its signed distance. A distance never changes faster than the point
  // moves, so one sample per tile tells which tiles lie wholly farther out than `reach`
  // (skipped) or deeper inside than `depth` (handed to `deep(pixelCentre)`, no distance needed).
  template <class Distance, class Paint, class Deep>
  void FillFigure(Region region, const Distance& distance, float reach, const Paint& paint,
                  float depth, const Deep& deep) {
    constexpr int TILE = 8;
    constexpr float TILE_RADIUS = TILE * 0.5f * SQRT2;
    const int x0 = std::max(0, static_cast<int>(std::floor(region.left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(region.top)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(region.right)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(region.bottom)));
    for (int top = y0; top < y1; top += TILE) {
      for (int left = x0; left < x1; left += TILE) {
        const int right = std::min(x1, left + TILE);
        const int bottom = std::min(y1, top + TILE);
        const float centre = distance(Vec{(left + right) * 0.5f, (top + bottom) * 0.5f});
        if (centre - TILE_RADIUS > reach) continue;
        const bool inner = centre + TILE_RADIUS < -depth;
        for (int y = top; y < bottom; ++y) {
          for (int x = left; x < right; ++x) {
            const Vec p{x + 0.5f, y + 0.5f};
            Over(x, y, inner ? deep(p) : paint(p, distance(p)));
          }
        }
      }
    }
  }

  template <class Distance, class Paint>
  void FillFigure(Region region, const Distance& distance, float reach, const Paint& paint) {
    FillFigure(region, distance, reach, paint, std::numeric_limits<float>::infinity(),
               [](Vec) { return Ink{}; });
  }

  template <class Distance, class Paint>
  void FillFigure(const Distance& distance, float reach, const Paint& paint) {
    FillFigure(Whole(), distance, reach, paint);
  }

  Region Whole() const {
    return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
  }

  // Lays a black copy of everything drawn so far underneath it as a shadow: moved right by
  // `offsetX` and down by `offsetY` pixels, blurred over `blurRadius` pixels each way, at
  // `strength` of the drawing's opacity.
  void ShadowBeneath(int offsetX, int offsetY, int blurRadius, float strength);

  // Copies the left half onto the right, mirrored, for pictures that are symmetric anyway.
  void MirrorLeftHalf();

  host::SpriteImage ToSprite(std::string_view name, float worldWidth) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> pixels_;
};

// A figure given by its signed distance in pixels at a point.
using Glyph = std::function<float(Vec)>;

// One coloured part of a picture, with a darker band of `edgeWidth` pixels along its outline.
struct Layer {
  Glyph glyph;
  Rgb fill;
  Rgb edge;
  float edgeWidth = 6.0f;
};

void PaintLayer(Canvas& canvas, const Layer& layer, Region region);

// A layer whose edge is a darker shade of its fill.
Layer Solid(Glyph glyph, Rgb fill, float edgeWidth = 6.0f);

// A picture by its name and size, and the way to draw it on a canvas.
struct Picture {
  std::string_view name;
  int width;
  int height;
  float worldWidth;
  std::function<host::SpriteImage(Canvas&)> draw;
};

// The pictures of each kind, in the order they are defined.
std::vector<Picture> ShapePictures();
std::vector<Picture> IconPictures();
std::vector<Picture> PanelPictures();
std::vector<Picture> TitlePictures();
std::vector<Picture> BackdropPictures();

}  // namespace content::art
