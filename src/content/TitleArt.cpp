// The main menu's title banner: a pale plate among scattered shapes and operators.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "content/ArtCanvas.h"
#include "core/SpriteNames.h"

namespace content::art {

namespace {

using core::SpriteNames;

constexpr int TITLE_WIDTH = 1024;
constexpr int TITLE_HEIGHT = 340;

// Deterministic, so the banner looks the same on every run.
class Scatter {
 public:
  float Next() {
    // The unsigned product wraps modulo 2^32, which is well defined and gives the same sequence on
    // every platform.
    state_ = state_ * 1664525u + 1013904223u;
    // Dropping the low 8 bits discards the least random part and leaves 24 bits, which a float
    // holds exactly. The result runs from 0 to 16777215 / 16777216, so it stays below 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Between(float low, float high) { return low + (high - low) * Next(); }

 private:
  // The whole layout follows from this seed and the order of the draws; changing either moves the
  // ornaments.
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
      // Here y grows downwards, so the corner at -size is the tip at the top.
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
      // One stroke from a to d: a short dip to the foot at b, a long rise to c, then the bar
      // across the top to d.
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
  // The cap ends the search when free space runs out, in which case fewer than ORNAMENTS are
  // drawn.
  for (int attempt = 0; attempt < 6000 && placed.size() < ORNAMENTS; ++attempt) {
    const float size = scatter.Between(20, 40);
    // Braces evaluate x before y; as plain function arguments the two draws could come in either
    // order and change the layout.
    const Vec at{scatter.Between(size + 4, WIDTH - size - 4),
                 scatter.Between(size + 4, HEIGHT - size - 4)};
    const float rotation = scatter.Between(-0.5f, 0.5f);
    // Distances inside the plate are negative, so this rejects centres on it as well as those too
    // near. A size of 30 needs 40 pixels of clearance.
    if (SdBox(at, middle, calmHalf, PLATE_CORNER) < size + 10) continue;
    const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const Placed& other) {
      // Sizes 20 and 40 need centres at least 60 * 1.1 + 8 = 74 pixels apart.
      return Length(at - other.at) < (size + other.size) * 1.1f + 8;
    });
    if (crowded) continue;
    // Kind and colour follow the count of accepted ornaments, so both must be read before the
    // push_back below, and rejected attempts skip none.
    const Ornament kind = KINDS[placed.size() % KINDS.size()];
    // Steps of 3 through 7 colours visit 0, 3, 6, 2, 5, 1, 4. With 8 kinds, a pairing of kind and
    // colour first recurs after 56 ornaments, more than are placed.
    const Rgb fill = palette[(placed.size() * 3) % palette.size()];
    placed.push_back({at, size});
    const Layer layer = Solid(
        [=](Vec p) { return OrnamentDistance(kind, Rotate(p - at, rotation), size); }, fill, 3.0f);
    // The farthest point of the root's bar lies about 1.24 sizes out before its stroke is added,
    // hence 1.5. The box may pass the image edge: size 40 at x = 44 starts at -16.
    const float reach = size * 1.5f;
    PaintLayer(canvas, layer, {at.x - reach, at.y - reach, at.x + reach, at.y + reach});
  }
  return canvas.ToSprite(SpriteNames::TITLE, 1.0f);
}

}  // namespace

std::vector<Picture> TitlePictures() {
  // DrawTitle is handed over, not called here. Name, size and width repeat what it gives to Begin
  // and ToSprite, so change them together.
  return {{SpriteNames::TITLE, TITLE_WIDTH, TITLE_HEIGHT, 1.0f, DrawTitle}};
}

}  // namespace content::art
