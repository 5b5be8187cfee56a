/*
 * Runs the game on a virtual clock instead of real time. Waiting for a frame and reading the tick
 * count both move one nanosecond counter, from which the seconds, the date and the silent audio's
 * time are derived. Input comes from the script by frame number, joined by events queued from
 * code.
 */
#include "backends/headless/HeadlessBackend.h"

#include "host/Dates.h"

namespace backends {

namespace {
constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;
constexpr std::uint64_t NS_PER_MS = 1'000'000;
// The rate a run without any configured rate keeps.
constexpr int FALLBACK_FPS = 60;
}  // namespace

HeadlessBackend::HeadlessBackend(const Options& options)
    : options_(options), nowNs_(static_cast<std::uint64_t>(options.startTickMs) * NS_PER_MS) {}

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create(const Options& options,
                                                         std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error =
        "bad screen size " + std::to_string(options.width) + "x" + std::to_string(options.height);
    return nullptr;
  }
  std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend(options));
  const bool render = options.renderForScreenshots;
  backend->drawing_ = OffscreenDrawing::Create(options.fontPath, render ? options.width : 0,
                                               render ? options.height : 0, error);
  if (!backend->drawing_) return nullptr;
  HeadlessBackend* self = backend.get();
  // The raw pointer stays valid when the unique_ptr is returned, since the backend itself does not
  // move.
  backend->audio_ = std::make_unique<SilentAudio>([self] { return self->NowSeconds(); });
  return backend;
}

engine::InputBatch HeadlessBackend::PollInput(std::uint64_t frame) {
  engine::InputBatch batch;
  batch.pointer = input_.Take(frame);
  batch.app = input_.TakeApp(frame);
  batch.pointer.insert(batch.pointer.end(), queued_.begin(), queued_.end());
  queued_.clear();
  return batch;
}

host::LocalDateTime HeadlessBackend::LocalNow() {
  // The clock starts at startTickMs, not zero, so that offset is taken off first: with a start of
  // 1000 ms and a clock at 3.5 s, the date moves on by 2 whole seconds.
  const std::uint64_t elapsedNs =
      nowNs_ - static_cast<std::uint64_t>(options_.startTickMs) * NS_PER_MS;
  return host::SecondsLater(options_.localStart,
                            static_cast<std::int64_t>(elapsedNs / NS_PER_SECOND));
}

double HeadlessBackend::NowSeconds() {
  return static_cast<double>(nowNs_) / static_cast<double>(NS_PER_SECOND);
}

std::uint32_t HeadlessBackend::TickCount() {
  const auto ticks = static_cast<std::uint32_t>(nowNs_ / NS_PER_MS);
  // Advances after the value is taken, so the first read at a start of 1000 returns 1000.
  nowNs_ += TICK_READ_ADVANCE_NS;
  return ticks;
}

void HeadlessBackend::WaitForNextFrame(int framesPerSecond) {
  const int fps = framesPerSecond > 0            ? framesPerSecond
                  : options_.framesPerSecond > 0 ? options_.framesPerSecond
                                                 : FALLBACK_FPS;
  // The remainder is counted in fractions of the old rate and means nothing at a new one.
  if (fps != remainderFps_) {
    remainderFps_ = fps;
    frameRemainder_ = 0;
  }
  const auto rate = static_cast<std::uint64_t>(fps);
  nowNs_ += NS_PER_SECOND / rate;
  // At 60 fps each frame adds 16,666,666 ns and a remainder of 40. The remainder runs 40, 80, 60,
  // the last two each giving an extra nanosecond, so three frames take exactly 50,000,000 ns.
  frameRemainder_ += NS_PER_SECOND % rate;
  if (frameRemainder_ >= rate) {
    frameRemainder_ -= rate;
    ++nowNs_;
  }
}

host::Vec2 HeadlessBackend::ScreenSize() const {
  return {static_cast<float>(options_.width), static_cast<float>(options_.height)};
}

}  // namespace backends
