/*
 * Compares the text export of played games with rows written out in full, then sends games through
 * a store on disk and back. One builder supplies the common figures, so a test changes only the
 * fields it is about. After the store is reopened, the same five games must give both the export
 * and the figures drawn from them.
 */
#include "HistoryCsv.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Statistics.h"
#include "engine/SqliteHistory.h"
#include "engine/SqlitePreferences.h"

namespace {

using host::GameMode;
using host::GameRecord;
using host::Operation;

constexpr const char* HEADER =
    "started,mode,score,level,right,wrong,add_right,add_wrong,add_mean_ms,sub_right,sub_wrong,"
    "sub_mean_ms,mul_right,mul_wrong,mul_mean_ms,div_right,div_wrong,div_mean_ms,root_right,"
    "root_wrong,root_mean_ms,practice_ops,practice_level,practice_clock,daily_date,daily_counts\n";

// The overall counts agree with the two tallies: 5 + 2 right, 1 + 1 wrong. A tally holds right,
// wrong and total milliseconds, so the exported means are 6001 / 6, written as 1000, and 4500 / 3
// = 1500.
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
  // With no answers there is nothing to divide by, so the mean column stays empty while the counts
  // show 0. The overall 7 and 2 still appear, as they come from the record and not from adding up
  // tallies.
  negative.Tally(Operation::Add) = {};
  negative.Tally(Operation::Root) = {};
  negative.wrongRounds = {{36, "9*5", 45.0, "6*6"}};
  const std::vector<GameRecord> games = {Game(GameMode::Classic(), 120),
                                         Game(GameMode::Practice(addAndDivide, 2, false), 33),
                                         daily, negative};
  // The practice operations share one column, so their list is quoted to keep its comma from
  // splitting the row.
  EXPECT_EQ(app::HistoryCsv(games),
            std::string(HEADER) +
                "2026-12-25 08:05:09,classic,120,3,7,2,5,1,1000,0,0,,0,0,,0,0,,2,1,1500,,,,,\n"
                "2026-12-25 08:05:09,practice,33,3,7,2,5,1,1000,0,0,,0,0,,0,0,,2,1,1500,"
                "\"add,div\",2,0,,\n"
                "2026-12-25 08:05:09,daily,184,3,7,2,5,1,1000,0,0,,0,0,,0,0,,2,1,1500,,,,"
                "2026-12-24,1\n"
                "2026-12-25 08:05:09,classic,-6,3,7,2,0,0,,0,0,,0,0,,0,0,,0,0,,,,,,\n");
}

// Games of each kind into a store on disk, and out again as the export and as the figures the
// progress screen shows.
TEST(HistoryCsvTest, GamesGoInAndComeOutAsTheExportAndTheScreensFigures) {
  std::string dir = "/tmp/mathdrift-round-trip-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/prefs.sqlite3";
  host::OperationSet roots;
  roots.Add(Operation::Root);
  GameRecord today = Game(GameMode::Daily({2026, 12, 25}), 184);
  today.dailyCounts = true;
  GameRecord yesterday = Game(GameMode::Daily({2026, 12, 24}), 150);
  yesterday.dailyCounts = true;
  GameRecord again = Game(GameMode::Daily({2026, 12, 25}), 200);
  const std::vector<GameRecord> games = {yesterday, Game(GameMode::Classic(), 90),
                                         Game(GameMode::Practice(roots, 3, true), 500), today,
                                         again};
  {
    // Both handles close with this block, so the later reads depend on what reached the file.
    std::string warning;
    auto prefs = engine::SqlitePreferences::Open(path, &warning);
    auto history = engine::SqliteHistory::Open(path, &warning);
    ASSERT_EQ(warning, "");
    for (const GameRecord& game : games) ASSERT_TRUE(history->Record(game));
  }
  std::string warning;
  auto prefs = engine::SqlitePreferences::Open(path, &warning);
  auto history = engine::SqliteHistory::Open(path, &warning);

  std::vector<GameRecord> stored;
  std::string error;
  ASSERT_TRUE(engine::SqliteHistory::ReadAll(path, stored, error)) << error;
  EXPECT_EQ(app::HistoryCsv(stored), app::HistoryCsv(games));
  // The line above compares two exports and would miss a mistake common to both; this fixed text
  // would not.
  EXPECT_NE(app::HistoryCsv(stored).find(",practice,500,3,7,2,"), std::string::npos);

  // The plot leaves the practice out and marks the best; the bars count every game.
  const core::ScorePlot plot =
      core::PlotScores(history->Recent(core::PLOTTED_GAMES, host::GameFilter::ClassicAndDaily));
  // The practice score of 500 would be the best if it were let in. Index 3 is the 200.
  EXPECT_EQ(plot.scores, (std::vector<int>{150, 90, 184, 200}));
  EXPECT_EQ(plot.best, 3u);
  const auto operations =
      core::SummariseOperations(history->Recent(core::JUDGED_GAMES, host::GameFilter::Every));
  // Five games with 5 right additions each; the mean is 30005 / 30, again 1000.
  EXPECT_EQ(operations[0].right, 25);
  EXPECT_EQ(operations[0].MeanMs(), 1000);
  EXPECT_EQ(core::DailyStreak(history->CountedDailyDates(), {2026, 12, 25}), 2);
  EXPECT_EQ(history->BestDaily(), 184) << "the game for fun is no record";
  std::filesystem::remove_all(dir);
}

TEST(HistoryCsvTest, AnEmptyHistoryIsTheHeaderAlone) {
  EXPECT_EQ(app::HistoryCsv({}), HEADER);
}

}  // namespace
