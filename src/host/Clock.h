#pragma once
#include <cstdint>

namespace host {

/// The host's monotonic millisecond tick count.
class Clock {
 public:
  virtual ~Clock() = default;

  /// Milliseconds since an arbitrary start, truncated to 32 bits; never goes backwards.
  /// Callable at any time from the main thread. Code that waits for the tick to move on
  /// (the round builder does) relies on it advancing while code runs, also on a virtual clock.
  virtual std::uint32_t TickCount() = 0;
};

}  // namespace host
