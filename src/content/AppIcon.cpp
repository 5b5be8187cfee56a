#include "content/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/ArtGeometry.h"

namespace content {
namespace {

using art::Rgb;
using art::Vec;

// Only outlines that SVG states exactly are used, so the two writers cannot drift apart.
enum class Outline {
  Box,     // points: top-left and bottom-right corners; radius: the corners' rounding
  Disc,    // points: the centre
  Stroke,  // points: the path, drawn with round caps and joins; radius: half the line's width
};

struct Part {
  Outline outline;
  std::vector<Vec> points;
  float radius;
};

// Parts painted as one figure (their union), in a vertical gradient across the figure's
// bounds, at `opacity`, moved by `offset`. Unlike the art's layers, which are any distance
// function, a figure is made of parts SVG can state, so that it can be written both ways.
struct Figure {
  std::vector<Part> parts;
  Rgb top;
  Rgb bottom;
  float opacity = 1.0f;
  Vec offset;
};

// Design units (APP_ICON_DESIGN_SIZE across), y down.
// The game's blue fading into its violet, as on the title banner's ornaments.
constexpr Rgb TILE_TOP{0.36f, 0.62f, 0.98f};
constexpr Rgb TILE_BOTTOM{0.58f, 0.42f, 0.92f};
constexpr Rgb TOKEN_YELLOW{1.0f, 0.78f, 0.22f};
constexpr Rgb BLACK{0.0f, 0.0f, 0.0f};

// A margin of a sixteenth puts the tile's edges on whole pixels at 16, 32, 48 ... px.
const Part TILE{Outline::Box, {{16, 16}, {240, 240}}, 50};
// A square-root sign, the game's one unusual operator: a short rising tick, the deep check
// and the bar, thick enough to be two pixels at 16 px.
const Part ROOT{Outline::Stroke, {{44, 146}, {62, 136}, {94, 200}, {136, 62}, {218, 62}}, 13};
// Under the bar sits a game token, its rim a darker band as on the shapes in play.
const Part TOKEN_RIM{Outline::Disc, {{176, 142}}, 38};
const Part TOKEN_FACE{Outline::Disc, {{176, 142}}, 30};

Figure Flat(std::vector<Part> parts, Rgb colour, float opacity = 1.0f, Vec offset = {}) {
  return {std::move(parts), colour, colour, opacity, offset};
}

std::vector<Figure> Design() {
  return {
      {{TILE}, TILE_TOP, TILE_BOTTOM, 1.0f, {}},
      Flat({ROOT, TOKEN_RIM}, BLACK, 0.22f, {0, 7}),
      Flat({ROOT}, art::WHITE),
      Flat({TOKEN_RIM}, art::Shade(TOKEN_YELLOW, 0.78f)),
      Flat({TOKEN_FACE}, TOKEN_YELLOW),
  };
}

// Signed distance in design units, negative inside.
float Distance(const Part& part, Vec p) {
  switch (part.outline) {
    case Outline::Box: {
      const Vec& a = part.points[0];
      const Vec half = (part.points[1] - a) * 0.5f;
      return art::SdBox(p, a + half, half, part.radius);
    }
    case Outline::Disc:
      return art::SdCircle(p, part.points[0], part.radius);
    case Outline::Stroke: {
      float nearest = std::numeric_limits<float>::infinity();
      for (std::size_t i = 1; i < part.points.size(); ++i) {
        nearest =
            std::min(nearest, art::SdCapsule(p, part.points[i - 1], part.points[i], part.radius));
      }
      return nearest;
    }
  }
  return std::numeric_limits<float>::infinity();
}

// Top and bottom of the figure's geometry, strokes' width left out, as SVG measures a
// bounding box.
std::pair<float, float> VerticalBounds(const Figure& figure) {
  float top = std::numeric_limits<float>::infinity();
  float bottom = -top;
  for (const Part& part : figure.parts) {
    const float reach = part.outline == Outline::Disc ? part.radius : 0.0f;
    for (const Vec& point : part.points) {
      top = std::min(top, point.y - reach);
      bottom = std::max(bottom, point.y + reach);
    }
  }
  return {top, bottom};
}

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  return text;
}

}  // namespace

host::SpriteImage DrawAppIcon(int pixels) {
  pixels = std::max(pixels, 1);
  const float unitsPerPixel = static_cast<float>(APP_ICON_DESIGN_SIZE) / pixels;
  const std::vector<Figure> figures = Design();
  // Premultiplied while the figures are laid on; straight alpha only at the end.
  std::vector<float> premultiplied(static_cast<std::size_t>(pixels) * pixels * 4, 0.0f);
  for (const Figure& figure : figures) {
    const auto [top, bottom] = VerticalBounds(figure);
    for (int y = 0; y < pixels; ++y) {
      for (int x = 0; x < pixels; ++x) {
        const Vec p{(x + 0.5f) * unitsPerPixel - figure.offset.x,
                    (y + 0.5f) * unitsPerPixel - figure.offset.y};
        float d = std::numeric_limits<float>::infinity();
        for (const Part& part : figure.parts) d = std::min(d, Distance(part, p));
        // One pixel of soft edge at the size drawn: sharp at 16 px, smooth at 512.
        const float coverage = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f);
        const float a = coverage * figure.opacity;
        if (a <= 0.0f) continue;
        const float t = bottom > top ? std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f) : 0.0f;
        const Rgb c = art::Mix(figure.top, figure.bottom, t);
        float* px = &premultiplied[(static_cast<std::size_t>(y) * pixels + x) * 4];
        const float keep = 1.0f - a;
        px[0] = c.r * a + px[0] * keep;
        px[1] = c.g * a + px[1] * keep;
        px[2] = c.b * a + px[2] * keep;
        px[3] = a + px[3] * keep;
      }
    }
  }
  host::SpriteImage image;
  image.name = "AppIcon";
  image.width = pixels;
  image.height = pixels;
  image.rgba.resize(premultiplied.size());
  for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
    const float a = premultiplied[i + 3];
    image.rgba[i + 3] = ToByte(a);
    if (image.rgba[i + 3] == 0) continue;
    for (int c = 0; c < 3; ++c) image.rgba[i + c] = ToByte(premultiplied[i + c] / a);
  }
  return image;
}

std::string AppIconSvg() {
  const std::vector<Figure> figures = Design();
  std::ostringstream svg;
  // Numbers in SVG take a dot, whatever the player's locale.
  svg.imbue(std::locale::classic());
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << APP_ICON_DESIGN_SIZE
      << "\" height=\"" << APP_ICON_DESIGN_SIZE << "\" viewBox=\"0 0 " << APP_ICON_DESIGN_SIZE
      << ' ' << APP_ICON_DESIGN_SIZE << "\">\n";
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& figure = figures[i];
    std::string paint = Hex(figure.top);
    if (Hex(figure.top) != Hex(figure.bottom)) {
      const auto [top, bottom] = VerticalBounds(figure);
      const std::string id = "layer" + std::to_string(i);
      svg << "  <linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\""
          << top << "\" x2=\"0\" y2=\"" << bottom << "\">\n"
          << "    <stop offset=\"0\" stop-color=\"" << Hex(figure.top) << "\"/>\n"
          << "    <stop offset=\"1\" stop-color=\"" << Hex(figure.bottom) << "\"/>\n"
          << "  </linearGradient>\n";
      paint = "url(#" + id + ")";
    }
    // A group's opacity applies to the figure as a whole, so overlapping parts do not darken.
    svg << "  <g opacity=\"" << figure.opacity << "\" transform=\"translate(" << figure.offset.x
        << ' ' << figure.offset.y << ")\">\n";
    for (const Part& part : figure.parts) {
      switch (part.outline) {
        case Outline::Box:
          svg << "    <rect x=\"" << part.points[0].x << "\" y=\"" << part.points[0].y
              << "\" width=\"" << part.points[1].x - part.points[0].x << "\" height=\""
              << part.points[1].y - part.points[0].y << "\" rx=\"" << part.radius << "\" fill=\""
              << paint << "\"/>\n";
          break;
        case Outline::Disc:
          svg << "    <circle cx=\"" << part.points[0].x << "\" cy=\"" << part.points[0].y
              << "\" r=\"" << part.radius << "\" fill=\"" << paint << "\"/>\n";
          break;
        case Outline::Stroke:
          svg << "    <polyline points=\"";
          for (std::size_t j = 0; j < part.points.size(); ++j) {
            svg << (j == 0 ? "" : " ") << part.points[j].x << ',' << part.points[j].y;
          }
          svg << "\" fill=\"none\" stroke=\"" << paint << "\" stroke-width=\"" << 2 * part.radius
              << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
          break;
      }
    }
    svg << "  </g>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace content
