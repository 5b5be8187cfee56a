#pragma once
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace backends {

class TtfText;
class SurfaceRenderer;

/// What a run without a window draws and measures with: the label font's real metrics and,
/// when asked, a software renderer in memory using the same font. Neither needs a display, and
/// the caller sees them only through the engine's contract.
class OffscreenDrawing final {
 public:
  /// Opens the font at `fontPath`; with `width` and `height` both positive, also makes a
  /// renderer of that many pixels. nullptr and `error` when the font cannot be opened or the
  /// renderer cannot be made.
  static std::unique_ptr<OffscreenDrawing> Create(const std::string& fontPath, int width,
                                                  int height, std::string& error);
  ~OffscreenDrawing();
  OffscreenDrawing(const OffscreenDrawing&) = delete;
  OffscreenDrawing& operator=(const OffscreenDrawing&) = delete;

  engine::TextMeasure& Text();
  /// nullptr when no size was given.
  engine::Renderer* GetRenderer();

 private:
  OffscreenDrawing();

  // The renderer draws its labels with the font, so it goes first.
  std::unique_ptr<TtfText> text_;
  std::unique_ptr<SurfaceRenderer> renderer_;
};

}  // namespace backends
