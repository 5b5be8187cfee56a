// The backdrop behind every scene, and the faint plane of the decorations.

#include <vector>

#include "content/Art.h"
#include "content/ArtCanvas.h"
#include "core/SpriteNames.h"

namespace content::art {

namespace {

using core::SpriteNames;

constexpr int BACKGROUND_WIDTH = 256;
// 256 px at 9:16 would need 455.1 rows, so the height is rounded up to 456.
constexpr int BACKGROUND_HEIGHT = 456;
constexpr int PLANE_PIXELS = 256;
constexpr Vec PLANE_CENTRE{PLANE_PIXELS / 2.0f, PLANE_PIXELS / 2.0f};

host::SpriteImage DrawBackground(Canvas& canvas) {
  constexpr int WIDTH = BACKGROUND_WIDTH;
  constexpr int HEIGHT = BACKGROUND_HEIGHT;
  // AddBackground continues the bands beside the canvas from these same two colours, mixed just as
  // linearly by height, so changing the mix here alone would show a seam.
  const Rgb paleBlue{BACKGROUND_TOP.r, BACKGROUND_TOP.g, BACKGROUND_TOP.b};
  const Rgb paleLilac{BACKGROUND_BOTTOM.r, BACKGROUND_BOTTOM.g, BACKGROUND_BOTTOM.b};
  canvas.Begin(WIDTH, HEIGHT);
  // The gradient spans only a few byte levels; a fixed pattern of sub-level offsets keeps it
  // from showing as bands once stretched over the screen.
  canvas.Fill([&](Vec p) {
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    // Offsets run from -8/16 to +7/16 of one byte level: pixel (1, 0) gets 7/16 - 1/2 = -1/16. All
    // three channels share the offset, so the hue stays put, and blue pushed above 1 is clamped
    // when turned into bytes.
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
        // Turning the point about the box's centre turns the box the other way, about 20 degrees
        // counter-clockwise on screen.
        return SdBox(Rotate(p - Vec{40, 418}, 0.35f), {0, 0}, {64, 64}, 12);
      },
  };
  for (const Glyph& ghost : ghosts) {
    // A reach of 1 suffices, since a 2-pixel soft edge reaches zero opacity 1 pixel outside.
    canvas.FillFigure(ghost, 1.0f, [](Vec, float d) {
      return Ink{WHITE, 0.16f * Coverage(d, 2.0f)};
    });
  }
  return canvas.ToSprite(SpriteNames::BACKGROUND, 1.0f);
}

host::SpriteImage DrawPlane(Canvas& canvas) {
  canvas.Begin(PLANE_PIXELS, PLANE_PIXELS);
  canvas.FillFigure(
      [](Vec p) {
        return SdBox(p, PLANE_CENTRE, {120, 120}, 28);
      },
      1.0f,
      [](Vec, float d) {
        // The rim is full down to 3 pixels inside the outline and gone at 5, so opacity falls from
        // 0.4 to 0.2.
        const float rim = 1.0f - SmoothStep(3.0f, 5.0f, -d);
        return Ink{WHITE, (0.2f + 0.2f * rim) * Coverage(d)};
      });
  return canvas.ToSprite(SpriteNames::PLANE, 1.0f);
}

}  // namespace

std::vector<Picture> BackdropPictures() {
  // Sizes must match what the drawing functions give to Begin, because RegisterArt passes them on
  // before anything is drawn.
  return {{SpriteNames::BACKGROUND, BACKGROUND_WIDTH, BACKGROUND_HEIGHT, 1.0f, DrawBackground},
          {SpriteNames::PLANE, PLANE_PIXELS, PLANE_PIXELS, 1.0f, DrawPlane}};
}

}  // namespace content::art
