#include "engine/FrameIntervals.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Backend.h"
#include "engine/FrameClock.h"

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

TEST(SlowFrames, KeepsTheLongestOverTheLimitWithWhereTheyBegan) {
  engine::SlowFrames slow;
  slow.Add(16.7, "Game", 1, false);
  slow.Add(20.0, "Game", 2, false);  // the limit itself is no hitch
  slow.Add(22.5, "Game", 3, true);
  slow.Add(31.0, "GameOver", 1, false);
  slow.Add(22.5, "GameOver", 2, false);  // as long as an earlier one: after it
  slow.Add(0.0 / 0.0, "GameOver", 3, false);
  const std::vector<engine::SlowFrames::Frame>& kept = slow.Longest();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].scene, "GameOver");
  EXPECT_EQ(kept[0].sceneFrame, 1u);
  EXPECT_EQ(kept[1].scene, "Game");
  EXPECT_TRUE(kept[1].sceneEnded);
  EXPECT_EQ(kept[2].sceneFrame, 2u);

  // A long run keeps only the longest few, whatever order they came in.
  for (int i = 0; i < 40; ++i) slow.Add(21.0 + (i * 7 % 40), "Game", 10 + i, false);
  ASSERT_EQ(slow.Longest().size(), engine::SlowFrames::KEPT);
  EXPECT_DOUBLE_EQ(slow.Longest().front().ms, 60.0);
  for (std::size_t i = 1; i < slow.Longest().size(); ++i) {
    EXPECT_GT(slow.Longest()[i - 1].ms, slow.Longest()[i].ms);
  }
  EXPECT_DOUBLE_EQ(slow.Longest().back().ms, 60.0 - (engine::SlowFrames::KEPT - 1));
}

}  // namespace

// A backend whose clock the test sets, and which has nothing else to give.
class SetClockBackend final : public engine::Backend {
 public:
  double now = 0.0;
  engine::InputBatch PollInput(std::uint64_t) override { return {}; }
  void QueuePointer(const engine::PointerEvent&) override {}
  double NowSeconds() override { return now; }
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(now * 1000.0); }
  void WaitForNextFrame(int) override {}
  host::Vec2 ScreenSize() const override { return {540, 960}; }
  void AllowScreenSleep(bool) override {}
  engine::Renderer* GetRenderer() override { return nullptr; }
  engine::TextMeasure& GetTextMeasure() override { throw std::logic_error("not measured"); }
  engine::AudioDevice& GetAudio() override { throw std::logic_error("not played"); }
};

TEST(FrameIntervals, TheClockCountsFromTheFirstPictureShown) {
  // The first frame makes every picture of the menu before any is shown; the waits a player
  // sees come after it: here one of 40 ms in the game.
  SetClockBackend backend;
  engine::FrameClock clock(backend);
  const double starts[] = {0.0, 0.120, 0.137, 0.153, 0.193, 0.210};
  for (const double start : starts) {
    backend.now = start;
    clock.BeginFrame(60);
    clock.EndFrame();
  }
  const engine::FrameIntervals& intervals = clock.Intervals();
  EXPECT_EQ(intervals.Count(), 4u);
  EXPECT_EQ(intervals.Over(25.0), 1u);
  EXPECT_NEAR(intervals.Max(), 40.0, 1e-9);
  EXPECT_NEAR(clock.DeltaTime(), 0.017f, 1e-6f) << "the frames' lengths count them all";
}
