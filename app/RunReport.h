#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/FrameIntervals.h"

namespace app {

/// What a run leaves behind, for the lines a --stats or --bot run prints at its end. A long
/// run's figures should match a short one's: anything that grows with the games played leaks.
struct RunReport {
  double firstFrameSeconds = 0;  ///< From the start of main to the end of the first frame.
  std::size_t objects = 0;       ///< Live scene objects.
  std::size_t widgets = 0;
  std::size_t voices = 0;   ///< Sound sources' voices the engine has handed out and not freed.
  std::size_t banners = 0;  ///< Ad banners still held.
  /// Headless: voices whose state the silent device keeps.
  std::optional<std::size_t> silentVoices;
  /// In a window: mixer channels held by voices, and allocated in all.
  std::optional<std::size_t> channelsInUse;
  std::optional<std::size_t> channelsAllocated;
  long peakKiB = 0;  ///< Peak resident memory; 0 where the system does not tell.
  /// From each frame's start to the next one's: how many, how many over 20 and 25 ms, the
  /// 99th percentile and the longest, in ms.
  std::uint64_t intervals = 0;
  std::uint64_t over20Ms = 0;
  std::uint64_t over25Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  /// The longest over 20 ms, longest first, each with the frame it began with.
  std::vector<engine::SlowFrames::Frame> slowFrames;
  /// A window drawn on the CPU: pixels repainted and pixels changed, over `paintedFrames`.
  std::optional<long long> repaintedPixels;
  long long changedPixels = 0;
  std::uint64_t paintedFrames = 0;
};

/// The peak resident memory of this process so far, in KiB; 0 when unknown.
long PeakMemoryKiB();

/// A few lines, each starting "mathdrift: " and ending in a newline.
std::string DescribeRun(const RunReport& report);

}  // namespace app
