#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/CanvasRenderer.h"
#include "backends/sdl/SurfaceTarget.h"
#include "backends/sdl/TextMasks.h"
#include "backends/software/DamageRegion.h"
#include "backends/software/FrameRecord.h"
#include "backends/software/SpriteCache.h"

struct SDL_Window;

namespace backends {

class TtfText;

/// Draws the engine's frames on the CPU straight into 32-bit pixels: a window's own surface or
/// an off-screen one. Each frame's draw calls are recorded and compared with the last frame's;
/// only the pixels they change are repainted and handed to the screen, so a still menu costs
/// next to nothing. Pictures are kept premultiplied at the exact size they are drawn at, so
/// most draws are blits; turned ones are sampled bilinearly over their own outline. Main
/// thread only.
class SurfaceRenderer final : public CanvasRenderer {
 public:
  /// Share of the output beyond which a frame is repainted whole rather than piece by piece.
  static constexpr double FULL_REPAINT_SHARE = 0.75;

  /// A renderer drawing into `window`'s surface (which it fetches again whenever the window's
  /// size changes); `window` must outlive it, as must `text`. nullptr and `error` when the
  /// window has no surface SDL can give.
  static std::unique_ptr<SurfaceRenderer> CreateForWindow(SDL_Window* window, TtfText& text,
                                                          std::string& error);
  /// A renderer on an off-screen surface of `width` x `height` pixels; needs no display.
  /// nullptr when the sizes are not positive or SDL cannot make the surface.
  static std::unique_ptr<SurfaceRenderer> CreateSoftware(int width, int height, TtfText& text);

  ~SurfaceRenderer() override;
  SurfaceRenderer(const SurfaceRenderer&) = delete;
  SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

  void UploadSprite(const host::Sprite& sprite, const host::SpriteImage& image) override;
  void SetBandColors(host::Color top, host::Color bottom) override;
  void BeginFrame(host::Color clear) override;
  void DrawTriangles(const host::Sprite* sprite,
                     const std::vector<engine::Vertex>& vertices) override;
  void DrawSprite(const host::Sprite* sprite, const host::Rect& rect, float clockwiseDegrees,
                  host::Color tint) override;
  /// A share of a big copy at a time, so that no slack between frames is overrun.
  static constexpr std::size_t PREPARE_STEP_PIXELS = 200'000;
  bool PrepareSprite(const host::Sprite* sprite, const host::Rect& rect, float clockwiseDegrees,
                     host::Color tint) override;
  void DrawText(const std::string& text, float x, float y, int fontSize,
                host::Color color) override;
  /// Repaints what changed since the last frame and presents just that.
  void EndFrame() override;
  /// The whole output, bands included, as an opaque PNG. A frame begun and not yet ended is
  /// painted first.
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  /// The whole output as opaque RGBA, 4 bytes a pixel, rows top to bottom; empty when nothing
  /// was drawn yet. A frame begun and not yet ended is painted first.
  std::vector<std::uint8_t> ReadRgba();

  void SetView(const CanvasView& view) override { nextView_ = view; }
  const CanvasView& View() const override { return nextView_; }
  host::Vec2 OutputSize() const override { return surface_->OutputSize(); }
  bool IsVsync() const override { return false; }
  bool IsSoftware() const override { return true; }

  /// What the last painted frame repainted.
  struct Repaint {
    long long pixels = 0;   ///< Pixels repainted, bands included.
    std::size_t rects = 0;  ///< Rectangles repainted (and presented).
    bool whole = false;     ///< The whole output was repainted.
    /// Pixels whose colour the frame changed; counted only while SetCountChanges is on.
    long long changed = 0;
  };
  const Repaint& LastRepaint() const { return lastRepaint_; }

  /// With false, every frame is repainted whole (to compare, and to check the repairs).
  void SetDamageTracking(bool enabled) { damageTracking_ = enabled; }
  /// With false, the scalar pixel loops run even where SSE2 is there.
  void SetSimd(bool enabled) { simd_ = target_.simd = enabled; }
  /// With false, turned pictures are tinted sample by sample as they are drawn rather than
  /// once ahead (to compare: each way rounds its own, a level apart at most).
  void SetTintAhead(bool enabled) { tintAhead_ = enabled; }
  /// The next frame repaints and presents the whole output (its pixels were lost).
  void InvalidateAll() { shownValid_ = false; }
  /// With true, each frame also counts the pixels whose colour it changed
  /// (LastRepaint().changed), at the cost of keeping and comparing what it repaints.
  void SetCountChanges(bool enabled) { countChanges_ = enabled; }

  std::size_t CachedTextCount() const { return texts_.Count(); }
  const SpriteCache& Sprites() const { return sprites_; }

 private:
  /// Drawn positions are kept to a quarter of a device pixel: finer changes are not worth a
  /// repaint.
  static constexpr double SNAP = 4.0;
  SurfaceRenderer(std::unique_ptr<SurfaceTarget> surface, TtfText& text);
  bool AcquireTarget();
  IRect CanvasPixels(const CanvasView& view) const;
  void Render();
  void Paint(const IRect& rect);
  /// What lies behind every picture in `rect`: the clear colour on the canvas, the bands'
  /// colours around it.
  void FillBehind(const IRect& rect);
  /// Paint, counting the pixels it changes while counting is on.
  void PaintCounted(const IRect& rect);
  void Replay(const Command& command, const IRect& clip);
  void ReplaySprite(const SpriteDraw& draw, const IRect& clip);
  /// A recorded sprite draw as the pixels it samples, the map from the output to them and the
  /// tint still to apply as they are drawn; with `make` false, no copy is made for it, and the
  /// picture is empty when there is none.
  struct Sampled {
    SpriteCache::Picture picture;
    AffineMap map;
    Tint tint;
  };
  Sampled Sample(const SpriteDraw& draw, bool make);
  /// Damage for a command of `frame` that the other frame does not have.
  void AddDrawn(const FrameRecord& frame, const Command& command);
  /// Damage for a picture of the frame shown drawn through another map in the new one.
  void AddMoved(const Command& before, const Command& now);
  void RecordTurned(SpriteDraw draw, double centreX, double centreY, double drawnWidth,
                    double drawnHeight, double sourceWidth, double sourceHeight);

  std::unique_ptr<SurfaceTarget> surface_;
  RasterTarget target_;  ///< The surface's pixels as of the last BeginFrame.
  PixelLayout layout_;   ///< What the sprites and the recorded colours are laid out as.
  bool simd_ = true;
  bool tintAhead_ = true;

  TtfText& text_;
  TextMasks texts_;
  SpriteCache sprites_;
  CanvasView nextView_;

  // The frame being recorded and the one the pixels show now.
  FrameRecord recording_;
  FrameRecord shown_;
  CanvasView recordingView_;
  CanvasView shownView_;
  IRect canvasPixels_;
  std::uint32_t recordingClear_ = 0;
  std::uint32_t shownClear_ = 0;
  std::optional<BandColors> bands_;
  BandColors recordingBands_;
  BandColors shownBands_;
  bool shownValid_ = false;
  bool frameOpen_ = false;
  bool framePainted_ = false;
  bool damageTracking_ = true;
  bool countChanges_ = false;
  std::uint64_t frame_ = 0;
  std::vector<std::uint32_t> before_;  ///< What a counted repaint painted over.

  DamageRegion damage_;
  Pairing pairing_;
  std::vector<IRect> toPresent_;
  std::vector<RasterVertex> vertexScratch_;
  Repaint lastRepaint_;
};

}  // namespace backends
