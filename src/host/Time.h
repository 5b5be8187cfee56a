#pragma once
#include <cstdint>

namespace host {

/// Frame timing as the scripts see it. Values change only between frames.
class Time {
 public:
  virtual ~Time() = default;

  /// Duration of the last frame in seconds (on the first frame: one target frame).
  virtual float DeltaTime() const = 0;

  /// A running average of recent frame durations, in seconds; steadier than DeltaTime.
  virtual float SmoothDeltaTime() const = 0;

  /// Frames started since the application began; the first frame is 0.
  virtual std::uint64_t FrameCount() const = 0;

  /// Length of one fixed physics step in seconds (1/50).
  virtual float FixedDeltaTime() const = 0;
};

}  // namespace host
