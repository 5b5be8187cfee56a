#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/ScriptedInput.h"
#include "backends/headless/SilentAudio.h"
#include "backends/sdl/OffscreenDrawing.h"
#include "engine/Backend.h"

namespace backends {

/// The stand-in for a window: a virtual clock, scripted input, silent audio and, when asked,
/// a software renderer for screenshots. Runs are exactly repeatable: nothing here reads the
/// real time.
class HeadlessBackend final : public engine::Backend {
 public:
  struct Options {
    int width = 540;   ///< Screen pixels.
    int height = 960;  ///< Screen pixels.
    /// Virtual time of the first frame, in milliseconds.
    std::uint32_t startTickMs = 1000;
    /// Frame rate used when WaitForNextFrame is given none (<= 0).
    int framesPerSecond = 60;
    /// Draw every frame with the software renderer so screenshots can be saved.
    bool renderForScreenshots = false;
    /// The label font's file, which the caller chooses; Create fails without one.
    std::string fontPath;
    /// The local date and time at the first frame; the calendar then follows the virtual
    /// clock. A run that wants today's date passes it in.
    host::LocalDateTime localStart{{2026, 12, 25}, 9, 0, 0};
  };

  /// Virtual nanoseconds (10 microseconds) that every TickCount read moves the clock on, so a
  /// loop waiting for the tick to change ends after a hundred reads.
  static constexpr std::uint64_t TICK_READ_ADVANCE_NS = 10'000;

  /// nullptr and `error` when the font cannot be opened, the sizes are not positive or the
  /// software renderer cannot be made.
  static std::unique_ptr<HeadlessBackend> Create(const Options& options, std::string& error);

  /// The scripted events of `frame`, then those queued since the last call.
  engine::InputBatch PollInput(std::uint64_t frame) override;
  void QueuePointer(const engine::PointerEvent& event) override { queued_.push_back(event); }
  /// There is no display to keep awake; the policy is only remembered.
  void AllowScreenSleep(bool allowed) override { screenSleepAllowed_ = allowed; }
  bool ScreenSleepAllowed() const { return screenSleepAllowed_; }
  /// Start time plus the frames waited for plus the tick reads, in seconds.
  double NowSeconds() override;
  /// The virtual time in whole milliseconds, truncated to 32 bits; then moves the clock on by
  /// TICK_READ_ADVANCE_NS.
  std::uint32_t TickCount() override;
  /// The local start and the virtual seconds since, whole.
  host::LocalDateTime LocalNow() override;
  /// Moves the virtual clock on by one frame at `framesPerSecond`.
  void WaitForNextFrame(int framesPerSecond) override;

  host::Vec2 ScreenSize() const override;
  /// Keeps the text, as a clipboard would; true, unless sharing was refused.
  bool ShareText(const std::string& text) override {
    if (refuseShares_) return false;
    shared_ = text;
    return true;
  }
  /// What ShareText took last.
  const std::string& Shared() const { return shared_; }
  /// From now on ShareText takes nothing, as a page without a clipboard or a failed one would.
  void RefuseShares() { refuseShares_ = true; }
  /// The software renderer with renderForScreenshots, else nullptr.
  engine::Renderer* GetRenderer() override { return drawing_->GetRenderer(); }
  engine::TextMeasure& GetTextMeasure() override { return drawing_->Text(); }
  engine::AudioDevice& GetAudio() override { return *audio_; }

  /// The events PollInput hands out, by frame.
  ScriptedInput& Input() { return input_; }
  /// The silent audio device with its voice states.
  SilentAudio& Audio() { return *audio_; }

 private:
  explicit HeadlessBackend(const Options& options);

  Options options_;
  // Whole nanoseconds of virtual time; frames of a rate that does not divide a second carry
  // their remainder so that n frames at f fps advance exactly floor(n * 1e9 / f) ns.
  std::uint64_t nowNs_ = 0;
  std::uint64_t frameRemainder_ = 0;
  int remainderFps_ = 0;
  ScriptedInput input_;
  bool screenSleepAllowed_ = true;
  std::vector<engine::PointerEvent> queued_;
  std::string shared_;
  bool refuseShares_ = false;
  std::unique_ptr<OffscreenDrawing> drawing_;
  std::unique_ptr<SilentAudio> audio_;
};

}  // namespace backends
