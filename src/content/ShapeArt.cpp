// The shape tokens: the game's answer shapes and the menu buttons' shapes, drawn white to be
// tinted, with the outlines their colliders follow.

#include <array>
#include <string_view>
#include <vector>

#include "content/Art.h"
#include "content/ArtCanvas.h"
#include "core/SpriteNames.h"

namespace content {

namespace art {
namespace {

using core::SpriteNames;

constexpr int SHAPE_PIXELS = 512;
constexpr float SHAPE_HALF = SHAPE_PIXELS / 2.0f;
// The figures stay a few pixels clear of the image edge so their anti-aliased rim is never cut.
constexpr float SHAPE_EXTENT = SHAPE_HALF - 8.0f;
constexpr float WORLD_PER_PIXEL = SHAPE_WORLD_WIDTH / SHAPE_PIXELS;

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
  std::string_view name;
  Figure (*figure)(float extent);
  const TokenStyle* style;
};

const std::array<ShapeSprite, 7> SHAPE_SPRITES{{
    {SpriteNames::CIRCLE, Disc, &GAME_TOKEN},
    {SpriteNames::SQUARE, SquareFigure, &GAME_TOKEN},
    {SpriteNames::TRIANGLE, TriangleFigure, &GAME_TOKEN},
    {SpriteNames::MENU_CIRCLE, Disc, &MENU_TOKEN},
    {SpriteNames::MENU_SQUARE, SquareFigure, &MENU_TOKEN},
    {SpriteNames::MENU_TRIANGLE, TriangleFigure, &MENU_TOKEN},
    {SpriteNames::MENU_HEXAGON, HexagonFigure, &MENU_TOKEN},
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

}  // namespace

std::vector<Picture> ShapePictures() {
  std::vector<Picture> all;
  for (const ShapeSprite& sprite : SHAPE_SPRITES) {
    all.push_back({sprite.name, SHAPE_PIXELS, SHAPE_PIXELS, SHAPE_WORLD_WIDTH,
                   [&sprite](Canvas& canvas) { return DrawToken(canvas, sprite); }});
  }
  return all;
}

}  // namespace art

host::ColliderDef ShapeCollider(std::string_view spriteName) {
  for (const art::ShapeSprite& sprite : art::SHAPE_SPRITES) {
    if (spriteName == sprite.name) return sprite.figure(sprite.style->extent).Collider();
  }
  return art::Disc(art::GAME_TOKEN.extent).Collider();
}

}  // namespace content
