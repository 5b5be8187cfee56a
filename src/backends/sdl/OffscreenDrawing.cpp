/*
 * Loads the font, then optionally a software renderer that borrows it; failure at either step
 * discards the whole object.
 */
#include "backends/sdl/OffscreenDrawing.h"

#include "backends/sdl/SurfaceRenderer.h"
#include "backends/sdl/TtfText.h"

namespace backends {

// Defined here because deleting through unique_ptr needs the complete types, which the header only
// forward-declares.
OffscreenDrawing::OffscreenDrawing() = default;
OffscreenDrawing::~OffscreenDrawing() = default;

std::unique_ptr<OffscreenDrawing> OffscreenDrawing::Create(const std::string& fontPath, int width,
                                                           int height, std::string& error) {
  std::unique_ptr<OffscreenDrawing> drawing(new OffscreenDrawing());
  drawing->text_ = TtfText::Create(fontPath, error);
  if (!drawing->text_) return nullptr;
  // A size such as 0 x 600 is no error: the result then measures text only.
  if (width > 0 && height > 0) {
    drawing->renderer_ = SurfaceRenderer::CreateSoftware(width, height, *drawing->text_);
    if (!drawing->renderer_) {
      error = "cannot create the software renderer for screenshots";
      return nullptr;
    }
  }
  return drawing;
}

engine::TextMeasure& OffscreenDrawing::Text() {
  // Not null, since Create returns no object without a font.
  return *text_;
}

engine::Renderer* OffscreenDrawing::GetRenderer() {
  return renderer_.get();
}

}  // namespace backends
