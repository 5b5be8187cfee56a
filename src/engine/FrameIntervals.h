#pragma once
// How evenly the frames came: the time from each frame's start to the next one's, kept as a
// histogram so that a run of any length costs the same few kilobytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Frame intervals in milliseconds, to a tenth of a millisecond up to MAX_MS (longer ones count
/// in the last bin; the longest is kept exactly). Main thread only.
class FrameIntervals {
 public:
  static constexpr double BIN_MS = 0.1;
  static constexpr double MAX_MS = 250.0;

  FrameIntervals();

  void Add(double milliseconds);
  std::uint64_t Count() const { return count_; }
  /// Intervals longer than `milliseconds`, to the bin.
  std::uint64_t Over(double milliseconds) const;
  /// The interval that `share` (0 to 1) of them do not exceed, to the bin above; 0 when empty.
  double Percentile(double share) const;
  double Max() const { return max_; }

 private:
  std::vector<std::uint32_t> bins_;
  std::uint64_t count_ = 0;
  double max_ = 0.0;
};

/// The longest intervals over SLOW_MS, each with the frame it began with: the scene on show and
/// that frame's place in it. A count says that a game hitched; this says where, so that the
/// hitch can be found again. Main thread only.
class SlowFrames {
 public:
  static constexpr double SLOW_MS = 20.0;
  static constexpr std::size_t KEPT = 8;

  struct Frame {
    double ms = 0.0;
    std::string scene;
    std::uint64_t sceneFrame = 0;  ///< 1 for the scene's first frame.
    bool sceneEnded = false;       ///< The next scene replaced this one at the frame's end.
  };

  /// Keeps the interval if it is slow and among the KEPT longest so far.
  void Add(double milliseconds, const std::string& scene, std::uint64_t sceneFrame,
           bool sceneEnded);
  /// Longest first; at equal lengths, the earlier first.
  const std::vector<Frame>& Longest() const { return longest_; }

 private:
  std::vector<Frame> longest_;
};

}  // namespace engine
