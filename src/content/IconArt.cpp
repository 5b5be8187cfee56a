// The icons laid over the buttons and beside the head-up numbers.

#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "content/ArtCanvas.h"
#include "core/SpriteNames.h"

namespace content::art {

namespace {

using core::SpriteNames;

// The glyphs below place their points in pixels of this square, mostly as plain numbers, so a new
// size here would move what hangs on ICON_CENTRE and leave the rest where it was.
constexpr int ICON_PIXELS = 256;

constexpr Vec ICON_CENTRE{ICON_PIXELS / 2.0f, ICON_PIXELS / 2.0f};

// The glyph is a signed distance, negative inside, and Coverage turns it into the ink's opacity.
// The ink stays white so that a button's colour can tint it.
host::SpriteImage WhiteIcon(Canvas& canvas, std::string_view name, const Glyph& glyph) {
  canvas.Begin(ICON_PIXELS, ICON_PIXELS);
  canvas.FillFigure(glyph, 1.0f, [](Vec, float d) { return Ink{WHITE, Coverage(d)}; });
  canvas.ShadowBeneath(3, 5, 4, 0.5f);
  return canvas.ToSprite(name, 1.0f);
}

// Layers are painted in the order given, so a later one covers an earlier one: list them from back
// to front.
host::SpriteImage ColourIcon(Canvas& canvas, std::string_view name,
                             const std::vector<Layer>& layers) {
  canvas.Begin(ICON_PIXELS, ICON_PIXELS);
  for (const Layer& layer : layers) PaintLayer(canvas, layer, canvas.Whole());
  canvas.ShadowBeneath(3, 5, 4, 0.3f);
  return canvas.ToSprite(name, 1.0f);
}

// The box reaches x = 92 and the cone starts at 68, so the two fuse without a seam. Taking 4 from
// the polygon's distance grows it by 4 pixels and rounds its corners.
float Speaker(Vec p) {
  const Vec cone[4] = {{68, 104}, {116, 64}, {116, 192}, {68, 152}};
  return Union(SdBox(p, {70, 128}, {22, 26}, 5), SdPolygon(p, cone, 4) - 4);
}

// `direction` is 1 or -1 and mirrors the figure about x = 128: the tip lies at 158 for 1 and at 98
// for -1.
float Chevron(Vec p, float direction) {
  const Vec tip{128 + 30 * direction, 128};
  const Vec top{128 - 30 * direction, 64};
  const Vec bottom{128 - 30 * direction, 192};
  return Union(SdCapsule(p, top, tip, 16), SdCapsule(p, tip, bottom, 16));
}

// A disc of radius 70 with teeth, less a hole of radius 28. The tooth's box starts at x = 64,
// inside the disc, so no gap opens at its root.
float Gear(Vec p) {
  constexpr int TEETH = 8;
  const Vec d = p - ICON_CENTRE;
  const float sector = 2.0f * PI / TEETH;
  // With eight teeth a sector is 45 degrees. A point at 100 degrees rounds to sector 2 and is
  // turned back by 90, to be measured at 10 degrees against the one tooth.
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

// The arc leaves 0.75 radians open on each side of straight up, where the bar stands. Its centre
// is 10 pixels below the icon's because the bar rises above the ring.
float PowerGlyph(Vec p) {
  const Vec centre{128, 138};
  const float gap = 0.75f;
  return Union(SdArc(p, centre, 64, PI / 2 + gap, 2 * PI - 2 * gap, 12),
               SdCapsule(p, {128, 52}, {128, 124}, 12));
}

// The arc starts at 60 degrees and sweeps 288, which leaves a gap of 72 degrees for the arrow's
// head.
float ReplayGlyph(Vec p) {
  const float start = PI / 3;
  const float sweep = 1.6f * PI;
  const float radius = 64;
  const float arc = SdArc(p, ICON_CENTRE, radius, start, sweep, 13);
  // The head sits on the arc's open start and points clockwise, into the gap.
  const Vec base = Polar(ICON_CENTRE, radius, start);
  // Angles count upwards while y grows downwards, so `outward` is about (0.5, -0.87) and `along`
  // (0.87, 0.5): right and down, which is clockwise there.
  const Vec outward = Polar({0, 0}, 1, start);
  const Vec along{-outward.y, outward.x};
  const Vec head[3] = {base + outward * 34 + along * -6, base + along * 40,
                       base + outward * -34 + along * -6};
  return Union(arc, SdPolygon(p, head, 3) - 3);
}

// The door reaches y = 214, past the walls' foot at 210, so that the cut opens through the bottom
// edge and leaves no sill.
float HouseGlyph(Vec p) {
  const Vec roof[3] = {{128, 44}, {214, 124}, {42, 124}};
  const float house = Union(SdPolygon(p, roof, 3) - 4, SdBox(p, {128, 160}, {58, 50}, 6));
  return Cut(house, SdBox(p, {128, 184}, {17, 30}, 6));
}

// Even points lie on the outer radius and odd ones on the inner, 36 degrees apart from the top. A
// five-pointed star reaches less far down than up, so its centre sits at 136 to balance it.
float StarGlyph(Vec p) {
  std::array<Vec, 10> points{};
  for (int i = 0; i < 10; ++i) {
    points[i] = Polar({128, 136}, i % 2 == 0 ? 96.0f : 42.0f, PI / 2 + PI * i / 5);
  }
  return SdPolygon(p, points.data(), 10) - 5;
}

// Steps share a foot at y = 206 and are 54 wide at a pitch of 58, leaving 4 pixels between them.
// Step 2, for example, starts at x = 160 with its top at 60.
float StairGlyph(Vec p, int step) {
  const float left = 44.0f + 58.0f * step;
  const float top = 156.0f - 48.0f * step;
  return SdBox(p, {left + 27, (top + 206) / 2}, {27, (206 - top) / 2}, 6);
}

// The head-up icons stand on a light background, so they carry colours of their own.
host::SpriteImage LevelIcon(Canvas& canvas, std::string_view name) {
  const Rgb purple{0.60f, 0.40f, 0.90f};
  std::vector<Layer> steps;
  for (int step = 0; step < 3; ++step) {
    // The white mixed in falls from 0.35 through 0.175 to 0, so the highest step has the full
    // purple.
    const float paler = 0.35f - 0.175f * step;
    steps.push_back(
        Solid([step](Vec p) { return StairGlyph(p, step); }, Mix(purple, WHITE, paler)));
  }
  return ColourIcon(canvas, name, steps);
}

host::SpriteImage TimeIcon(Canvas& canvas, std::string_view name) {
  const Rgb teal{0.12f, 0.68f, 0.68f};
  const Vec dial{128, 142};
  const Glyph button = [](Vec p) { return SdBox(p, {128, 50}, {20, 12}, 5); };
  // The stem runs down to y = 76, past the rim's top at 64; the rim is painted later and hides the
  // overlap.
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

host::SpriteImage AnswerIcon(Canvas& canvas, std::string_view name) {
  const Rgb red{0.92f, 0.24f, 0.22f};
  const Rgb paleRed{1.0f, 0.96f, 0.95f};
  // Largest first, since each disc covers the middle of the one before. An odd count makes both
  // the outermost and the innermost red.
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

host::SpriteImage ShapesIcon(Canvas& canvas, std::string_view name) {
  const Glyph circle = [](Vec p) { return SdCircle(p, {86, 94}, 46); };
  const Glyph square = [](Vec p) {
    // The point is turned about the square's centre instead of the box, which tilts the square by
    // 0.3 radians, about 17 degrees.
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
  std::string_view name;
  host::SpriteImage (*draw)(Canvas& canvas, std::string_view name);
};

// Taking the glyph as a template argument makes each instance a plain function, which is what
// IconDrawing's pointer can hold.
template <float (*GLYPH)(Vec)>
host::SpriteImage White(Canvas& canvas, std::string_view name) {
  return WhiteIcon(canvas, name, GLYPH);
}

float PauseGlyph(Vec p) {
  return Union(SdBox(p, {94, 128}, {20, 64}, 8), SdBox(p, {162, 128}, {20, 64}, 8));
}

// Both waves run from -0.9 to 0.9 radians, evenly about the horizontal, from a centre within the
// cone.
float SoundOnGlyph(Vec p) {
  const Vec centre{112, 128};
  const float waves =
      Union(SdArc(p, centre, 44, -0.9f, 1.8f, 10), SdArc(p, centre, 78, -0.9f, 1.8f, 10));
  return Union(Speaker(p), waves);
}

float SoundOffGlyph(Vec p) {
  return Union(Speaker(p), Cross(p, {176, 128}, 26, 11));
}

// Each bar's centre and half height add up to 204, the common foot: to make one taller, raise its
// centre by as much as its half height grows.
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

host::SpriteImage ScoreIcon(Canvas& canvas, std::string_view name) {
  return ColourIcon(canvas, name, {Solid(StarGlyph, {1.0f, 0.80f, 0.22f}, 8.0f)});
}

// The count must match the rows: with too few, the remaining entries would compile with a null
// `draw`.
constexpr std::array<IconDrawing, 18> ICONS{{
    {SpriteNames::ICON_PLAY, White<PlayGlyph>},
    {SpriteNames::ICON_PAUSE, White<PauseGlyph>},
    {SpriteNames::ICON_SOUND_ON, White<SoundOnGlyph>},
    {SpriteNames::ICON_SOUND_OFF, White<SoundOffGlyph>},
    {SpriteNames::ICON_SETTINGS, White<Gear>},
    {SpriteNames::ICON_STATS, White<StatsGlyph>},
    {SpriteNames::ICON_QUIT, White<PowerGlyph>},
    {SpriteNames::ICON_BACK, White<BackGlyph>},
    {SpriteNames::ICON_MENU, White<HouseGlyph>},
    {SpriteNames::ICON_REPLAY, White<ReplayGlyph>},
    {SpriteNames::ICON_CLOSE, White<CloseGlyph>},
    {SpriteNames::ICON_NEXT, White<NextGlyph>},
    {SpriteNames::ICON_PREVIOUS, White<PreviousGlyph>},
    {SpriteNames::ICON_LEVEL, LevelIcon},
    {SpriteNames::ICON_SCORE, ScoreIcon},
    {SpriteNames::ICON_TIME, TimeIcon},
    {SpriteNames::ICON_ANSWER, AnswerIcon},
    {SpriteNames::ICON_SHAPES, ShapesIcon},
}};

}  // namespace

std::vector<Picture> IconPictures() {
  std::vector<Picture> all;
  for (const IconDrawing& icon : ICONS) {
    // Nothing is drawn yet. The lambda keeps a reference to its row, which stays valid after the
    // return because ICONS has static storage.
    all.push_back({icon.name, ICON_PIXELS, ICON_PIXELS, 1.0f,
                   [&icon](Canvas& canvas) { return icon.draw(canvas, icon.name); }});
  }
  return all;
}

}  // namespace content::art
