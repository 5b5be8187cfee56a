#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/MixerAudio.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/TtfText.h"
#include "engine/Backend.h"
#include "host/Sprites.h"

struct SDL_Window;

namespace backends {

/// The window driver: an SDL2 window with its renderer, mouse and touch input, the real clock,
/// SDL2_ttf text and SDL2_mixer sound. Main thread only; one at a time.
class SdlBackend final : public engine::Backend {
 public:
  struct Options {
    int width = 540;   ///< Window width in screen points.
    int height = 960;  ///< Window height in screen points.
    bool resizable = true;
    /// Present in step with the display; frames are then paced by the display.
    bool vsync = true;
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
  /// SDL_VIDEODRIVER=offscreen set, draws off-screen with the software renderer.
  static std::unique_ptr<SdlBackend> Create(const Options& options, std::string& error);

  /// True when SDL chose the off-screen driver `chosenDriver` although `requestedDrivers` (the
  /// value of SDL_VIDEODRIVER, nullptr when unset) did not ask for it.
  static bool FellBackToOffscreen(std::string_view chosenDriver, const char* requestedDrivers);

  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  /// Mouse (left button) and touch (first finger) as pointer events in renderer pixels, origin
  /// lower-left, then the events queued since the last call; a closed window sets
  /// quitRequested.
  engine::InputBatch PollInput(std::uint64_t frame) override;
  void QueuePointer(const engine::PointerEvent& event) override { queued_.push_back(event); }
  void AllowScreenSleep(bool allowed) override;
  /// Seconds since Create, from the performance counter.
  double NowSeconds() override;
  /// Milliseconds since SDL started, truncated to 32 bits.
  std::uint32_t TickCount() override;
  /// With vsync, waits only when the frame came in far too early; otherwise sleeps to hold
  /// `framesPerSecond`.
  void WaitForNextFrame(int framesPerSecond) override;

  /// The drawable size in pixels; follows window resizes.
  host::Vec2 ScreenSize() const override { return screenSize_; }
  engine::Renderer* GetRenderer() override { return renderer_.get(); }
  engine::TextMeasure& GetTextMeasure() override { return *text_; }
  engine::AudioDevice& GetAudio() override { return *audio_; }

  /// The mixer, for its Describe() line.
  MixerAudio& Audio() { return *audio_; }
  /// The renderer, for its capabilities.
  SdlRenderer& WindowRenderer() { return *renderer_; }

 private:
  SdlBackend() = default;
  void UpdateScreenSize();
  host::Vec2 ToScreen(float windowX, float windowY) const;

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<TtfText> text_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<MixerAudio> audio_;
  std::vector<engine::PointerEvent> queued_;
  host::Vec2 screenSize_;
  host::Vec2 windowSize_;
  std::uint64_t counterStart_ = 0;
  std::uint64_t lastFrameCounter_ = 0;
  std::uint64_t nextFrameCounter_ = 0;
  std::int64_t primaryFinger_ = -1;  ///< The finger that drives the pointer; -1 when none.
};

}  // namespace backends
