// Writes the page's icons, all from the game's one icon design: the plain icon at the sizes a
// browser shows, and full-bleed versions for launchers that cut their own shape out of an
// icon (Android's masks, iOS's home screen). Usage: mathdrift_icons OUT_DIR.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

#include "content/AppIcon.h"
#include "host/Sprites.h"

namespace {

// A launcher keeps the circle of 80% of the width; the design is shrunk to fit inside it.
constexpr float MASK_SAFE_SHARE = 0.8f;
// Rows a little inside the design's top and bottom edges, where it shows only its backdrop.
constexpr float BACKDROP_TOP = 0.08f;
constexpr float BACKDROP_BOTTOM = 0.92f;

bool Save(const host::SpriteImage& image, const std::string& path) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool saved = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved)
    std::cerr << "mathdrift_icons: cannot write " << path << ": " << IMG_GetError() << '\n';
  SDL_FreeSurface(surface);
  return saved;
}

// The design's backdrop carried to the edges, with the design shrunk into the safe circle.
host::SpriteImage FullBleed(int size) {
  const int inner = static_cast<int>(std::lround(size * MASK_SAFE_SHARE));
  const host::SpriteImage design = content::DrawAppIcon(inner);
  const auto pixel = [&](const host::SpriteImage& image, int x, int y) {
    return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  };
  const int topRow = static_cast<int>(inner * BACKDROP_TOP);
  const int bottomRow = static_cast<int>(inner * BACKDROP_BOTTOM);
  const std::uint8_t* top = pixel(design, inner / 2, topRow);
  const std::uint8_t* bottom = pixel(design, inner / 2, bottomRow);
  host::SpriteImage out = design;
  out.width = size;
  out.height = size;
  out.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
  out.name = "AppIconFullBleed";
  const int offset = (size - inner) / 2;
  for (int y = 0; y < size; ++y) {
    // The design's own gradient, carried on past its edges.
    const float t =
        static_cast<float>(y - offset - topRow) / static_cast<float>(bottomRow - topRow);
    for (int x = 0; x < size; ++x) {
      std::uint8_t* to = &out.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      float rgb[3];
      for (int c = 0; c < 3; ++c) {
        rgb[c] = std::clamp(top[c] + (bottom[c] - top[c]) * t, 0.0f, 255.0f);
      }
      const int dx = x - offset;
      const int dy = y - offset;
      if (dx >= 0 && dy >= 0 && dx < inner && dy < inner) {
        const std::uint8_t* from = pixel(design, dx, dy);
        const float alpha = from[3] / 255.0f;
        for (int c = 0; c < 3; ++c) rgb[c] = from[c] * alpha + rgb[c] * (1.0f - alpha);
      }
      for (int c = 0; c < 3; ++c) to[c] = static_cast<std::uint8_t>(std::lround(rgb[c]));
      to[3] = 255;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mathdrift_icons OUT_DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  for (int size : {32, 192, 512}) {
    if (!Save(content::DrawAppIcon(size), dir + "/icon-" + std::to_string(size) + ".png")) {
      return 1;
    }
  }
  if (!Save(FullBleed(512), dir + "/icon-maskable-512.png")) return 1;
  if (!Save(FullBleed(180), dir + "/icon-180.png")) return 1;
  return 0;
}
