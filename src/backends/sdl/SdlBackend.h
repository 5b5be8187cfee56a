#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/CanvasRenderer.h"
#include "backends/sdl/MixerAudio.h"
#include "backends/sdl/RendererChoice.h"
#include "backends/sdl/TtfText.h"
#include "backends/software/CanvasView.h"
#include "engine/Backend.h"
#include "host/Sprites.h"

struct SDL_Window;
union SDL_Event;

namespace backends {

/// The window driver: an SDL2 window showing the game's fixed canvas at any size, mouse,
/// touch and keys, the real clock, SDL2_ttf text and SDL2_mixer sound. Main thread only; one
/// at a time.
class SdlBackend final : public engine::Backend {
 public:
  using RendererChoice = backends::RendererChoice;

  struct Options {
    int width = 540;   ///< Window width in screen points, unless fitToDisplay.
    int height = 960;  ///< Window height in screen points, unless fitToDisplay.
    /// Open portrait, about 90% of the usable height of the display, wholly on it.
    bool fitToDisplay = false;
    /// Start in desktop fullscreen (F11 and Alt+Enter toggle it).
    bool fullscreen = false;
    bool resizable = true;
    /// Present in step with the display; frames are then paced by the display.
    bool vsync = true;
    RendererChoice renderer = RendererChoice::Auto;
    std::string title = "Mathdrift";
    /// The label font's file, which the caller chooses; Create fails without one.
    std::string fontPath;
    /// The window's icon, straight-alpha RGBA; none when empty.
    host::SpriteImage icon;
  };

  /// The error Create gives when SDL found no display and fell back to drawing off-screen
  /// without being asked to.
  static constexpr std::string_view NO_DISPLAY_ERROR =
      "no display found: run with --headless, or set SDL_VIDEODRIVER=offscreen to render "
      "off-screen";

  /// Opens the window. Returns nullptr and fills `error` when SDL cannot start, no display is
  /// found (NO_DISPLAY_ERROR), or the window, renderer or font cannot be made. With
  /// SDL_VIDEODRIVER=offscreen set, draws off-screen with the software renderer. The canvas
  /// is fixed from the window's first drawable size.
  static std::unique_ptr<SdlBackend> Create(const Options& options, std::string& error);

  /// True when SDL chose the off-screen driver `chosenDriver` although `requestedDrivers` (the
  /// value of SDL_VIDEODRIVER, nullptr when unset) did not ask for it.
  static bool FellBackToOffscreen(std::string_view chosenDriver, const char* requestedDrivers);

  /// The window size that fits a display's usable area of `usable` points: portrait 9:16, about
  /// 90% of its height, narrower if the area is narrow.
  static host::Vec2 FittedWindowSize(host::Vec2 usable);

  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  /// Mouse (left button) and touch (first finger) as pointer events in canvas pixels, origin
  /// lower-left (a press in a band beside the canvas is dropped), the window's life and the
  /// keys that stand for buttons as app events, then the pointer events queued since the last
  /// call; a closed window sets quitRequested.
  engine::InputBatch PollInput(std::uint64_t frame) override;
  void QueuePointer(const engine::PointerEvent& event) override { queued_.push_back(event); }
  void AllowScreenSleep(bool allowed) override;
  /// On the desktop, SDL's clipboard; in a browser, the page's clipboard and its share sheet.
  bool ShareText(const std::string& text) override;
  /// Seconds since Create, from the performance counter, without the time the window spent
  /// hidden: a game that nobody could see did not live through it.
  double NowSeconds() override;
  /// Milliseconds since SDL started, truncated to 32 bits.
  std::uint32_t TickCount() override;
  /// Sleeps (never spins) until the next frame is due at `framesPerSecond`; with vsync only
  /// when the frame came in far too early. While the window is hidden, waits for an event.
  void WaitForNextFrame(int framesPerSecond) override;

  /// The canvas size in pixels, fixed for the run whatever the window does.
  host::Vec2 ScreenSize() const override { return view_.canvas; }
  engine::Renderer* GetRenderer() override { return renderer_.get(); }
  engine::TextMeasure& GetTextMeasure() override { return *text_; }
  engine::AudioDevice& GetAudio() override { return *audio_; }

  /// The mixer, for its Describe() line.
  MixerAudio& Audio() { return *audio_; }
  /// The renderer, for its capabilities.
  CanvasRenderer& WindowRenderer() { return *renderer_; }
  SDL_Window* Window() const { return window_; }
  /// How the canvas is shown on the window now.
  const CanvasView& View() const { return view_; }
  bool IsFullscreen() const;
  /// Whether the window is hidden or minimised.
  bool IsHidden() const { return hidden_; }
  /// One line for the log: the renderer in use and why.
  const std::string& RendererDescription() const { return rendererDescription_; }

 private:
  SdlBackend() = default;
  bool MakeRenderer(const Options& options, bool offscreen, std::string& error);
  void UpdateView();
  void ToggleFullscreen();
  /// On a display with no window manager, does its part of entering or leaving fullscreen.
  void StandInForFullscreen(bool entering);
  void SetHidden(bool hidden, std::uint32_t eventTicksMs, engine::InputBatch& batch);
  void ReadWindowEvent(const SDL_Event& event, engine::InputBatch& batch);
  void ReadKey(const SDL_Event& event, engine::InputBatch& batch);
  /// Window points to device pixels.
  host::Vec2 ToDevice(float windowX, float windowY) const;
  /// Device pixels to the engine's canvas pixels from the bottom.
  static host::Vec2 FromTop(host::Vec2 canvasPoint, const CanvasView& view);

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<TtfText> text_;
  std::unique_ptr<CanvasRenderer> renderer_;
  std::unique_ptr<MixerAudio> audio_;
  std::vector<engine::PointerEvent> queued_;
  CanvasView view_;
  host::Vec2 windowSize_;
  /// The window's place and size before fullscreen, in screen points.
  struct Place {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;
  /// Whether the X display has no window manager to act on fullscreen requests.
  bool bareDesktop_ = false;
  std::string rendererDescription_;
  std::uint64_t counterStart_ = 0;
  std::uint64_t lastFrameCounter_ = 0;
  std::uint64_t nextFrameCounter_ = 0;
  bool hidden_ = false;
  std::uint64_t hiddenSince_ = 0;
  std::uint64_t hiddenTotal_ = 0;  ///< Counter ticks spent hidden.
  double lastNow_ = 0.0;
  std::int64_t primaryFinger_ = -1;  ///< The finger that drives the pointer; -1 when none.
  bool pointerOnCanvas_ = false;     ///< Whether the press being held began on the canvas.
};

}  // namespace backends
