#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/CanvasRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace backends {

class TtfText;

/// Draws the engine's frames through an SDL_Renderer: a window's (the GPU's, or the browser's
/// WebGL), or a software one on an off-screen surface. Text is rasterised at its shown size and
/// pictures sampled from the level of detail nearest it. Main thread only.
class SdlRenderer final : public CanvasRenderer {
 public:
  /// Rasterised labels kept between frames, least recently drawn evicted first.
  static constexpr std::size_t TEXT_CACHE_CAPACITY = 128;

  /// An accelerated renderer for `window`, which must outlive it, synchronised to the display
  /// when `vsync`; SDL_RENDER_DRIVER may still name SDL's software one, which IsSoftware then
  /// tells. nullptr and `error` when there is none.
  static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool vsync, TtfText& text,
                                                      std::string& error);

  /// A software renderer on an off-screen RGBA surface of `width` x `height` pixels; needs no
  /// display. nullptr when the sizes are not positive or SDL cannot make it. `text` must
  /// outlive the renderer.
  static std::unique_ptr<SdlRenderer> CreateSoftware(int width, int height, TtfText& text);

  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void UploadSprite(const host::Sprite& sprite, const host::SpriteImage& image) override;
  void SetBandColors(host::Color top, host::Color bottom) override { bands_ = {top, bottom}; }
  void BeginFrame(host::Color clear) override;
  void DrawTriangles(const host::Sprite* sprite,
                     const std::vector<engine::Vertex>& vertices) override;
  void DrawSprite(const host::Sprite* sprite, const host::Rect& rect, float clockwiseDegrees,
                  host::Color tint) override;
  void DrawText(const std::string& text, float x, float y, int fontSize,
                host::Color color) override;
  void EndFrame() override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;

  void SetView(const CanvasView& view) override { view_ = view; }
  const CanvasView& View() const override { return view_; }
  /// Size in pixels of what is drawn (the window's drawable size on high-DPI screens).
  host::Vec2 OutputSize() const override;
  bool IsVsync() const override { return vsync_; }
  bool IsSoftware() const override { return software_; }
  /// The SDL renderer's own name ("opengl", "software", ...).
  std::string Name() const;
  /// Labels currently held as textures.
  std::size_t CachedTextCount() const { return textLru_.size(); }

 private:
  struct CachedText {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, TtfText& text);
  const CachedText* FindOrRasterise(const std::string& text, int fontSize);
  /// The bands around `canvas`, in the colours set for them.
  void DrawBands(const host::Rect& canvas);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  ///< Owned off-screen surface; nullptr for a window.
  TtfText& text_;
  CanvasView view_;
  std::optional<BandColors> bands_;
  bool vsync_ = false;
  bool software_ = false;
  // Each sprite at its own size and then halved down to a small one: a picture drawn small
  // samples a level near its drawn size, which keeps it smooth and costs the software
  // renderer far less when it turns it.
  std::unordered_map<const host::Sprite*, std::vector<SDL_Texture*>> sprites_;
  SDL_Texture* LevelFor(const std::vector<SDL_Texture*>& levels, float drawnWidth) const;
  std::list<CachedText> textLru_;  ///< Most recently drawn first.
  std::unordered_map<std::string, std::list<CachedText>::iterator> textIndex_;
  std::vector<SDL_Vertex> scratch_;
};

}  // namespace backends
