// A short monkey run over several seeds, and one drawn as a window is. The full run (a million
// frames and more) is bench/monkey.sh, with the same monkey.
#include <gtest/gtest.h>

#include "Monkey.h"

namespace {

constexpr std::uint32_t SEEDS = 8;
constexpr std::uint64_t FRAMES_PER_SEED = 60000;

TEST(Monkey, RandomPlayOnEveryScreenBreaksNoRule) {
  soak::MonkeyReport total;
  for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
    soak::MonkeyReport report;
    soak::Monkey(seed).Run(FRAMES_PER_SEED, report);
    total.Add(report);
  }
  SCOPED_TRACE(total.Describe());
  EXPECT_TRUE(total.faults.empty());
  EXPECT_EQ(total.frames, SEEDS * FRAMES_PER_SEED);
  // The run is only worth its frames if it went everywhere and played.
  for (const char* scene : {"MainMenu", "Instructions", "Loading", "Game", "GameOver2",
                            "OptionsMenu", "BestScore", "Review", "Progress", "Practice"}) {
    EXPECT_GT(total.scenes[scene], 0u) << scene << " was never reached";
  }
  EXPECT_GT(total.rounds, 100u);
  EXPECT_GT(total.games, 0u);
  EXPECT_GT(total.launches, SEEDS) << "nobody ever quit";
  EXPECT_EQ(total.mostBanners, 1u);
}

TEST(Monkey, DrawnAsInAWindowNothingBreaksEither) {
  soak::MonkeyReport report;
  soak::Monkey(3, true).Run(2000, report);
  SCOPED_TRACE(report.Describe());
  EXPECT_TRUE(report.faults.empty());
  EXPECT_GE(report.scenes.size(), 3u) << "the run should show several screens";
}

TEST(Monkey, TheSameSeedPlaysTheSameRun) {
  soak::MonkeyReport first;
  soak::MonkeyReport second;
  soak::Monkey(99).Run(3000, first);
  soak::Monkey(99).Run(3000, second);
  EXPECT_EQ(first.Describe(), second.Describe());
  EXPECT_GT(first.rounds + first.scenes.size(), 1u);
}

}  // namespace
