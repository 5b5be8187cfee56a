/*
 * Decodes a picture once, in the constructor, into a packed RGBA buffer that pixel lookups then
 * index without touching SDL again.
 */
#include "support/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace harness {

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Png::Png(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    error_ = IMG_GetError();
    return;
  }
  // Whatever the file's own format, its pixels are read as bytes in RGBA order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  width_ = rgba->w;
  height_ = rgba->h;
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  rgba_.resize(row * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    // SDL may pad its rows, so pitch can exceed width * 4; copying row by row drops the padding,
    // which At() relies on.
    std::memcpy(rgba_.data() + static_cast<std::size_t>(y) * row,
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  }
  SDL_FreeSurface(rgba);
  // Set last, so either early return leaves it false with error_ filled.
  loaded_ = true;
}

Rgba Png::At(int x, int y) const {
  // In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p =
      rgba_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x)) *
                         4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace harness
