// Writes the application icon, drawn by the game's own art code, as the desktop's files (the
// web page's icons are web/icons/MakeIcons.cpp's). Run by the build:
//
//   mathdrift_icons 16=out/16x16/apps/game.png 512=out/512x512/apps/game.png svg=out/game.svg
//
// Each argument is SIZE=FILE (a square PNG of SIZE pixels) or svg=FILE; folders are made.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "content/AppIcon.h"

namespace {

// At four bytes a pixel, the largest square takes 4096 * 4096 * 4 bytes, or 64 MiB.
constexpr int MAX_PIXELS = 4096;

bool WritePng(const host::SpriteImage& image, const std::string& path, std::string& error) {
  // The surface borrows the image's pixels instead of copying them, so the image must outlive it.
  // Rows are tightly packed: 512 pixels make a pitch of 2048 bytes.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!written) error = IMG_GetError();
  SDL_FreeSurface(surface);
  return written;
}

bool WriteOne(const std::string& argument, std::string& error) {
  // Splits at the first '=', so the file name may contain more of them; an empty side is refused.
  const auto equals = argument.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == argument.size()) {
    error = "expected SIZE=FILE or svg=FILE";
    return false;
  }
  const std::string kind = argument.substr(0, equals);
  const std::filesystem::path path = argument.substr(equals + 1);
  std::error_code ec;
  // A folder that cannot be made is not reported here; writing the file into it then fails.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (kind == "svg") {
    std::ofstream out(path, std::ios::binary);
    out << content::AppIconSvg();
    // Flushing here brings out a failed open or write while it can still be reported; the
    // destructor would swallow it.
    if (!out.flush()) {
      error = "cannot write " + path.string();
      return false;
    }
    return true;
  }
  char* end = nullptr;
  const long pixels = std::strtol(kind.c_str(), &end, 10);
  // "16px" leaves `end` at 'p' and is refused. A number too large for long is clamped by strtol
  // and fails the upper bound, so the cast to int below cannot overflow.
  if (*end != '\0' || pixels < 1 || pixels > MAX_PIXELS) {
    error = "the size must be a whole number of pixels from 1 to " + std::to_string(MAX_PIXELS);
    return false;
  }
  return WritePng(content::DrawAppIcon(static_cast<int>(pixels)), path.string(), error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: mathdrift_icons SIZE=FILE.png ... svg=FILE.svg ...\n";
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::string error;
    // The first failure ends the run; files already written stay.
    if (!WriteOne(argv[i], error)) {
      std::cerr << "mathdrift_icons: " << argv[i] << ": " << error << '\n';
      return 1;
    }
  }
  return 0;
}
