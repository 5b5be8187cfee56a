#include "core/Dealing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TestDoubles.h"
#include "core/Constants.h"
#include "core/Equation.h"
#include "core/Operations.h"

namespace core {
namespace {

using host::GameMode;
using host::Operation;
using host::OperationSet;

TEST(DealingTest, TheSeedsLevelsDealTheirOwnSigns) {
  const std::string expected[] = {"add,sub", "add,sub,mul,div", "add,sub,mul,div,root",
                                  "mul,div,root", "add"};
  for (int level = 1; level <= 5; ++level) {
    EXPECT_EQ(OperationList(LevelOperations(level)), expected[level - 1]) << "level " << level;
  }
}

TEST(DealingTest, ClassicAndDailyKeepTheLevelsOwnDraw) {
  for (int level = 1; level <= 4; ++level) {
    EXPECT_TRUE(SignsToDeal(GameMode::Classic(), level).Empty());
    EXPECT_TRUE(SignsToDeal(GameMode::Daily({2026, 12, 25}), level).Empty());
  }
}

// Every choice a player can make, at every level: the signs dealt are chosen ones, the level's
// own where it has any of them, and no chosen sign the level has is left out.
TEST(DealingTest, PracticeDealsTheChosenSignsAtEveryLevel) {
  for (std::uint8_t bits = 1; bits < OperationSet::All().bits + 1; ++bits) {
    const OperationSet chosen{bits};
    const GameMode mode = GameMode::Practice(chosen, 1, true);
    for (int level = 1; level <= 4; ++level) {
      const OperationSet dealt = SignsToDeal(mode, level);
      const std::string where = OperationList(chosen) + " at level " + std::to_string(level);
      const std::uint8_t shared = chosen.bits & LevelOperations(level).bits;
      EXPECT_EQ(dealt.bits, shared != 0 ? shared : chosen.bits) << where;
    }
  }
}

// A round of four, as the game deals it: one right, three wrong, no two alike, each of the
// dealt signs; the next seed for every equation made again.
std::vector<Equation> DealRound(host::DebugLog& log, int level, int answer, OperationSet signs,
                                std::uint32_t& seed) {
  std::vector<Equation> round;
  for (int a = 0; a < 4; ++a) {
    Equation equation(seed++, log, level, a == 0, answer, signs);
    for (int tries = 0; std::any_of(round.begin(), round.end(),
                                    [&](const Equation& e) { return e.Equals(&equation); });
         ++tries) {
      if (tries > 500) throw std::runtime_error("no fourth equation unlike the others");
      equation = Equation(seed++, log, level, a == 0, answer, signs);
    }
    round.push_back(equation);
  }
  return round;
}

TEST(DealingTest, ChosenSignsMakeWholeRoundsAtEveryLevel) {
  fakes::RecordingLog log;
  // The level's smallest and largest composite answers.
  const int answers[4][2] = {{6, 15}, {16, 49}, {51, 99}, {100, 198}};
  std::uint32_t seed = 1;
  for (std::uint8_t bits = 1; bits <= OperationSet::All().bits; ++bits) {
    const OperationSet chosen{bits};
    for (int level = 1; level <= 4; ++level) {
      const OperationSet dealt = SignsToDeal(GameMode::Practice(chosen, 1, true), level);
      for (const int answer : answers[level - 1]) {
        const std::string where = OperationList(chosen) + " at level " + std::to_string(level) +
                                  ", answer " + std::to_string(answer);
        std::vector<Equation> round;
        ASSERT_NO_THROW(round = DealRound(log, level, answer, dealt, seed)) << where;
        for (const Equation& equation : round) {
          const auto operation = OperationOfSign(equation.GetSign());
          ASSERT_TRUE(operation.has_value()) << where;
          EXPECT_TRUE(dealt.Has(*operation)) << where << ": " << equation.ToString();
        }
        EXPECT_DOUBLE_EQ(round[0].GetValue(), answer) << where << ": " << round[0].ToString();
      }
    }
  }
}

TEST(DealingTest, ASeededEquationIsTheClocksEquationOfThatTick) {
  fakes::RecordingLog log;
  fakes::FixedClock clock;
  for (const std::uint32_t tick : {0u, 5u, 1234u, 99999u}) {
    clock.tick = tick;
    for (const bool correct : {true, false}) {
      const Equation seeded(tick, log, 3, correct, 60);
      const Equation timed(clock, log, 3, correct, 60);
      EXPECT_TRUE(seeded.Equals(&timed)) << tick << ": " << seeded.ToString();
    }
  }
}

constexpr std::uint32_t PINNED_SEED = 4255321461u;

TEST(DealingTest, DailySeedsDependOnTheDateTheRoundAndTheLevel) {
  const host::CalendarDate christmas{2026, 12, 25};
  std::set<std::uint32_t> seeds;
  for (int round = 1; round <= 50; ++round) {
    for (int level = 1; level <= 4; ++level) {
      EXPECT_EQ(DailyRoundSeed(christmas, round, level), DailyRoundSeed(christmas, round, level));
      seeds.insert(DailyRoundSeed(christmas, round, level));
    }
  }
  EXPECT_EQ(seeds.size(), 200u) << "two rounds of one day share a seed";
  EXPECT_NE(DailyRoundSeed(christmas, 1, 1), DailyRoundSeed({2026, 12, 26}, 1, 1));
  EXPECT_NE(DailyRoundSeed(christmas, 1, 1), DailyRoundSeed({2027, 12, 25}, 1, 1));
  // Everyone's challenge comes from these seeds; a change would give players of two versions
  // different games on the same day.
  EXPECT_EQ(DailyRoundSeed(christmas, 1, 1), PINNED_SEED);
}

}  // namespace
}  // namespace core
