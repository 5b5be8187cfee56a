/*
 * Counts frame lengths in fixed-width bins, from which totals and percentiles are summed on
 * demand, and keeps a short sorted list of the slowest frames.
 */
#include "engine/FrameIntervals.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr auto BINS = static_cast<std::size_t>(FrameIntervals::MAX_MS / FrameIntervals::BIN_MS);

}  // namespace

// The extra bin takes lengths of MAX_MS and more.
FrameIntervals::FrameIntervals() : bins_(BINS + 1, 0) {}

void FrameIntervals::Add(double milliseconds) {
  // Written as a negation so that NaN is turned away along with negative lengths.
  if (!(milliseconds >= 0.0)) return;
  const auto bin = std::min(BINS, static_cast<std::size_t>(milliseconds / BIN_MS));
  ++bins_[bin];
  ++count_;
  max_ = std::max(max_, milliseconds);
}

std::uint64_t FrameIntervals::Over(double milliseconds) const {
  // Bin b holds [b, b + 1) tenths; those wholly above the limit count.
  const auto first = static_cast<std::size_t>(std::max(0.0, std::floor(milliseconds / BIN_MS)) + 1);
  std::uint64_t over = 0;
  // A limit of 20 ms starts at bin 201, so 20.05 ms, in bin 200, is not counted.
  for (std::size_t b = std::min(first, bins_.size()); b < bins_.size(); ++b) over += bins_[b];
  return over;
}

double FrameIntervals::Percentile(double share) const {
  if (count_ == 0) return 0.0;
  // The rank sought: half of three intervals gives ceil(1.5) = 2, the second shortest.
  const auto wanted = static_cast<std::uint64_t>(
      std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count_)));
  std::uint64_t seen = 0;
  for (std::size_t b = 0; b < bins_.size(); ++b) {
    seen += bins_[b];
    if (seen >= std::max<std::uint64_t>(wanted, 1)) {
      return b == BINS ? max_ : std::min(max_, static_cast<double>(b + 1) * BIN_MS);
    }
  }
  return max_;
}

void SlowFrames::Add(double milliseconds, const std::string& scene, std::uint64_t sceneFrame,
                     bool sceneEnded) {
  if (!(milliseconds > SLOW_MS)) return;
  // A tie with the shortest one kept loses, so the earlier frame stays.
  if (longest_.size() == KEPT && milliseconds <= longest_.back().ms) return;
  const auto at = std::upper_bound(longest_.begin(), longest_.end(), milliseconds,
                                   [](double ms, const Frame& kept) { return ms > kept.ms; });
  longest_.insert(at, Frame{milliseconds, scene, sceneFrame, sceneEnded});
  if (longest_.size() > KEPT) longest_.pop_back();
}

}  // namespace engine
