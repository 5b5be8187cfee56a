/*
 * Runs the SQLite game history against real store files in a temporary directory made for each
 * test. Games built by the helpers go in through Record and are compared with what All, Recent,
 * LastRecorded and the daily queries give back. The fixture opens the preferences first and the
 * history second on one path, and keeps the preferences as a member, so they stay open after a
 * test drops its history. Separate raw SQLite connections look at the tables, or change them with
 * triggers and other schemas to provoke failures. The command-line tests use the static ReadAll
 * and Clear, which take a path instead of an open history.
 */
#include "engine/SqliteHistory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/SqlitePreferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using host::CalendarDate;
using host::GameFilter;
using host::GameMode;
using host::GameRecord;
using host::Operation;
using ::testing::HasSubstr;

// Written by the release before the history, from a game the bot played (best score 289).
const fs::path STORE_BEFORE_HISTORY =
    fs::path(MATHDRIFT_SOURCE_DIR) / "tests/engine/fixtures/prefs-before-history.sqlite3";

GameRecord Game(GameMode mode, int score, host::LocalDateTime started) {
  GameRecord game;
  game.started = started;
  game.mode = mode;
  game.score = score;
  game.level = 3;
  game.right = 20;
  game.wrong = 4;
  // The tallies agree with the totals above: 12 + 8 = 20 right and 1 + 3 = 4 wrong. Keep them in
  // step when changing either.
  game.Tally(Operation::Add) = {12, 1, 14400};
  game.Tally(Operation::Divide) = {8, 3, 30250};
  // 9*5 gives 45 where 6*6 gives 36, and the root of 2601 is 51. 1205/14 has no exact binary form
  // and the root sign is not ASCII, so comparing whole records also checks that doubles and UTF-8
  // text survive storage.
  game.wrongRounds = {{36, "9*5", 45.0, "6*6"}, {51, "1205/14", 1205.0 / 14.0, "\u221A2601"}};
  return game;
}

// One of each kind: classic, practice with its choices, a daily that counts and one for fun.
std::vector<GameRecord> GamesOfEveryMode() {
  host::OperationSet divideAndRoot;
  divideAndRoot.Add(Operation::Divide);
  divideAndRoot.Add(Operation::Root);
  // Listed from oldest to newest, with a different score for each game, so that tests can tell the
  // games and their order from scores alone.
  std::vector<GameRecord> games = {
      Game(GameMode::Classic(), 184, {{2026, 12, 24}, 18, 30, 5}),
      Game(GameMode::Practice(divideAndRoot, 3, false), -7, {{2026, 12, 24}, 18, 33, 0}),
      Game(GameMode::Daily({2026, 12, 25}), 120, {{2026, 12, 25}, 8, 0, 59}),
      Game(GameMode::Daily({2026, 12, 25}), 300, {{2026, 12, 25}, 8, 4, 1}),
  };
  games[2].dailyCounts = true;
  // A game without wrong rounds has to come back as well as those that have two.
  games[3].wrongRounds.clear();
  return games;
}

// The rows of a table of the file at `path`, in order, as text: what a look at the file shows.
// Only ever of copies: even a read leaves SQLite's companion files beside the database.
std::vector<std::string> Rows(const fs::path& path, const std::string& table) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> rows;
  sqlite3_exec(
      db, ("SELECT * FROM " + table + " ORDER BY 1").c_str(),
      [](void* out, int columns, char** values, char**) {
        // SQLite takes a plain function pointer here, so the lambda captures nothing and reaches
        // the vector through the void pointer. A row of 1 and NULL becomes "1|NULL|".
        std::string row;
        for (int i = 0; i < columns; ++i)
          row += (values[i] ? values[i] : "NULL") + std::string("|");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        // Zero tells SQLite to go on; another value would stop the query after this row.
        return 0;
      },
      &rows, nullptr);
  sqlite3_close(db);
  return rows;
}

// Works through its own connection. A trigger made here is part of the database's schema, so it
// also fires for inserts the open history makes. A failed ASSERT returns from this helper only;
// the calling test runs on, marked as failed.
void Execute(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class SqliteHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = "/tmp/mathdrift-history-XXXXXX";
    // mkdtemp writes the chosen name over the X characters in place, so the string must be a
    // modifiable one.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // prefs_ is destroyed only after TearDown, so its database may still be open here; POSIX
    // allows removing open files. The error_code overload keeps a failed cleanup from throwing.
    fs::remove_all(dir_, ec);
  }

  // The store as the engine opens it: the preferences first, then the history beside them.
  std::unique_ptr<SqliteHistory> OpenHistory(const fs::path& path) {
    std::string warning;
    // On a second call the new store is opened before the assignment closes the old one.
    prefs_ = SqlitePreferences::Open(path, &warning);
    EXPECT_EQ(warning, "");
    auto history = SqliteHistory::Open(path, &warning);
    EXPECT_EQ(warning, "");
    // Set only after opening, so trouble while opening lands in `warning` and later trouble in
    // warnings_. The handler points at the fixture, which outlives the histories held by test
    // bodies.
    history->SetWarningHandler([this](const std::string& line) { warnings_.push_back(line); });
    return history;
  }

  fs::path dir_;
  std::unique_ptr<SqlitePreferences> prefs_;
  std::vector<std::string> warnings_;
};

TEST_F(SqliteHistoryTest, KeepsGamesOfEveryModeAcrossRuns) {
  const fs::path path = dir_ / "prefs.sqlite3";
  const std::vector<GameRecord> games = GamesOfEveryMode();
  {
    // The block's end destroys this history, so the second one has to get its games from the
    // database.
    auto history = OpenHistory(path);
    EXPECT_EQ(history->LastRecorded(), nullptr);
    for (const GameRecord& game : games) EXPECT_TRUE(history->Record(game));
    ASSERT_NE(history->LastRecorded(), nullptr);
    EXPECT_EQ(*history->LastRecorded(), games.back());
  }
  auto history = OpenHistory(path);
  EXPECT_EQ(history->All(), games);
  ASSERT_NE(history->LastRecorded(), nullptr) << "the newest game is the last one";
  EXPECT_EQ(*history->LastRecorded(), games.back());
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SqliteHistoryTest, ReadsTheNewestGamesTheFilterTakes) {
  auto history = OpenHistory(dir_ / "prefs.sqlite3");
  const std::vector<GameRecord> games = GamesOfEveryMode();
  for (const GameRecord& game : games) history->Record(game);

  struct Case {
    std::size_t count;
    GameFilter filter;
    std::vector<int> scores;
  };
  // A count above the four stored games gives them all, newest first, and a count of 0 gives none.
  // Leaving out practice drops the -7.
  for (const Case& c :
       {Case{10, GameFilter::Every, {300, 120, -7, 184}}, Case{2, GameFilter::Every, {300, 120}},
        Case{10, GameFilter::ClassicAndDaily, {300, 120, 184}}, Case{0, GameFilter::Every, {}}}) {
    std::vector<int> scores;
    for (const GameRecord& game : history->Recent(c.count, c.filter)) {
      scores.push_back(game.score);
      // Three of the four games were recorded with two wrong rounds each, so Recent leaves the
      // rounds out while still filling the tallies.
      EXPECT_TRUE(game.wrongRounds.empty());
      EXPECT_EQ(game.Tally(Operation::Divide), games[0].Tally(Operation::Divide));
    }
    EXPECT_EQ(scores, c.scores) << c.count;
  }
  const GameRecord practice = history->Recent(3, GameFilter::Every)[2];
  EXPECT_EQ(practice.mode, games[1].mode);
}

TEST_F(SqliteHistoryTest, CountsOnlyTheFirstDailyGameOfADate) {
  auto history = OpenHistory(dir_ / "prefs.sqlite3");
  EXPECT_EQ(history->BestDaily(), std::nullopt);
  EXPECT_TRUE(history->CountedDailyDates().empty());
  for (const GameRecord& game : GamesOfEveryMode()) history->Record(game);
  // Recorded last but dated earliest, so the expected order below, the 25th before the 23rd,
  // follows the dates and not the order of recording.
  GameRecord earlier = Game(GameMode::Daily({2026, 12, 23}), 90, {{2026, 12, 23}, 7, 0, 0});
  earlier.dailyCounts = true;
  history->Record(earlier);

  EXPECT_TRUE(history->HasCountedDaily({2026, 12, 25}));
  EXPECT_TRUE(history->HasCountedDaily({2026, 12, 23}));
  // Games were played on the 24th, but they were classic and practice.
  EXPECT_FALSE(history->HasCountedDaily({2026, 12, 24}));
  EXPECT_EQ(history->CountedDailyDates(),
            (std::vector<CalendarDate>{{2026, 12, 25}, {2026, 12, 23}}));
  // 300 was the same day's game for fun.
  EXPECT_EQ(history->BestDaily(), 120);
}

TEST_F(SqliteHistoryTest, AStoreFromBeforeTheHistoryOpensAsItWasAndKeepsItsBestScore) {
  const fs::path path = dir_ / "prefs.sqlite3";
  fs::copy_file(STORE_BEFORE_HISTORY, path);
  const std::vector<std::string> before = Rows(path, "prefs");
  ASSERT_EQ(before.size(), 7u);
  {
    auto history = OpenHistory(path);
    EXPECT_EQ(prefs_->GetInt("maxScore", 0), 289);
    EXPECT_TRUE(history->All().empty());
    EXPECT_TRUE(history->Record(GamesOfEveryMode()[0]));
    // Closes the preferences too, so both stores are closed before the tables are read below.
    prefs_.reset();
  }
  EXPECT_EQ(Rows(path, "prefs"), before);
  EXPECT_EQ(Rows(path, "history_games").size(), 1u);
  EXPECT_EQ(Rows(path, "history_wrong_rounds").size(), 2u);
}

TEST_F(SqliteHistoryTest, AFailedSaveKeepsNothingOfTheGameAndSaysSoOncePerOutage) {
  const fs::path path = dir_ / "prefs.sqlite3";
  auto history = OpenHistory(path);
  // The second insert of a game fails, as a full disk would fail it halfway.
  Execute(path,
          "CREATE TRIGGER refuse BEFORE INSERT ON history_wrong_rounds "
          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  const GameRecord game = GamesOfEveryMode()[0];
  EXPECT_FALSE(history->Record(game));
  EXPECT_FALSE(history->Record(game));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_THAT(warnings_[0], HasSubstr("could not save the game to the history in " + path.string() +
                                      " (database or disk is full)"));
  // RAISE(ABORT) undoes only the statement that failed. The row already inserted into
  // history_games goes away only if the whole save is rolled back.
  EXPECT_TRUE(Rows(path, "history_games").empty()) << "half a game was kept";
  // The last game stays available for the run even though its save failed.
  ASSERT_NE(history->LastRecorded(), nullptr);
  EXPECT_EQ(*history->LastRecorded(), game);

  Execute(path, "DROP TRIGGER refuse");
  EXPECT_TRUE(history->Record(game));
  Execute(path,
          "CREATE TRIGGER refuse BEFORE INSERT ON history_games "
          "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  EXPECT_FALSE(history->Record(game));
  EXPECT_EQ(warnings_.size(), 2u) << "a save that worked again re-arms the warning";
  // Of four calls to Record only the third succeeded, so one game is stored.
  EXPECT_EQ(history->All().size(), 1u);
}

TEST_F(SqliteHistoryTest, TablesOfAnotherShapeAreLeftAloneAndTheHistoryLivesInMemory) {
  const fs::path path = dir_ / "prefs.sqlite3";
  // Creates the real tables first, so that they can be replaced by a table with the same name and
  // other columns.
  OpenHistory(path).reset();
  Execute(path,
          "DROP TABLE history_wrong_rounds; DROP TABLE history_games; "
          "CREATE TABLE history_games(id INTEGER PRIMARY KEY, something_else TEXT)");
  std::string warning;
  // Opened directly because OpenHistory expects an empty warning.
  auto history = SqliteHistory::Open(path, &warning);
  EXPECT_THAT(warning, HasSubstr("could not keep the game history in " + path.string()));
  EXPECT_THAT(warning, HasSubstr("kept for this run only"));
  EXPECT_TRUE(history->Record(GamesOfEveryMode()[0]));
  EXPECT_EQ(history->Recent(5, GameFilter::Every).size(), 1u);
  // Record returned true above, yet the other table has no row: the game went to memory.
  EXPECT_TRUE(Rows(path, "history_games").empty());
}

TEST_F(SqliteHistoryTest, ReadsAndClearsAStoreForTheCommandLine) {
  const fs::path path = dir_ / "prefs.sqlite3";
  {
    auto history = OpenHistory(path);
    for (const GameRecord& game : GamesOfEveryMode()) history->Record(game);
    prefs_->SetInt("maxScore", 300);
  }
  std::vector<GameRecord> games;
  std::string error;
  ASSERT_TRUE(SqliteHistory::ReadAll(path, games, error)) << error;
  EXPECT_EQ(games, GamesOfEveryMode());

  ASSERT_TRUE(SqliteHistory::Clear(path, error)) << error;
  // `games` still holds the four games read before, so the empty result also shows that ReadAll
  // replaces the contents and does not append.
  ASSERT_TRUE(SqliteHistory::ReadAll(path, games, error)) << error;
  EXPECT_TRUE(games.empty());
  EXPECT_TRUE(Rows(path, "history_wrong_rounds").empty());
  auto prefs = SqlitePreferences::Open(path, &error);
  EXPECT_EQ(prefs->GetInt("maxScore", 0), 300) << "clearing the history kept the preferences";
}

TEST_F(SqliteHistoryTest, StoresThatCannotBeReadAreNamedAndLeftAsTheyAre) {
  const fs::path garbage = dir_ / "garbage.sqlite3";
  std::ofstream(garbage) << std::string(4096, 'x');
  const fs::path folder = dir_ / "folder";
  fs::create_directory(folder);
  fs::copy_file(STORE_BEFORE_HISTORY, dir_ / "old.sqlite3");

  struct Case {
    fs::path path;
    bool readable;
    const char* reason;
    std::size_t games;
  };
  // A missing store and one without history tables both count as readable and empty; only the
  // garbage and the directory are errors.
  for (const Case& c :
       {Case{dir_ / "absent.sqlite3", true, "", 0}, Case{dir_ / "old.sqlite3", true, "", 0},
        Case{garbage, false, "(file is not a database)", 0},
        Case{folder, false, "(it is a directory)", 0}}) {
    std::vector<GameRecord> games;
    std::string error;
    EXPECT_EQ(SqliteHistory::ReadAll(c.path, games, error), c.readable) << c.path;
    // Uses the same `error` string as ReadAll, so the text checked below is the one from Clear.
    EXPECT_EQ(SqliteHistory::Clear(c.path, error), c.readable) << c.path;
    if (!c.readable) {
      EXPECT_THAT(error,
                  HasSubstr("cannot clear the history in " + c.path.string() + " " + c.reason));
    }
    EXPECT_EQ(games.size(), c.games);
  }
  EXPECT_FALSE(fs::exists(dir_ / "absent.sqlite3")) << "a read made a store";
  EXPECT_EQ(fs::file_size(garbage), 4096u);
  fs::copy_file(STORE_BEFORE_HISTORY, dir_ / "untouched.sqlite3");
  // old.sqlite3 has been through ReadAll and Clear, and its preferences must still match a fresh
  // copy of the same fixture.
  EXPECT_EQ(Rows(dir_ / "old.sqlite3", "prefs"), Rows(dir_ / "untouched.sqlite3", "prefs"));
}

}  // namespace
}  // namespace engine
