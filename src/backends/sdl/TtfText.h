#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Backend.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace backends {

/// Real font metrics and glyph rasterising with SDL2_ttf. Needs no window, so the headless
/// backend measures labels exactly as the window does.
class TtfText final : public engine::TextMeasure {
 public:
  /// Opens the TrueType font at `path`. Returns nullptr and fills `error` when `path` is empty,
  /// SDL2_ttf cannot start or the file cannot be opened as a font.
  static std::unique_ptr<TtfText> Create(const std::string& path, std::string& error);

  ~TtfText() override;
  TtfText(const TtfText&) = delete;
  TtfText& operator=(const TtfText&) = delete;

  /// Measures remembered at once; beyond them the memory starts afresh.
  static constexpr std::size_t MEASURES_KEPT = 2048;

  /// Width and height in pixels of UTF-8 `text` at `fontSize` pixels; (0, 0) for sizes <= 0.
  /// Remembered per text and size.
  host::Vec2 Measure(const std::string& text, int fontSize) override;

  /// The font at `fontSize` pixels, opened on first use and kept until destruction; nullptr
  /// for sizes <= 0 or when it cannot be opened. Owned by this object.
  TTF_Font* FontAt(int fontSize);

  /// `text` in white on transparent (straight alpha), for tinting by the renderer. nullptr for
  /// empty text, sizes <= 0 or failure. The caller frees it with SDL_FreeSurface.
  SDL_Surface* Rasterise(const std::string& text, int fontSize);

  /// The pixel size to rasterise `text` at when layout measured it at `fontSize` and it is shown
  /// `scale` times as large: the scaled size, or up to two sizes less where hinting at the
  /// scaled size would come out wider than the layout's measure scaled, so that a line filling
  /// its box never runs past it. Remembered per scale, size and text.
  int ShownSize(const std::string& text, int fontSize, float scale);

  /// The font file in use.
  const std::string& FontPath() const { return path_; }

 private:
  explicit TtfText(std::string path) : path_(std::move(path)) {}
  /// The font at `fontSize`, from the bytes held if there are any, else from its file.
  TTF_Font* Open(int fontSize) const;
  /// A font at `fontSize` to measure with: the one opened at that size for drawing if there
  /// is one, else the one font kept for measuring, set to that size.
  TTF_Font* MeasuringFont(int fontSize);

  std::string path_;
  /// The font file whole, which every font opened reads from; empty where it is read as a file.
  std::string bytes_;
  std::unordered_map<int, TTF_Font*> fonts_;
  TTF_Font* measuring_ = nullptr;
  int measuringSize_ = 0;
  std::unordered_map<std::string, int> shownSizes_;
  std::unordered_map<std::string, host::Vec2> measures_;
};

}  // namespace backends
