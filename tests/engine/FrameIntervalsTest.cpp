#include "engine/FrameIntervals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FrameIntervals, CountsHitchesAndTheTailOfAGame) {
  struct Case {
    const char* what;
    std::vector<double> ms;
    std::uint64_t over20, over25;
    double p99, max;
  };
  std::vector<double> smooth(300, 16.7);
  std::vector<double> hitched = smooth;
  hitched[100] = 34.5;
  hitched[200] = 22.0;
  hitched[250] = 25.0;  // exactly the limit is not over it
  std::vector<double> often = smooth;
  for (std::size_t i = 0; i < often.size(); i += 20) often[i] = 30.0;  // one in twenty
  std::vector<double> stalled = smooth;
  stalled.push_back(900.0);  // past the histogram: still the longest, to the millisecond
  const Case cases[] = {
      {"none", {}, 0, 0, 0.0, 0.0},
      {"smooth", smooth, 0, 0, 16.7, 16.7},
      {"hitched", hitched, 3, 1, 16.7, 34.5},
      {"often", often, 15, 15, 30.0, 30.0},
      {"stalled", stalled, 1, 1, 16.7, 900.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::FrameIntervals intervals;
    for (const double ms : c.ms) intervals.Add(ms);
    EXPECT_EQ(intervals.Count(), c.ms.size());
    EXPECT_EQ(intervals.Over(20.0), c.over20);
    EXPECT_EQ(intervals.Over(25.0), c.over25);
    EXPECT_NEAR(intervals.Percentile(0.99), c.p99, engine::FrameIntervals::BIN_MS);
    EXPECT_DOUBLE_EQ(intervals.Max(), c.max);
  }
}

TEST(FrameIntervals, IgnoresWhatIsNoInterval) {
  engine::FrameIntervals intervals;
  intervals.Add(-1.0);
  intervals.Add(0.0 / 0.0);
  EXPECT_EQ(intervals.Count(), 0u);
}

}  // namespace
