#pragma once
#include <cstdint>

#include "engine/Backend.h"
#include "engine/FrameIntervals.h"
#include "host/Clock.h"
#include "host/Time.h"

namespace engine {

/// The run's time as the scripts see it: the backend's millisecond tick, each frame's length
/// (clamped, and smoothed over the last frames), the frame number, and the fixed physics steps
/// that the frames' lengths add up to.
class FrameClock final : public host::Clock, public host::Time {
 public:
  /// Seconds of one physics step: 50 a second.
  static constexpr float FIXED_STEP = 1.0f / 50.0f;
  /// At most this many steps a frame, so that a stall cannot snowball.
  static constexpr int MAX_STEPS_PER_FRAME = 4;
  /// A longer frame (a stall, a debugger) counts as this long.
  static constexpr float MAX_FRAME_SECONDS = 0.25f;
  /// Frames the smoothed length is the mean of.
  static constexpr int SMOOTHED_FRAMES = 8;

  /// `backend` outlives the clock.
  explicit FrameClock(Backend& backend) : backend_(backend) {}

  /// Starts a frame at the backend's time. The first frame, with nothing before it, lasts a
  /// frame at `targetFrameRate`.
  void BeginFrame(int targetFrameRate);
  /// The physics steps due this frame; a stall's steps beyond MAX_STEPS_PER_FRAME are dropped.
  int TakeFixedSteps();
  /// Ends the frame: the next one gets the next number.
  void EndFrame() { ++frame_; }

  // host::Clock
  std::uint32_t TickCount() override { return backend_.TickCount(); }
  // host::Time
  float DeltaTime() const override { return deltaTime_; }
  float SmoothDeltaTime() const override { return smoothDeltaTime_; }
  std::uint64_t FrameCount() const override { return frame_; }
  float FixedDeltaTime() const override { return FIXED_STEP; }

  /// The real time from each frame's start to the next one's, unclamped: the hitches a player
  /// saw, for --stats. They start at the second frame's start, once the first picture is
  /// shown: the wait for that one is the start-up.
  const FrameIntervals& Intervals() const { return intervals_; }
  /// The interval that this frame's BeginFrame ended, in ms; negative when it counted none.
  double LastIntervalMs() const { return lastIntervalMs_; }

 private:
  Backend& backend_;
  std::uint64_t frame_ = 0;
  bool firstFrame_ = true;
  double lastFrameStart_ = 0;
  float deltaTime_ = 1.0f / 60.0f;
  float smoothDeltaTime_ = 1.0f / 60.0f;
  float recentFrames_[SMOOTHED_FRAMES] = {};
  int recentCount_ = 0;
  int recentNext_ = 0;
  double physicsAccumulator_ = 0;
  FrameIntervals intervals_;
  double lastIntervalMs_ = -1.0;
};

}  // namespace engine
