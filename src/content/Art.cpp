#include "content/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace content {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float SQRT2 = std::numbers::sqrt2_v<float>;
constexpr float SQRT3 = std::numbers::sqrt3_v<float>;

constexpr int SHAPE_PIXELS = 512;
constexpr float SHAPE_HALF = SHAPE_PIXELS / 2.0f;
// The figures stay a few pixels clear of the image edge so their anti-aliased rim is never cut.
constexpr float SHAPE_EXTENT = SHAPE_HALF - 8.0f;
constexpr float WORLD_PER_PIXEL = SHAPE_WORLD_WIDTH / SHAPE_PIXELS;
constexpr int ICON_PIXELS = 256;
constexpr int PANEL_WIDTH = 512;
constexpr int PANEL_HEIGHT = 874;
constexpr int BUTTON_WIDTH = 256;
constexpr int BUTTON_HEIGHT = 96;
constexpr int TITLE_WIDTH = 1024;
constexpr int TITLE_HEIGHT = 340;
constexpr int BACKGROUND_WIDTH = 256;
constexpr int BACKGROUND_HEIGHT = 456;
constexpr int PLANE_PIXELS = 256;

struct Vec {
  float x = 0.0f;
  float y = 0.0f;
};

Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, float s) {
  return {a.x * s, a.y * s};
}
float Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}
float Length(Vec a) {
  return std::sqrt(Dot(a, a));
}
Vec Rotate(Vec a, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}
// A point at `angle` counter-clockwise from +x as seen on screen, where y grows downward.
Vec Polar(Vec centre, float radius, float angle) {
  return {centre.x + radius * std::cos(angle), centre.y - radius * std::sin(angle)};
}

struct Rgb {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
};

constexpr Rgb WHITE{1.0f, 1.0f, 1.0f};

Rgb Grey(float v) {
  return {v, v, v};
}
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Shade(Rgb c, float s) {
  return {c.r * s, c.g * s, c.b * s};
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float SmoothStep(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}
// Opacity at signed distance `d` in pixels from an outline (negative inside); the edge fades
// over `soft` pixels, which is what keeps the figures smooth without supersampling.
float Coverage(float d, float soft = 1.25f) {
  return SmoothStep(soft * 0.5f, -soft * 0.5f, d);
}

// Signed distances in pixels, negative inside.
float SdCircle(Vec p, Vec centre, float radius) {
  return Length(p - centre) - radius;
}

float SdBox(Vec p, Vec centre, Vec half, float round) {
  const Vec q{std::abs(p.x - centre.x) - half.x + round, std::abs(p.y - centre.y) - half.y + round};
  const Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float SdCapsule(Vec p, Vec a, Vec b, float radius) {
  const Vec pa = p - a;
  const Vec ba = b - a;
  const float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
  return Length(pa - ba * h) - radius;
}

// Any simple polygon, either winding: the sign comes from counting edge crossings.
float SdPolygon(Vec p, const Vec* v, int n) {
  float nearest = Dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec e = v[j] - v[i];
    const Vec w = p - v[i];
    const Vec b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    nearest = std::min(nearest, Dot(b, b));
    const bool above = p.y >= v[i].y;
    const bool below = p.y < v[j].y;
    const bool left = e.x * w.y > e.y * w.x;
    if ((above && below && left) || (!above && !below && !left)) sign = -sign;
  }
  return sign * std::sqrt(nearest);
}

// A stroke along a circle from `fromAngle` sweeping counter-clockwise, with round ends.
float SdArc(Vec p, Vec centre, float radius, float fromAngle, float sweep, float halfWidth) {
  const Vec d = p - centre;
  float along = std::atan2(-d.y, d.x) - fromAngle;
  along -= 2.0f * PI * std::floor(along / (2.0f * PI));
  if (along <= sweep) return std::abs(Length(d) - radius) - halfWidth;
  const float toStart = Length(p - Polar(centre, radius, fromAngle));
  const float toEnd = Length(p - Polar(centre, radius, fromAngle + sweep));
  return std::min(toStart, toEnd) - halfWidth;
}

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

  host::SpriteImage ToSprite(const std::string& name, float worldWidth) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> pixels_;
};

// Canvas values are never negative, only above 1 by rounding.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

// A box filter each way: at these few pixels of blur it reads as a soft shadow.
void Canvas::ShadowBeneath(int offsetX, int offsetY, int blurRadius, float strength) {
  std::vector<float> shadow(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int sx = x - offsetX;
      const int sy = y - offsetY;
      if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
      shadow[static_cast<std::size_t>(y) * width_ + x] =
          pixels_[(static_cast<std::size_t>(sy) * width_ + sx) * 4 + 3];
    }
  }
  const float scale = 1.0f / (2 * blurRadius + 1);
  std::vector<float> line(static_cast<std::size_t>(width_));
  for (int y = 0; y < height_; ++y) {
    float* row = &shadow[static_cast<std::size_t>(y) * width_];
    std::copy_n(row, width_, line.begin());
    float sum = 0.0f;
    for (int x = 0; x < std::min(blurRadius, width_); ++x) sum += line[x];
    for (int x = 0; x < width_; ++x) {
      if (x + blurRadius < width_) sum += line[x + blurRadius];
      if (x - blurRadius - 1 >= 0) sum -= line[x - blurRadius - 1];
      row[x] = sum * scale;
    }
  }
  // Down the columns a whole row at a time, which keeps the reads in order.
  const std::vector<float> across = shadow;
  std::vector<float> sums(static_cast<std::size_t>(width_));
  const auto addRow = [&](int y, float weight) {
    const float* row = &across[static_cast<std::size_t>(y) * width_];
    for (int x = 0; x < width_; ++x) sums[x] += weight * row[x];
  };
  for (int y = 0; y < std::min(blurRadius, height_); ++y) addRow(y, 1.0f);
  for (int y = 0; y < height_; ++y) {
    if (y + blurRadius < height_) addRow(y + blurRadius, 1.0f);
    if (y - blurRadius - 1 >= 0) addRow(y - blurRadius - 1, -1.0f);
    float* row = &shadow[static_cast<std::size_t>(y) * width_];
    for (int x = 0; x < width_; ++x) row[x] = sums[x] * scale;
  }
  // Black beneath premultiplied pixels adds coverage only.
  for (std::size_t i = 0; i < shadow.size(); ++i) {
    float& alpha = pixels_[i * 4 + 3];
    alpha += Clamp01(shadow[i] * strength) * (1.0f - alpha);
  }
}

void Canvas::MirrorLeftHalf() {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_ / 2; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y) * width_ + x) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * width_ + (width_ - 1 - x)) * 4;
      std::copy_n(&pixels_[from], 4, &pixels_[to]);
    }
  }
}

host::SpriteImage Canvas::ToSprite(const std::string& name, float worldWidth) const {
  host::SpriteImage image;
  image.name = name;
  image.width = width_;
  image.height = height_;
  image.worldWidth = worldWidth;
  image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  // Filtering mixes the colour of clear neighbours into a figure's edge, so every clear pixel
  // beside a drawn one takes that one's colour instead of black. Left and upper neighbours are
  // already done when a pixel is reached, so each pair is settled once, from either side.
  const auto settle = [](const std::uint8_t* drawn, std::uint8_t* clear) {
    if (clear[3] == 0 && (clear[0] | clear[1] | clear[2]) == 0) std::copy_n(drawn, 3, clear);
  };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
      std::uint8_t* out = &image.rgba[i * 4];
      std::uint8_t* left = x > 0 ? out - 4 : nullptr;
      std::uint8_t* up = y > 0 ? out - stride : nullptr;
      const float a = pixels_[i * 4 + 3];
      out[3] = ToByte(a);
      if (out[3] == 0) {
        if (left != nullptr && left[3] != 0) settle(left, out);
        if (up != nullptr && up[3] != 0) settle(up, out);
        continue;
      }
      const float unpremultiply = 1.0f / a;
      for (int c = 0; c < 3; ++c) out[c] = ToByte(pixels_[i * 4 + c] * unpremultiply);
      if (left != nullptr && left[3] == 0) settle(out, left);
      if (up != nullptr && up[3] == 0) settle(out, up);
    }
  }
  return image;
}

// ---- Shape tokens ----

// A disc (sides 0) or a regular polygon with slightly rounded corners, in pixels with the origin
// at the image centre and y up. The rounding stays inside the sharp outline, so the sharp
// corners are the collider.
class Figure {
 public:
  Figure(int sides, float circumradius, float firstAngle, float centreY, float cornerRadius)
      : sides_(sides), circumradius_(circumradius), cornerRadius_(cornerRadius) {
    const float inset = sides > 0 ? cornerRadius / std::cos(PI / sides) : 0.0f;
    for (int i = 0; i < sides; ++i) {
      const float angle = firstAngle + 2.0f * PI * i / sides;
      corners_[i] = {circumradius * std::cos(angle), centreY + circumradius * std::sin(angle)};
      inner_[i] = {(circumradius - inset) * std::cos(angle),
                   centreY + (circumradius - inset) * std::sin(angle)};
    }
  }

  float Distance(Vec p) const {
    if (sides_ == 0) return Length(p) - circumradius_;
    return SdPolygon(p, inner_.data(), sides_) - cornerRadius_;
  }

  host::ColliderDef Collider() const {
    host::ColliderDef collider;
    if (sides_ == 0) {
      collider.kind = host::ColliderDef::Kind::Circle;
      collider.radius = circumradius_ * WORLD_PER_PIXEL;
      return collider;
    }
    collider.kind = host::ColliderDef::Kind::Polygon;
    for (int i = 0; i < sides_; ++i) {
      collider.points.push_back({corners_[i].x * WORLD_PER_PIXEL, corners_[i].y * WORLD_PER_PIXEL});
    }
    return collider;
  }

 private:
  int sides_;
  float circumradius_;
  float cornerRadius_;
  std::array<Vec, 6> corners_{};
  std::array<Vec, 6> inner_{};
};

Figure Disc(float extent) {
  return Figure(0, extent, 0.0f, 0.0f, 0.0f);
}
Figure SquareFigure(float extent) {
  return Figure(4, extent * SQRT2, PI / 4.0f, 0.0f, 16.0f);
}
// Equilateral and pointing up; its base spans the image less the margins and its bounding box,
// not its centroid, sits on the image centre.
Figure TriangleFigure(float extent) {
  const float side = 2.0f * extent;
  const float circumradius = side / SQRT3;
  return Figure(3, circumradius, PI / 2.0f, side * SQRT3 / 4.0f - circumradius, 14.0f);
}
Figure HexagonFigure(float extent) {
  return Figure(6, extent, PI / 2.0f, 0.0f, 14.0f);
}

// Game tokens are plain; menu buttons add a thin bezel ring inside the rim.
struct TokenStyle {
  float extent;  ///< Half the figure's width in pixels.
  float rimWidth;
  float rimGrey;
  float bezelDepth;
};

constexpr TokenStyle GAME_TOKEN{SHAPE_EXTENT, 20.0f, 0.86f, 0.0f};
// Menu buttons leave a wider margin: the game-over screen stands a hexagon and a square a fifth
// of the screen apart, and at this size they never touch however they turn.
constexpr TokenStyle MENU_TOKEN{220.0f, 24.0f, 0.84f, 44.0f};

struct ShapeSprite {
  const char* name;
  Figure (*figure)(float extent);
  const TokenStyle* style;
};

const std::array<ShapeSprite, 7> SHAPE_SPRITES{{
    {"Circle", Disc, &GAME_TOKEN},
    {"Square", SquareFigure, &GAME_TOKEN},
    {"Triangle", TriangleFigure, &GAME_TOKEN},
    {"Circle2", Disc, &MENU_TOKEN},
    {"Square2", SquareFigure, &MENU_TOKEN},
    {"Triangle2", TriangleFigure, &MENU_TOKEN},
    {"Hexagon", HexagonFigure, &MENU_TOKEN},
}};

// Stands for distances too far out or too deep inside to matter.
constexpr float FAR = 1.0e6f;

// Signed distances of the pixels of the token's left half (the right half mirrors it): FAR
// where farther out than a pixel, -FAR where deeper inside than `depth`. One sample per tile
// finds those tiles, since a distance never changes faster than the point moves.
std::vector<float> HalfField(const Figure& figure, float depth) {
  constexpr int WIDTH = SHAPE_PIXELS / 2;
  constexpr int TILE = 8;
  constexpr float TILE_RADIUS = TILE * 0.5f * SQRT2;
  const auto distance = [&](float x, float y) {
    return figure.Distance({x - SHAPE_HALF, SHAPE_HALF - y});
  };
  std::vector<float> field(static_cast<std::size_t>(WIDTH) * SHAPE_PIXELS, FAR);
  for (int top = 0; top < SHAPE_PIXELS; top += TILE) {
    for (int left = 0; left < WIDTH; left += TILE) {
      const float centre = distance(left + TILE * 0.5f, top + TILE * 0.5f);
      if (centre - TILE_RADIUS > 1.0f) continue;
      const bool deep = centre + TILE_RADIUS < -depth;
      for (int y = top; y < top + TILE; ++y) {
        for (int x = left; x < left + TILE; ++x) {
          field[static_cast<std::size_t>(y) * WIDTH + x] =
              deep ? -FAR : distance(x + 0.5f, y + 0.5f);
        }
      }
    }
  }
  return field;
}

host::SpriteImage DrawToken(Canvas& canvas, const ShapeSprite& sprite) {
  constexpr int WIDTH = SHAPE_PIXELS / 2;
  const TokenStyle& style = *sprite.style;
  const Figure figure = sprite.figure(style.extent);
  // The gloss is the band between the figure and a copy lowered by a whole number of rows,
  // both inset from the rim, so the copy's distance is a look-up in the row above.
  const float glossInset = style.rimWidth + 14.0f;
  constexpr int GLOSS_DROP = 40;
  constexpr float GLOSS_SOFTNESS = 30.0f;
  // Deeper than this neither rim, bezel nor gloss reach: the lowered copy's edge is at most
  // GLOSS_DROP nearer than the figure's own.
  const float plainDepth =
      std::max(glossInset + GLOSS_DROP + GLOSS_SOFTNESS * 0.5f, style.bezelDepth + 5.0f);
  const std::vector<float> field = HalfField(figure, plainDepth);
  canvas.Begin(SHAPE_PIXELS, SHAPE_PIXELS);
  for (int y = 0; y < SHAPE_PIXELS; ++y) {
    // Lit from above: the body is a touch brighter at the top.
    const float up = (SHAPE_HALF - (y + 0.5f)) / style.extent;
    const float body = 0.935f + 0.035f * (0.5f + 0.5f * up);
    for (int x = 0; x < WIDTH; ++x) {
      const float d = field[static_cast<std::size_t>(y) * WIDTH + x];
      if (d > 1.0f) continue;
      if (d <= -FAR) {
        canvas.Over(x, y, Ink{Grey(body), 1.0f});
        continue;
      }
      const float depth = -d;
      float grey = body;
      if (depth > glossInset - 2.0f) {
        const float above =
            y >= GLOSS_DROP ? field[static_cast<std::size_t>(y - GLOSS_DROP) * WIDTH + x] : FAR;
        const float gloss =
            Coverage(d + glossInset, 2.0f) * (1.0f - Coverage(above + glossInset, GLOSS_SOFTNESS));
        grey += (1.0f - grey) * 0.85f * gloss;
      }
      if (style.bezelDepth > 0.0f) {
        grey *= 1.0f - 0.07f * Coverage(std::abs(depth - style.bezelDepth) - 3.0f, 1.5f);
      }
      const float rim = SmoothStep(style.rimWidth - 1.0f, style.rimWidth + 1.0f, depth);
      canvas.Over(x, y, Ink{Grey(style.rimGrey + (grey - style.rimGrey) * rim), Coverage(d)});
    }
  }
  canvas.MirrorLeftHalf();
  return canvas.ToSprite(sprite.name, SHAPE_WORLD_WIDTH);
}

// ---- Icons ----

using Glyph = std::function<float(Vec)>;

constexpr Vec ICON_CENTRE{ICON_PIXELS / 2.0f, ICON_PIXELS / 2.0f};

host::SpriteImage WhiteIcon(Canvas& canvas, const char* name, const Glyph& glyph) {
  canvas.Begin(ICON_PIXELS, ICON_PIXELS);
  canvas.FillFigure(glyph, 1.0f, [](Vec, float d) { return Ink{WHITE, Coverage(d)}; });
  canvas.ShadowBeneath(3, 5, 4, 0.5f);
  return canvas.ToSprite(name, 1.0f);
}

// One coloured part of a picture, with a darker band of `edgeWidth` pixels along its outline.
struct Layer {
  Glyph glyph;
  Rgb fill;
  Rgb edge;
  float edgeWidth = 6.0f;
};

void PaintLayer(Canvas& canvas, const Layer& layer, Region region) {
  canvas.FillFigure(region, layer.glyph, 1.0f, [&](Vec, float d) {
    const float inner = SmoothStep(layer.edgeWidth - 0.75f, layer.edgeWidth + 0.75f, -d);
    return Ink{Mix(layer.edge, layer.fill, inner), Coverage(d)};
  });
}

host::SpriteImage ColourIcon(Canvas& canvas, const char* name, const std::vector<Layer>& layers) {
  canvas.Begin(ICON_PIXELS, ICON_PIXELS);
  for (const Layer& layer : layers) PaintLayer(canvas, layer, canvas.Whole());
  canvas.ShadowBeneath(3, 5, 4, 0.3f);
  return canvas.ToSprite(name, 1.0f);
}

Layer Solid(Glyph glyph, Rgb fill, float edgeWidth = 6.0f) {
  return {std::move(glyph), fill, Shade(fill, 0.72f), edgeWidth};
}

float Union(float a, float b) {
  return std::min(a, b);
}
float Cut(float shape, float hole) {
  return std::max(shape, -hole);
}

float Speaker(Vec p) {
  const Vec cone[4] = {{68, 104}, {116, 64}, {116, 192}, {68, 152}};
  return Union(SdBox(p, {70, 128}, {22, 26}, 5), SdPolygon(p, cone, 4) - 4);
}

float Chevron(Vec p, float direction) {
  const Vec tip{128 + 30 * direction, 128};
  const Vec top{128 - 30 * direction, 64};
  const Vec bottom{128 - 30 * direction, 192};
  return Union(SdCapsule(p, top, tip, 16), SdCapsule(p, tip, bottom, 16));
}

float Cross(Vec p, Vec centre, float reach, float halfWidth) {
  return Union(SdCapsule(p, centre + Vec{-reach, -reach}, centre + Vec{reach, reach}, halfWidth),
               SdCapsule(p, centre + Vec{reach, -reach}, centre + Vec{-reach, reach}, halfWidth));
}

float Gear(Vec p) {
  constexpr int TEETH = 8;
  const Vec d = p - ICON_CENTRE;
  const float sector = 2.0f * PI / TEETH;
  const float angle = std::atan2(d.y, d.x);
  // Folding every tooth onto the one on the +x axis keeps the cost to a single box.
  const Vec local = Rotate(d, -sector * std::round(angle / sector));
  const float tooth = SdBox(local, {84, 0}, {20, 17}, 5);
  return Cut(Union(Length(d) - 70, tooth), Length(d) - 28);
}

float PlayGlyph(Vec p) {
  const Vec corners[3] = {{98, 70}, {98, 186}, {196, 128}};
  return SdPolygon(p, corners, 3) - 12;
}

float PowerGlyph(Vec p) {
  const Vec centre{128, 138};
  const float gap = 0.75f;
  return Union(SdArc(p, centre, 64, PI / 2 + gap, 2 * PI - 2 * gap, 12),
               SdCapsule(p, {128, 52}, {128, 124}, 12));
}

float ReplayGlyph(Vec p) {
  const float start = PI / 3;
  const float sweep = 1.6f * PI;
  const float radius = 64;
  const float arc = SdArc(p, ICON_CENTRE, radius, start, sweep, 13);
  // The head sits on the arc's open start and points clockwise, into the gap.
  const Vec base = Polar(ICON_CENTRE, radius, start);
  const Vec outward = Polar({0, 0}, 1, start);
  const Vec along{-outward.y, outward.x};
  const Vec head[3] = {base + outward * 34 + along * -6, base + along * 40,
                       base + outward * -34 + along * -6};
  return Union(arc, SdPolygon(p, head, 3) - 3);
}

float HouseGlyph(Vec p) {
  const Vec roof[3] = {{128, 44}, {214, 124}, {42, 124}};
  const float house = Union(SdPolygon(p, roof, 3) - 4, SdBox(p, {128, 160}, {58, 50}, 6));
  return Cut(house, SdBox(p, {128, 184}, {17, 30}, 6));
}

float StarGlyph(Vec p) {
  std::array<Vec, 10> points{};
  for (int i = 0; i < 10; ++i) {
    points[i] = Polar({128, 136}, i % 2 == 0 ? 96.0f : 42.0f, PI / 2 + PI * i / 5);
  }
  return SdPolygon(p, points.data(), 10) - 5;
}

float StairGlyph(Vec p, int step) {
  const float left = 44.0f + 58.0f * step;
  const float top = 156.0f - 48.0f * step;
  return SdBox(p, {left + 27, (top + 206) / 2}, {27, (206 - top) / 2}, 6);
}

// The head-up icons stand on a light background, so they carry colours of their own.
host::SpriteImage LevelIcon(Canvas& canvas, const char* name) {
  const Rgb purple{0.60f, 0.40f, 0.90f};
  std::vector<Layer> steps;
  for (int step = 0; step < 3; ++step) {
    const float paler = 0.35f - 0.175f * step;
    steps.push_back(
        Solid([step](Vec p) { return StairGlyph(p, step); }, Mix(purple, WHITE, paler)));
  }
  return ColourIcon(canvas, name, steps);
}

host::SpriteImage TimeIcon(Canvas& canvas, const char* name) {
  const Rgb teal{0.12f, 0.68f, 0.68f};
  const Vec dial{128, 142};
  const Glyph button = [](Vec p) { return SdBox(p, {128, 50}, {20, 12}, 5); };
  const Glyph stem = [](Vec p) { return SdBox(p, {128, 64}, {8, 12}, 2); };
  const Glyph rim = [dial](Vec p) { return SdCircle(p, dial, 78); };
  const Glyph face = [dial](Vec p) { return SdCircle(p, dial, 60); };
  const Glyph hands = [dial](Vec p) {
    return Union(SdCapsule(p, dial, dial + Vec{0, -44}, 7),
                 SdCapsule(p, dial, dial + Vec{30, 14}, 7));
  };
  return ColourIcon(canvas, name,
                    {Solid(button, teal, 4.0f),
                     Solid(stem, teal, 3.0f),
                     Solid(rim, teal, 5.0f),
                     {face, {0.97f, 1.0f, 1.0f}, {0.85f, 0.93f, 0.93f}, 4.0f},
                     Solid(hands, Shade(teal, 0.8f), 0.0f)});
}

host::SpriteImage AnswerIcon(Canvas& canvas, const char* name) {
  const Rgb red{0.92f, 0.24f, 0.22f};
  const Rgb paleRed{1.0f, 0.96f, 0.95f};
  constexpr std::array<float, 5> RINGS{96, 74, 54, 34, 16};
  std::vector<Layer> target;
  for (std::size_t i = 0; i < RINGS.size(); ++i) {
    const float radius = RINGS[i];
    const Rgb fill = i % 2 == 0 ? red : paleRed;
    // Only the outer ring gets a darker edge; the inner ones meet flat.
    target.push_back({[radius](Vec p) { return SdCircle(p, ICON_CENTRE, radius); }, fill,
                      i == 0 ? Shade(red, 0.75f) : fill, 6.0f});
  }
  return ColourIcon(canvas, name, target);
}

host::SpriteImage ShapesIcon(Canvas& canvas, const char* name) {
  const Glyph circle = [](Vec p) { return SdCircle(p, {86, 94}, 46); };
  const Glyph square = [](Vec p) {
    return SdBox(Rotate(p - Vec{172, 98}, 0.3f), {0, 0}, {40, 40}, 7);
  };
  const Glyph triangle = [](Vec p) {
    const Vec corners[3] = {{132, 126}, {190, 218}, {74, 218}};
    return SdPolygon(p, corners, 3) - 6;
  };
  return ColourIcon(canvas, name,
                    {Solid(circle, {0.36f, 0.62f, 0.98f}), Solid(square, {0.38f, 0.80f, 0.45f}),
                     Solid(triangle, {1.0f, 0.58f, 0.30f})});
}

// Every icon with the way to draw it, in the order they are registered.
struct IconDrawing {
  const char* name;
  host::SpriteImage (*draw)(Canvas& canvas, const char* name);
};

template <float (*GLYPH)(Vec)>
host::SpriteImage White(Canvas& canvas, const char* name) {
  return WhiteIcon(canvas, name, GLYPH);
}

float PauseGlyph(Vec p) {
  return Union(SdBox(p, {94, 128}, {20, 64}, 8), SdBox(p, {162, 128}, {20, 64}, 8));
}

float SoundOnGlyph(Vec p) {
  const Vec centre{112, 128};
  const float waves =
      Union(SdArc(p, centre, 44, -0.9f, 1.8f, 10), SdArc(p, centre, 78, -0.9f, 1.8f, 10));
  return Union(Speaker(p), waves);
}

float SoundOffGlyph(Vec p) {
  return Union(Speaker(p), Cross(p, {176, 128}, 26, 11));
}

float StatsGlyph(Vec p) {
  float bars = SdBox(p, {78, 166}, {20, 38}, 6);
  bars = Union(bars, SdBox(p, {128, 140}, {20, 64}, 6));
  bars = Union(bars, SdBox(p, {178, 114}, {20, 90}, 6));
  return bars;
}

float BackGlyph(Vec p) {
  const Vec tip{64, 128};
  const float head = Union(SdCapsule(p, tip, {120, 72}, 14), SdCapsule(p, tip, {120, 184}, 14));
  return Union(head, SdCapsule(p, tip, {196, 128}, 14));
}

float CloseGlyph(Vec p) {
  return Cross(p, ICON_CENTRE, 56, 15);
}
float NextGlyph(Vec p) {
  return Chevron(p, 1.0f);
}
float PreviousGlyph(Vec p) {
  return Chevron(p, -1.0f);
}

host::SpriteImage ScoreIcon(Canvas& canvas, const char* name) {
  return ColourIcon(canvas, name, {Solid(StarGlyph, {1.0f, 0.80f, 0.22f}, 8.0f)});
}

constexpr std::array<IconDrawing, 18> ICONS{{
    {"Icon.Play", White<PlayGlyph>},
    {"Icon.Pause", White<PauseGlyph>},
    {"Icon.SoundOn", White<SoundOnGlyph>},
    {"Icon.SoundOff", White<SoundOffGlyph>},
    {"Icon.Settings", White<Gear>},
    {"Icon.Stats", White<StatsGlyph>},
    {"Icon.Quit", White<PowerGlyph>},
    {"Icon.Back", White<BackGlyph>},
    {"Icon.Menu", White<HouseGlyph>},
    {"Icon.Replay", White<ReplayGlyph>},
    {"Icon.Close", White<CloseGlyph>},
    {"Icon.Next", White<NextGlyph>},
    {"Icon.Previous", White<PreviousGlyph>},
    {"Icon.Level", LevelIcon},
    {"Icon.Score", ScoreIcon},
    {"Icon.Time", TimeIcon},
    {"Icon.Answer", AnswerIcon},
    {"Icon.Shapes", ShapesIcon},
}};

// ---- Panels and backdrops ----

// Portrait like the pause panel it fills, so that its corners stay round; the card reaches
// nearly to the picture's edges, hiding the head-up icons and carrying the two switches.
host::SpriteImage DrawPanel(Canvas& canvas) {
  constexpr float WIDTH = PANEL_WIDTH;
  constexpr float HEIGHT = PANEL_HEIGHT;
  constexpr float MARGIN = 6.0f;
  constexpr float SHADOW_ROOM = 16.0f;
  constexpr float CORNER = 40.0f;
  const Vec half{WIDTH / 2.0f - MARGIN, (HEIGHT - MARGIN - SHADOW_ROOM) / 2.0f};
  const Vec centre{WIDTH / 2.0f, MARGIN + half.y};
  canvas.Begin(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
  canvas.FillFigure([&](Vec p) { return SdBox(p, centre, half, CORNER); }, 1.0f,
                    [](Vec, float d) {
                      return Ink{Grey(0.9f + 0.1f * SmoothStep(1.0f, 3.5f, -d)), Coverage(d)};
                    });
  canvas.ShadowBeneath(0, 8, 6, 0.3f);
  return canvas.ToSprite("Panel", 1.0f);
}

host::SpriteImage DrawButton(Canvas& canvas) {
  const Vec centre{BUTTON_WIDTH / 2.0f, BUTTON_HEIGHT / 2.0f};
  const Vec half{124, 45};
  canvas.Begin(BUTTON_WIDTH, BUTTON_HEIGHT);
  canvas.FillFigure([&](Vec p) { return SdBox(p, centre, half, half.y); }, 1.0f,
                    [&](Vec p, float d) {
                      // A darker lip along the bottom makes the tinted pill read as pressable.
                      const float raised = SdBox(p, centre - Vec{0, 6}, half, half.y);
                      const float lip = 1.0f - Coverage(raised, 4.0f);
                      const float sheen = 0.03f * (1.0f - p.y / BUTTON_HEIGHT);
                      return Ink{Grey(0.95f + sheen - 0.13f * lip), Coverage(d)};
                    });
  return canvas.ToSprite("Button", 1.0f);
}

// Deterministic, so the banner looks the same on every run.
class Scatter {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Between(float low, float high) { return low + (high - low) * Next(); }

 private:
  std::uint32_t state_ = 20240611u;
};

enum class Ornament { Disc, Square, Triangle, Plus, Minus, Times, Divide, Root };

// An ornament of radius about `size` around the origin.
float OrnamentDistance(Ornament kind, Vec q, float size) {
  const float stroke = size * 0.26f;
  switch (kind) {
    case Ornament::Disc:
      return Length(q) - size * 0.9f;
    case Ornament::Square:
      return SdBox(q, {0, 0}, {size * 0.78f, size * 0.78f}, size * 0.15f);
    case Ornament::Triangle: {
      const Vec corners[3] = {{0, -size}, {size * 0.9f, size * 0.6f}, {-size * 0.9f, size * 0.6f}};
      return SdPolygon(q, corners, 3) - size * 0.08f;
    }
    case Ornament::Plus:
      return Union(SdCapsule(q, {-size * 0.8f, 0}, {size * 0.8f, 0}, stroke),
                   SdCapsule(q, {0, -size * 0.8f}, {0, size * 0.8f}, stroke));
    case Ornament::Minus:
      return SdCapsule(q, {-size * 0.8f, 0}, {size * 0.8f, 0}, stroke);
    case Ornament::Times:
      return Cross(q, {0, 0}, size * 0.6f, stroke);
    case Ornament::Divide:
      return Union(SdCapsule(q, {-size * 0.8f, 0}, {size * 0.8f, 0}, stroke * 0.9f),
                   Union(SdCircle(q, {0, -size * 0.62f}, stroke * 1.1f),
                         SdCircle(q, {0, size * 0.62f}, stroke * 1.1f)));
    case Ornament::Root: {
      const Vec a{-size * 0.95f, size * 0.15f};
      const Vec b{-size * 0.5f, size * 0.8f};
      const Vec c{-size * 0.05f, -size * 0.8f};
      const Vec d{size * 0.95f, -size * 0.8f};
      const float line = stroke * 0.8f;
      return Union(Union(SdCapsule(q, a, b, line), SdCapsule(q, b, c, line)),
                   SdCapsule(q, c, d, line));
    }
  }
  return 1.0f;
}

host::SpriteImage DrawTitle(Canvas& canvas) {
  constexpr float WIDTH = TITLE_WIDTH;
  constexpr float HEIGHT = TITLE_HEIGHT;
  constexpr float PLATE_CORNER = 70.0f;
  constexpr std::size_t ORNAMENTS = 44;
  const Vec middle{WIDTH / 2, HEIGHT / 2};
  const Vec calmHalf{340, 92};
  const std::array<Rgb, 7> palette{{{0.36f, 0.62f, 0.98f},
                                    {0.38f, 0.80f, 0.45f},
                                    {1.0f, 0.78f, 0.22f},
                                    {0.98f, 0.50f, 0.70f},
                                    {1.0f, 0.58f, 0.30f},
                                    {0.62f, 0.45f, 0.92f},
                                    {0.20f, 0.74f, 0.76f}}};
  constexpr std::array<Ornament, 8> KINDS{Ornament::Disc,  Ornament::Plus,     Ornament::Square,
                                          Ornament::Minus, Ornament::Triangle, Ornament::Times,
                                          Ornament::Root,  Ornament::Divide};
  canvas.Begin(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
  // A pale plate keeps the title text readable whatever lies behind the banner.
  canvas.FillFigure([&](Vec p) { return SdBox(p, middle, calmHalf, PLATE_CORNER); }, 5.0f,
                    [](Vec, float d) {
                      return Ink{WHITE, 0.55f * Coverage(d, 10.0f)};
                    });

  struct Placed {
    Vec at;
    float size;
  };
  std::vector<Placed> placed;
  Scatter scatter;
  for (int attempt = 0; attempt < 6000 && placed.size() < ORNAMENTS; ++attempt) {
    const float size = scatter.Between(20, 40);
    const Vec at{scatter.Between(size + 4, WIDTH - size - 4),
                 scatter.Between(size + 4, HEIGHT - size - 4)};
    const float rotation = scatter.Between(-0.5f, 0.5f);
    if (SdBox(at, middle, calmHalf, PLATE_CORNER) < size + 10) continue;
    const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const Placed& other) {
      return Length(at - other.at) < (size + other.size) * 1.1f + 8;
    });
    if (crowded) continue;
    const Ornament kind = KINDS[placed.size() % KINDS.size()];
    const Rgb fill = palette[(placed.size() * 3) % palette.size()];
    placed.push_back({at, size});
    const Layer layer = Solid(
        [=](Vec p) { return OrnamentDistance(kind, Rotate(p - at, rotation), size); }, fill, 3.0f);
    const float reach = size * 1.5f;
    PaintLayer(canvas, layer, {at.x - reach, at.y - reach, at.x + reach, at.y + reach});
  }
  return canvas.ToSprite("Title", 1.0f);
}

host::SpriteImage DrawBackground(Canvas& canvas) {
  constexpr int WIDTH = BACKGROUND_WIDTH;
  constexpr int HEIGHT = BACKGROUND_HEIGHT;
  const Rgb paleBlue{BACKGROUND_TOP.r, BACKGROUND_TOP.g, BACKGROUND_TOP.b};
  const Rgb paleLilac{BACKGROUND_BOTTOM.r, BACKGROUND_BOTTOM.g, BACKGROUND_BOTTOM.b};
  canvas.Begin(WIDTH, HEIGHT);
  // The gradient spans only a few byte levels; a fixed pattern of sub-level offsets keeps it
  // from showing as bands once stretched over the screen.
  canvas.Fill([&](Vec p) {
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    const float dither = (static_cast<float>((x * 7 + y * 13) % 16) / 16.0f - 0.5f) / 255.0f;
    const Rgb c = Mix(paleBlue, paleLilac, p.y / HEIGHT);
    return Ink{{c.r + dither, c.g + dither, c.b + dither}, 1.0f};
  });
  const Vec triangle[3] = {{196, 210}, {290, 370}, {102, 370}};
  const std::vector<Glyph> ghosts{
      [](Vec p) {
        return SdCircle(p, {48, 86}, 86);
      },
      [&](Vec p) { return SdPolygon(p, triangle, 3) - 10; },
      [](Vec p) {
        return SdBox(Rotate(p - Vec{40, 418}, 0.35f), {0, 0}, {64, 64}, 12);
      },
  };
  for (const Glyph& ghost : ghosts) {
    canvas.FillFigure(ghost, 1.0f, [](Vec, float d) {
      return Ink{WHITE, 0.16f * Coverage(d, 2.0f)};
    });
  }
  return canvas.ToSprite("Background", 1.0f);
}

host::SpriteImage DrawPlane(Canvas& canvas) {
  canvas.Begin(PLANE_PIXELS, PLANE_PIXELS);
  canvas.FillFigure(
      [](Vec p) {
        return SdBox(p, ICON_CENTRE, {120, 120}, 28);
      },
      1.0f,
      [](Vec, float d) {
        const float rim = 1.0f - SmoothStep(3.0f, 5.0f, -d);
        return Ink{WHITE, (0.2f + 0.2f * rim) * Coverage(d)};
      });
  return canvas.ToSprite("Plane", 1.0f);
}

// ---- The pictures, and where they are drawn ----

struct Picture {
  const char* name;
  int width;
  int height;
  float worldWidth;
  std::function<host::SpriteImage(Canvas&)> draw;
};

// Every picture, in the order they are defined.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> all;
    for (const ShapeSprite& sprite : SHAPE_SPRITES) {
      all.push_back({sprite.name, SHAPE_PIXELS, SHAPE_PIXELS, SHAPE_WORLD_WIDTH,
                     [&sprite](Canvas& canvas) { return DrawToken(canvas, sprite); }});
    }
    for (const IconDrawing& icon : ICONS) {
      all.push_back({icon.name, ICON_PIXELS, ICON_PIXELS, 1.0f,
                     [&icon](Canvas& canvas) { return icon.draw(canvas, icon.name); }});
    }
    all.push_back({"Panel", PANEL_WIDTH, PANEL_HEIGHT, 1.0f, DrawPanel});
    all.push_back({"Button", BUTTON_WIDTH, BUTTON_HEIGHT, 1.0f, DrawButton});
    all.push_back({"Title", TITLE_WIDTH, TITLE_HEIGHT, 1.0f, DrawTitle});
    all.push_back({"Background", BACKGROUND_WIDTH, BACKGROUND_HEIGHT, 1.0f, DrawBackground});
    all.push_back({"Plane", PLANE_PIXELS, PLANE_PIXELS, 1.0f, DrawPlane});
    return all;
  }();
  return pictures;
}

// What the main menu shows at once: drawn ahead first, since its first frame waits for them.
constexpr std::array<std::string_view, 10> FIRST_SCREEN{
    "Background", "Title",     "Circle2",       "Square2",    "Triangle2",
    "Hexagon",    "Icon.Play", "Icon.Settings", "Icon.Stats", "Icon.Quit"};

host::SpriteImage DrawPicture(const Picture& picture) {
  Canvas canvas;
  return picture.draw(canvas);
}

// Pictures an ArtAhead worker has drawn, each kept until the run first asks for it. Whoever
// comes first draws a picture, the worker or the run; the other takes it, or never draws it.
class Easel {
 public:
  static Easel& Shared() {
    static Easel easel;
    return easel;
  }

  // The picture, drawn here unless the worker has drawn it or is drawing it.
  host::SpriteImage Take(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[index];
    done_.wait(lock, [&slot] { return !slot.drawing; });
    slot.asked = true;
    if (slot.image) {
      host::SpriteImage image = std::move(*slot.image);
      slot.image.reset();
      return image;
    }
    lock.unlock();
    return DrawPicture(Pictures()[index]);
  }

  // The worker's part: draws the picture unless the run has asked for it already. False once
  // the worker should stop.
  bool DrawAhead(std::size_t index, const bool& stop) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (stop) return false;
      Slot& slot = slots_[index];
      if (slot.asked || slot.image) return true;
      slot.drawing = true;
    }
    host::SpriteImage image = DrawPicture(Pictures()[index]);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      Slot& slot = slots_[index];
      slot.image = std::move(image);
      slot.drawing = false;
    }
    done_.notify_all();
    return true;
  }

  // Lets go of the pictures drawn ahead that nobody asked for.
  void DropUnasked() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (Slot& slot : slots_) slot.image.reset();
  }

  std::mutex& Mutex() { return mutex_; }

 private:
  struct Slot {
    bool drawing = false;
    bool asked = false;
    std::optional<host::SpriteImage> image;
  };

  Easel() : slots_(Pictures().size()) {}

  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<Slot> slots_;
};

}  // namespace

void RegisterArt(host::SpriteLibrary& sprites) {
  // Only the size of each picture is needed now; the drawing waits until the picture is first
  // shown (or is done ahead by an ArtAhead), and a run that shows nothing never draws.
  const std::vector<Picture>& pictures = Pictures();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    sprites.Define({picture.name, picture.width, picture.height, picture.worldWidth,
                    [i] { return Easel::Shared().Take(i); }});
  }
}

struct ArtAhead::Worker {
  // Guarded by the easel's mutex.
  bool stop = false;
  bool firstFrameShown = false;
  std::condition_variable woken;
  std::thread thread;
};

ArtAhead::ArtAhead() : worker_(std::make_unique<Worker>()) {
  Worker* worker = worker_.get();
  worker->thread = std::thread([worker] {
    const std::vector<Picture>& pictures = Pictures();
    std::vector<std::size_t> order;
    for (const std::string_view name : FIRST_SCREEN) {
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (name == pictures[i].name) order.push_back(i);
      }
    }
    const std::size_t firstScreen = order.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    }
    for (std::size_t n = 0; n < order.size(); ++n) {
      if (n == firstScreen) {
        // The first frame has the processor to itself, pictures to upload and text to set;
        // the others wait until it is shown.
        std::unique_lock<std::mutex> lock(Easel::Shared().Mutex());
        worker->woken.wait(lock, [worker] { return worker->stop || worker->firstFrameShown; });
      }
      if (!Easel::Shared().DrawAhead(order[n], worker->stop)) return;
    }
  });
}

void ArtAhead::FirstFrameShown() {
  {
    const std::lock_guard<std::mutex> lock(Easel::Shared().Mutex());
    worker_->firstFrameShown = true;
  }
  worker_->woken.notify_one();
}

ArtAhead::~ArtAhead() {
  {
    const std::lock_guard<std::mutex> lock(Easel::Shared().Mutex());
    worker_->stop = true;
  }
  worker_->woken.notify_one();
  worker_->thread.join();
  Easel::Shared().DropUnasked();
}

host::ColliderDef ShapeCollider(const std::string& spriteName) {
  for (const ShapeSprite& sprite : SHAPE_SPRITES) {
    if (spriteName == sprite.name) return sprite.figure(sprite.style->extent).Collider();
  }
  return Disc(GAME_TOKEN.extent).Collider();
}

}  // namespace content
