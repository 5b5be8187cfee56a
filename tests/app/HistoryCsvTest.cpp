#include "HistoryCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::GameMode;
using host::GameRecord;
using host::Operation;

constexpr const char* HEADER =
    "started,mode,score,level,right,wrong,add_right,add_wrong,add_mean_ms,sub_right,sub_wrong,"
    "sub_mean_ms,mul_right,mul_wrong,mul_mean_ms,div_right,div_wrong,div_mean_ms,root_right,"
    "root_wrong,root_mean_ms,practice_ops,practice_level,practice_clock,daily_date,daily_counts\n";

GameRecord Game(GameMode mode, int score) {
  GameRecord game;
  game.started = {{2026, 12, 25}, 8, 5, 9};
  game.mode = mode;
  game.score = score;
  game.level = 3;
  game.right = 7;
  game.wrong = 2;
  game.Tally(Operation::Add) = {5, 1, 6001};
  game.Tally(Operation::Root) = {2, 1, 4500};
  return game;
}

TEST(HistoryCsvTest, WritesAHeaderAndOneGameALineOfEachKind) {
  host::OperationSet addAndDivide;
  addAndDivide.Add(Operation::Add);
  addAndDivide.Add(Operation::Divide);
  GameRecord daily = Game(GameMode::Daily({2026, 12, 24}), 184);
  daily.dailyCounts = true;
  GameRecord negative = Game(GameMode::Classic(), -6);
  negative.Tally(Operation::Add) = {};
  negative.Tally(Operation::Root) = {};
  negative.wrongRounds = {{36, "9*5", 45.0, "6*6"}};
  const std::vector<GameRecord> games = {Game(GameMode::Classic(), 120),
                                         Game(GameMode::Practice(addAndDivide, 2, false), 33),
                                         daily, negative};
  EXPECT_EQ(app::HistoryCsv(games),
            std::string(HEADER) +
                "2026-12-25 08:05:09,classic,120,3,7,2,5,1,1000,0,0,,0,0,,0,0,,2,1,1500,,,,,\n"
                "2026-12-25 08:05:09,practice,33,3,7,2,5,1,1000,0,0,,0,0,,0,0,,2,1,1500,"
                "\"add,div\",2,0,,\n"
                "2026-12-25 08:05:09,daily,184,3,7,2,5,1,1000,0,0,,0,0,,0,0,,2,1,1500,,,,"
                "2026-12-24,1\n"
                "2026-12-25 08:05:09,classic,-6,3,7,2,0,0,,0,0,,0,0,,0,0,,0,0,,,,,,\n");
}

TEST(HistoryCsvTest, AnEmptyHistoryIsTheHeaderAlone) {
  EXPECT_EQ(app::HistoryCsv({}), HEADER);
}

}  // namespace
