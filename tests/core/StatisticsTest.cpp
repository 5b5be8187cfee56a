/*
 * Checks the figures worked out from a player's history: the score plot, the tallies per
 * operation, the weakest operation, the daily streak and the short decimal text. GamesScoring and
 * Tallied build records with just the fields a test needs. Histories of scores and dates are
 * listed newest first. WeakestOperation takes what SummariseOperations returns, so its cases run
 * the two together, and a change in the adding up can fail both tests.
 */
#include "core/Statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

using host::CalendarDate;
using host::GameRecord;
using host::Operation;

// Keeps the order given, so the first score belongs to the newest game. Fields other than the
// score stay at their defaults.
std::vector<GameRecord> GamesScoring(std::initializer_list<int> newestFirst) {
  std::vector<GameRecord> games;
  for (const int score : newestFirst) {
    GameRecord game;
    game.score = score;
    games.push_back(game);
  }
  return games;
}

TEST(PlotScoresTest, PlotsOldestFirstWithTheBestMarked) {
  struct Case {
    const char* name;
    std::vector<GameRecord> games;
    // Expected in plotting order, oldest first, so best is an index into this reversed list and
    // not into games.
    std::vector<int> scores;
    std::size_t best;
    // The range takes in zero as well as the scores: a lone 12 gives 0 to 12, and -9 with -4 gives
    // -9 to 0.
    int low, high;
  };
  std::vector<GameRecord> many;
  // Forty games, newest first, scoring 40 down to 1.
  for (int i = 40; i > 0; --i) many.push_back(GamesScoring({i})[0]);
  std::vector<int> lastThirty;
  // The thirty newest are 11 to 40 once turned oldest first, so the best, 40, sits at index 29.
  for (int i = 11; i <= 40; ++i) lastThirty.push_back(i);
  const Case cases[] = {
      {"none", {}, {}, 0, 0, 0},
      {"one", GamesScoring({12}), {12}, 0, 0, 12},
      {"reversed", GamesScoring({30, 10, 20}), {20, 10, 30}, 2, 0, 30},
      {"latest of equal bests", GamesScoring({5, 9, 9, 1}), {1, 9, 9, 5}, 2, 0, 9},
      {"negative scores", GamesScoring({-4, -9}), {-9, -4}, 1, -9, 0},
      {"only the last thirty", many, lastThirty, 29, 0, 40},
  };
  for (const Case& c : cases) {
    const ScorePlot plot = PlotScores(c.games);
    EXPECT_EQ(plot.scores, c.scores) << c.name;
    EXPECT_EQ(plot.best, c.best) << c.name;
    EXPECT_EQ(plot.low, c.low) << c.name;
    EXPECT_EQ(plot.high, c.high) << c.name;
  }
}

// One game whose tally is filled for a single operation; ms is the total time over all its taps,
// not the time of one.
GameRecord Tallied(Operation operation, int right, int wrong, std::int64_t ms) {
  GameRecord game;
  game.Tally(operation) = {right, wrong, ms};
  return game;
}

TEST(SummariseOperationsTest, AddsUpEachOperationOverTheGames) {
  // Divide gets 4 right and 2 wrong over 10000 ms: 4 of 6 rounds to 67 percent, and 10000 / 6
  // rounds to 1667 ms. Add has 1001 ms over 2 taps, and the half in 500.5 rounds up to 501.
  const auto summary = SummariseOperations({Tallied(Operation::Divide, 3, 1, 8000),
                                            Tallied(Operation::Divide, 1, 1, 2000),
                                            Tallied(Operation::Add, 2, 0, 1001)});
  const OperationSummary& divide = summary[static_cast<std::size_t>(Operation::Divide)];
  EXPECT_EQ(divide.operation, Operation::Divide);
  EXPECT_EQ(divide.right, 4);
  EXPECT_EQ(divide.wrong, 2);
  EXPECT_EQ(divide.AccuracyPercent(), 67);
  EXPECT_EQ(divide.MeanMs(), 1667);
  EXPECT_EQ(summary[0].MeanMs(), 501);
  // An operation with no taps has no mean time, but its accuracy is a plain 0. Code that ranks by
  // accuracy must therefore look at the taps first.
  EXPECT_EQ(summary[static_cast<std::size_t>(Operation::Root)].MeanMs(), std::nullopt);
  EXPECT_EQ(summary[static_cast<std::size_t>(Operation::Root)].AccuracyPercent(), 0);
}

// Accuracy decides before time. Multiply at 50 percent is named although Divide takes 4000 ms a
// tap against its 900. Divide at 10 of 11 still counts as accurate, so there the slowest is
// sought, and its 2400 ms a tap beats 900 and 1000. Two taps are too few to judge, even when both
// are wrong.
TEST(WeakestOperationTest, NamesTheLeastAccurateElseTheSlowest) {
  struct Case {
    const char* name;
    std::vector<GameRecord> games;
    std::optional<Operation> weakest;
    Weakness::Kind kind;
  };
  const Case cases[] = {
      {"no taps", {}, std::nullopt, Weakness::Kind::Slowest},
      {"too few taps to judge",
       {Tallied(Operation::Add, 1, 1, 900)},
       std::nullopt,
       Weakness::Kind::Slowest},
      {"least accurate",
       {Tallied(Operation::Add, 9, 1, 9000), Tallied(Operation::Multiply, 5, 5, 9000),
        Tallied(Operation::Divide, 8, 2, 40000)},
       Operation::Multiply,
       Weakness::Kind::LeastAccurate},
      {"all accurate: the slowest",
       {Tallied(Operation::Add, 10, 0, 9000), Tallied(Operation::Divide, 10, 1, 26400),
        Tallied(Operation::Root, 9, 0, 9000)},
       Operation::Divide,
       Weakness::Kind::Slowest},
      {"an operation too rarely tapped is passed over",
       {Tallied(Operation::Add, 10, 0, 9000), Tallied(Operation::Root, 0, 2, 20000)},
       Operation::Add,
       Weakness::Kind::Slowest},
      {"equals: the first in order",
       {Tallied(Operation::Subtract, 3, 3, 6000), Tallied(Operation::Multiply, 3, 3, 6000)},
       Operation::Subtract,
       Weakness::Kind::LeastAccurate},
  };
  for (const Case& c : cases) {
    const std::optional<Weakness> weakness = WeakestOperation(SummariseOperations(c.games));
    // Stops the test on a mismatch, because the lines below read both optionals.
    ASSERT_EQ(weakness.has_value(), c.weakest.has_value()) << c.name;
    // Cases that expect no weakness end here, so the kind in their rows is never compared.
    if (!weakness) continue;
    EXPECT_EQ(weakness->summary.operation, *c.weakest) << c.name;
    EXPECT_EQ(weakness->kind, c.kind) << c.name;
  }
}

TEST(DailyStreakTest, CountsConsecutiveDatesEndingTodayOrYesterday) {
  struct Case {
    const char* name;
    std::vector<CalendarDate> newestFirst;
    CalendarDate today;
    int streak;
  };
  const Case cases[] = {
      {"none", {}, {2026, 12, 25}, 0},
      {"today only", {{2026, 12, 25}}, {2026, 12, 25}, 1},
      {"across a month and a year",
       {{2027, 1, 1}, {2026, 12, 31}, {2026, 12, 30}, {2026, 12, 28}},
       {2027, 1, 1},
       3},
      {"yesterday's still counts today", {{2026, 12, 24}, {2026, 12, 23}}, {2026, 12, 25}, 2},
      {"two days ago is broken", {{2026, 12, 23}, {2026, 12, 22}}, {2026, 12, 25}, 0},
      {"across a leap day", {{2028, 3, 1}, {2028, 2, 29}, {2028, 2, 28}}, {2028, 3, 1}, 3},
      {"a later date played ahead is passed over",
       {{2026, 12, 31}, {2026, 12, 25}, {2026, 12, 24}},
       {2026, 12, 25},
       2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyStreak(c.newestFirst, c.today), c.streak) << c.name;
  }
  // StreakEndingOn counts back from exactly the date given: the later 25th is passed over and the
  // 24th alone makes 1.
  EXPECT_EQ(StreakEndingOn({{2026, 12, 25}, {2026, 12, 24}}, {2026, 12, 24}), 1);
  // No grace for the day before here, unlike DailyStreak, which lets yesterday's date keep a
  // streak alive.
  EXPECT_EQ(StreakEndingOn({{2026, 12, 25}}, {2026, 12, 26}), 0);
}

TEST(DecimalTextTest, WritesAtMostTwoDecimalsWithTheLanguagesMark) {
  struct Case {
    double value;
    const char* mark;
    const char* text;
  };
  // Rounding comes before trailing zeros are dropped, so 2.996 becomes 3.00 and then 3. A value
  // that rounds to zero loses its minus sign too, as -0.001 shows.
  for (const Case& c :
       {Case{45.0, ".", "45"}, Case{86.0714, ".", "86.07"}, Case{51.0392, ",", "51,04"},
        Case{2.5, ",", "2,5"}, Case{2.996, ".", "3"}, Case{-1.25, ".", "-1.25"},
        Case{-0.001, ".", "0"}, Case{0.05, ".", "0.05"}}) {
    EXPECT_EQ(DecimalText(c.value, c.mark), c.text) << c.value;
  }
  EXPECT_TRUE(IsWhole(45.0));
  EXPECT_FALSE(IsWhole(86.07));
}

}  // namespace
}  // namespace core
