#include "backends/sdl/TtfText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/DataFile.h"

namespace backends {

namespace {
// Opened once to prove the file is a usable font before the first real size is asked for.
constexpr int PROBE_FONT_SIZE = 16;
}  // namespace

std::unique_ptr<TtfText> TtfText::Create(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no font file given for the labels";
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
    return nullptr;
  }
  // From here the destructor balances TTF_Init, also on the failure path below.
  std::unique_ptr<TtfText> text(new TtfText(path));
  // FreeType reads the font as it loads each glyph, which from a file is a seek and a read a
  // glyph: two fifths of the time a title took to fit its box at thirty sizes. Held in memory
  // those are copies. A file too large to hold, or one that cannot be read here, is opened
  // as a file, whose error then says what is wrong with it.
  std::string readError;
  if (!engine::ReadDataFile(path, "the font", text->bytes_, readError)) text->bytes_.clear();
  if (text->FontAt(PROBE_FONT_SIZE) == nullptr) {
    error = "cannot open font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  return text;
}

TtfText::~TtfText() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (measuring_ != nullptr) TTF_CloseFont(measuring_);
  TTF_Quit();
}

TTF_Font* TtfText::FontAt(int fontSize) {
  if (fontSize <= 0) return nullptr;
  if (auto it = fonts_.find(fontSize); it != fonts_.end()) return it->second;
  TTF_Font* font = Open(fontSize);
  // A failed size is not cached, so the error stays visible on the next attempt.
  if (font != nullptr) fonts_.emplace(fontSize, font);
  return font;
}

TTF_Font* TtfText::Open(int fontSize) const {
  if (bytes_.empty()) return TTF_OpenFont(path_.c_str(), fontSize);
  SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  return source != nullptr ? TTF_OpenFontRW(source, 1, fontSize) : nullptr;
}

TTF_Font* TtfText::MeasuringFont(int fontSize) {
  // A label fitted to its box is measured at every size from its own down to one that fits,
  // thirty or more for a long title. Opening the font at each size read and parsed the file
  // each time, 0.3 ms or more a size in the frame that showed the label, and kept every size
  // open; one font set to each size in turn measures the same, for next to nothing.
  if (auto it = fonts_.find(fontSize); it != fonts_.end()) return it->second;
  if (measuring_ == nullptr) {
    measuring_ = Open(fontSize);
    if (measuring_ == nullptr) return nullptr;
    measuringSize_ = fontSize;
  }
  if (measuringSize_ != fontSize) {
    if (TTF_SetFontSize(measuring_, fontSize) != 0) return nullptr;
    measuringSize_ = fontSize;
  }
  return measuring_;
}

host::Vec2 TtfText::Measure(const std::string& text, int fontSize) {
  if (fontSize <= 0) return {};
  // Layouts and banners measure the same few texts every frame; laying their glyphs out again
  // each time was a twentieth of an idle menu's work.
  std::string key = std::to_string(fontSize) + ':' + text;
  if (auto it = measures_.find(key); it != measures_.end()) return it->second;
  TTF_Font* font = MeasuringFont(fontSize);
  if (font == nullptr) return {};
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return {};
  const host::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
  // A bound on what a long run keeps: every text of a few screens, at a few sizes.
  if (measures_.size() >= MEASURES_KEPT) measures_.clear();
  measures_.emplace(std::move(key), size);
  return size;
}

SDL_Surface* TtfText::Rasterise(const std::string& text, int fontSize) {
  if (text.empty()) return nullptr;
  TTF_Font* font = FontAt(fontSize);
  if (font == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  return TTF_RenderUTF8_Blended(font, text.c_str(), white);
}

int TtfText::ShownSize(const std::string& text, int fontSize, float scale) {
  const int scaled =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  if (scale == 1.0f || fontSize <= 0) return scaled;
  std::string key = std::to_string(scale) + ':' + std::to_string(fontSize) + ':' + text;
  if (auto it = shownSizes_.find(key); it != shownSizes_.end()) return it->second;
  const float limit = Measure(text, fontSize).x * scale + 0.5f;
  int size = scaled;
  while (size > 1 && size > scaled - 3 && Measure(text, size).x > limit) --size;
  // A bound on what a long run keeps: the labels of a few screens at a few scales.
  if (shownSizes_.size() >= 1024) shownSizes_.clear();
  shownSizes_.emplace(std::move(key), size);
  return size;
}

}  // namespace backends
