// Draws the page's icons from the game's own art: the play button of the main menu, a blue
// hexagon with the play glyph, on the menu's pale sky. Usage: mathdrift_icons OUT_DIR; writes
// icon-<size>.png for every size the page and its manifest name.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "content/Art.h"
#include "host/Sprites.h"

namespace {

constexpr int SIZES[] = {32, 180, 192, 512};
// The hexagon's share of the icon's width; its corners stay inside the circle that masked
// icons keep (80% of the width), so a launcher's mask never cuts them.
constexpr float BUTTON_SHARE = 0.78f;
constexpr float GLYPH_SHARE = 0.36f;
// The play button's tint in the main menu.
constexpr float BUTTON_TINT[3] = {0.51f, 0.823f, 1.0f};

// Keeps the pictures the art code registers, by name.
class Pictures final : public host::SpriteLibrary {
 public:
  const host::Sprite* Register(const host::SpriteImage& image) override {
    images_[image.name] = image;
    return nullptr;
  }
  const host::Sprite* Find(const std::string&) const override { return nullptr; }
  const host::SpriteImage* Image(const std::string& name) const {
    const auto found = images_.find(name);
    return found == images_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, host::SpriteImage> images_;
};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Straight-alpha sample between pixel centres, at a point given in 0..1 of the picture.
Rgba Sample(const host::SpriteImage& image, float u, float v) {
  const float x = std::clamp(u * image.width - 0.5f, 0.0f, image.width - 1.0f);
  const float y = std::clamp(v * image.height - 0.5f, 0.0f, image.height - 1.0f);
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, image.width - 1);
  const int y1 = std::min(y0 + 1, image.height - 1);
  const float fx = x - x0;
  const float fy = y - y0;
  Rgba out;
  const auto add = [&](int px, int py, float weight) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(py) * image.width + px) * 4];
    const float alpha = p[3] / 255.0f * weight;
    out.r += p[0] / 255.0f * alpha;
    out.g += p[1] / 255.0f * alpha;
    out.b += p[2] / 255.0f * alpha;
    out.a += alpha;
  };
  add(x0, y0, (1 - fx) * (1 - fy));
  add(x1, y0, fx * (1 - fy));
  add(x0, y1, (1 - fx) * fy);
  add(x1, y1, fx * fy);
  if (out.a > 0) {
    out.r /= out.a;
    out.g /= out.a;
    out.b /= out.a;
  }
  return out;
}

// Averages a few samples per icon pixel: the pictures are larger than most icons.
Rgba Area(const host::SpriteImage& image, float u0, float v0, float u1, float v1) {
  constexpr int STEPS = 4;
  Rgba sum;
  for (int j = 0; j < STEPS; ++j) {
    for (int i = 0; i < STEPS; ++i) {
      const Rgba s =
          Sample(image, u0 + (u1 - u0) * (i + 0.5f) / STEPS, v0 + (v1 - v0) * (j + 0.5f) / STEPS);
      sum.r += s.r * s.a;
      sum.g += s.g * s.a;
      sum.b += s.b * s.a;
      sum.a += s.a;
    }
  }
  if (sum.a > 0) {
    sum.r /= sum.a;
    sum.g /= sum.a;
    sum.b /= sum.a;
  }
  sum.a /= STEPS * STEPS;
  return sum;
}

void Over(Rgba& under, Rgba top) {
  under.r = top.r * top.a + under.r * (1 - top.a);
  under.g = top.g * top.a + under.g * (1 - top.a);
  under.b = top.b * top.a + under.b * (1 - top.a);
  under.a = 1;
}

// Lays `image` over the square of `share` of the icon's width about its centre; the pixel
// (x, y) of a `size` icon covers its own small square of that.
Rgba Layer(const host::SpriteImage& image, int size, int x, int y, float share) {
  const float from = 0.5f - share / 2;
  const auto u = [&](int at) { return (static_cast<float>(at) / size - from) / share; };
  const float u0 = u(x);
  const float u1 = u(x + 1);
  const float v0 = u(y);
  const float v1 = u(y + 1);
  if (u1 <= 0 || u0 >= 1 || v1 <= 0 || v0 >= 1) return {};
  return Area(image, u0, v0, u1, v1);
}

bool WriteIcon(const Pictures& pictures, int size, const std::string& path) {
  const host::SpriteImage* sky = pictures.Image("Background");
  const host::SpriteImage* button = pictures.Image("Hexagon");
  const host::SpriteImage* glyph = pictures.Image("Icon.Play");
  if (sky == nullptr || button == nullptr || glyph == nullptr) {
    std::cerr << "mathdrift_icons: the art has no Background, Hexagon or Icon.Play\n";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  // The sky's top square: the pale gradient the menu starts with.
  const float skyShare = static_cast<float>(sky->width) / sky->height;
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < size; ++x) {
      Rgba pixel = Area(*sky, static_cast<float>(x) / size, skyShare * y / size,
                        static_cast<float>(x + 1) / size, skyShare * (y + 1) / size);
      Rgba hexagon = Layer(*button, size, x, y, BUTTON_SHARE);
      hexagon.r *= BUTTON_TINT[0];
      hexagon.g *= BUTTON_TINT[1];
      hexagon.b *= BUTTON_TINT[2];
      Over(pixel, hexagon);
      Over(pixel, Layer(*glyph, size, x, y, GLYPH_SHARE));
      const float channels[3] = {pixel.r, pixel.g, pixel.b};
      for (int c = 0; c < 3; ++c) {
        row[x * 4 + c] =
            static_cast<std::uint8_t>(std::lround(std::clamp(channels[c], 0.0f, 1.0f) * 255));
      }
      row[x * 4 + 3] = 255;
    }
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved)
    std::cerr << "mathdrift_icons: cannot write " << path << ": " << IMG_GetError() << '\n';
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mathdrift_icons OUT_DIR\n";
    return 2;
  }
  Pictures pictures;
  content::RegisterArt(pictures);
  for (int size : SIZES) {
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    if (!WriteIcon(pictures, size, path)) return 1;
  }
  return 0;
}
