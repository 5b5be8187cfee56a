#include "engine/SqliteHistory.h"

#include <sqlite3.h>

#include <iostream>
#include <optional>
#include <utility>

#include "engine/HistorySql.h"
#include "host/Dates.h"

namespace engine {

using namespace history_sql;

namespace {
constexpr std::string_view MEMORY_PATH = ":memory:";
}  // namespace

struct SqliteHistory::Statements {
  explicit Statements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        insertGame(db, std::string("INSERT INTO history_games(uid, ") + GAME_COLUMNS +
                           OperationColumns("") + ") VALUES (" + NEW_UID + ", " +
                           Placeholders(COLUMN_COUNT) + ")"),
        insertWrong(db,
                    "INSERT INTO history_wrong_rounds(game, position, target, tapped, "
                    "tapped_value, right_text) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
        recentEvery(db, SelectGamesSql("ORDER BY id DESC LIMIT ?1")),
        recentScored(db, SelectGamesSql("WHERE mode <> 'practice' ORDER BY id DESC LIMIT ?1")),
        hasDaily(db, std::string("SELECT 1 FROM history_games WHERE ") + COUNTED_DAILY +
                         " AND daily_date = ?1 LIMIT 1"),
        dailyDates(db, std::string("SELECT DISTINCT daily_date FROM history_games WHERE ") +
                           COUNTED_DAILY + " ORDER BY daily_date DESC"),
        bestDaily(db, std::string("SELECT MAX(score) FROM history_games WHERE ") + COUNTED_DAILY) {}

  static std::string Placeholders(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) list += (i > 1 ? ", ?" : "?") + std::to_string(i);
    return list;
  }

  bool Ready() const {
    for (const Statement* s : {&begin, &commit, &rollback, &insertGame, &insertWrong, &recentEvery,
                               &recentScored, &hasDaily, &dailyDates, &bestDaily}) {
      if (!s->Ready()) return false;
    }
    return true;
  }

  Statement begin, commit, rollback, insertGame, insertWrong, recentEvery, recentScored, hasDaily,
      dailyDates, bestDaily;
};

namespace {

// The first version of the history gave its games no identity; its table gains the column, and
// its games, which keep none, are known by what they hold. Tables of another shape are left as
// they are, for the statements to refuse.
bool AddIdentities(sqlite3* db) {
  if (!Statement(db, "SELECT uid FROM history_games").Ready()) {
    if (!Statement(db, SelectGamesSql("")).Ready()) return true;
    if (!Execute(db, "ALTER TABLE history_games ADD COLUMN uid TEXT")) return false;
  }
  return Execute(db, CREATE_UID_INDEX_SQL);
}

// Opens `path` (or memory) and makes sure the tables are there; nullptr with `reason` when the
// database cannot hold a history.
sqlite3* OpenDatabase(const std::string& path, std::string& reason) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // The preferences' connection has the file in WAL mode already; synchronous and the
    // foreign keys are each connection's own. A commit is then in the log before the call
    // returns, and survives the process being killed.
    // A game is recorded in the frame it ends in. Writing the log back into the database
    // syncs the disk, which takes longer than a frame now and then; the history leaves that to
    // its opening, before any frame, and never does it within a save.
    if (Execute(db, "PRAGMA synchronous=NORMAL") && Execute(db, "PRAGMA foreign_keys=ON") &&
        Execute(db, "PRAGMA wal_autocheckpoint=0") &&
        Execute(db, "PRAGMA wal_checkpoint(PASSIVE)") && Execute(db, "BEGIN IMMEDIATE") &&
        Execute(db, CreateGamesSql()) && Execute(db, CREATE_WRONG_ROUNDS_SQL) &&
        Execute(db, CREATE_DAILY_INDEX_SQL) && AddIdentities(db) && Execute(db, "COMMIT")) {
      return db;
    }
  }
  reason = Reason(db, path);
  sqlite3_close_v2(db);
  return nullptr;
}

}  // namespace

SqliteHistory::SqliteHistory(sqlite3* db, std::string path)
    : db_(db),
      statements_(std::make_unique<Statements>(db)),
      path_(std::move(path)),
      onWarning_([](const std::string& line) { std::cerr << line << '\n'; }) {}

SqliteHistory::~SqliteHistory() {
  statements_.reset();
  sqlite3_close_v2(db_);
}

std::unique_ptr<SqliteHistory> SqliteHistory::Open(const std::string& path, std::string* warning) {
  if (warning != nullptr) warning->clear();
  const std::string memory(MEMORY_PATH);
  std::string reason;
  if (sqlite3* db = OpenDatabase(path, reason)) {
    auto history = std::unique_ptr<SqliteHistory>(new SqliteHistory(db, path));
    if (history->statements_->Ready()) {
      // The game the screens call the last one, until this run has played its own.
      std::vector<host::GameRecord> newest;
      if (ReadGames(db, "ORDER BY id DESC LIMIT 1", newest) && !newest.empty()) {
        history->last_ = std::move(newest.front());
      }
      return history;
    }
    // Tables of another shape under our names: some other build's, left as they are.
    reason = "its history tables are not this version's";
  }
  if (warning != nullptr) {
    *warning = "mathdrift: could not keep the game history in " + path + " (" + reason +
               "); finished games will be kept for this run only";
  }
  std::string unused;
  return std::unique_ptr<SqliteHistory>(new SqliteHistory(OpenDatabase(memory, unused), memory));
}

bool SqliteHistory::Record(const host::GameRecord& game) {
  last_ = game;
  const Statements& s = *statements_;
  sqlite3_stmt* insert = s.insertGame.Get();
  bool saved = sqlite3_step(s.begin.Get()) == SQLITE_DONE;
  s.begin.Reset();
  if (saved) {
    int index = 1;
    BindText(insert, index++, host::DateTimeText(game.started));
    BindText(insert, index++, std::string(ModeName(game.mode.kind)));
    if (game.mode.kind == host::ModeKind::Practice) {
      BindText(insert, index++, OperationList(game.mode.operations));
      sqlite3_bind_int(insert, index++, game.mode.startLevel);
      sqlite3_bind_int(insert, index++, game.mode.clock ? 1 : 0);
    } else {
      index += 3;
    }
    if (game.mode.kind == host::ModeKind::Daily) {
      BindText(insert, index++, host::DateText(game.mode.date));
    } else {
      ++index;
    }
    sqlite3_bind_int(insert, index++, game.dailyCounts ? 1 : 0);
    for (const int value : {game.score, game.level, game.right, game.wrong}) {
      sqlite3_bind_int(insert, index++, value);
    }
    for (const host::OperationTally& tally : game.operations) {
      sqlite3_bind_int(insert, index++, tally.right);
      sqlite3_bind_int(insert, index++, tally.wrong);
      sqlite3_bind_int64(insert, index++, tally.totalMs);
    }
    saved = sqlite3_step(insert) == SQLITE_DONE;
    s.insertGame.Reset();
  }
  const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
  sqlite3_stmt* wrong = s.insertWrong.Get();
  for (std::size_t i = 0; saved && i < game.wrongRounds.size(); ++i) {
    const host::WrongRound& round = game.wrongRounds[i];
    sqlite3_bind_int64(wrong, 1, id);
    sqlite3_bind_int64(wrong, 2, static_cast<sqlite3_int64>(i));
    sqlite3_bind_int(wrong, 3, round.target);
    BindText(wrong, 4, round.tapped);
    sqlite3_bind_double(wrong, 5, round.tappedValue);
    BindText(wrong, 6, round.right);
    saved = sqlite3_step(wrong) == SQLITE_DONE;
    s.insertWrong.Reset();
  }
  if (saved) {
    saved = sqlite3_step(s.commit.Get()) == SQLITE_DONE;
    s.commit.Reset();
  }
  if (saved) {
    saveFailing_ = false;
    if (onSaved_) onSaved_();
    return true;
  }
  const std::string reason = sqlite3_errmsg(db_);
  // Half a game is no record: whatever got in goes again.
  if (sqlite3_get_autocommit(db_) == 0) {
    sqlite3_step(s.rollback.Get());
    s.rollback.Reset();
  }
  // A full disk fails every game after the first; one line says it, and a save that works
  // again re-arms the warning.
  if (!saveFailing_ && onWarning_) {
    onWarning_("mathdrift: could not save the game to the history in " + path_ + " (" + reason +
               "); the game goes on");
  }
  saveFailing_ = true;
  return false;
}

const host::GameRecord* SqliteHistory::LastRecorded() const {
  return last_ ? &*last_ : nullptr;
}

std::vector<host::GameRecord> SqliteHistory::Recent(std::size_t count,
                                                    host::GameFilter filter) const {
  const Statement& select =
      filter == host::GameFilter::Every ? statements_->recentEvery : statements_->recentScored;
  std::vector<host::GameRecord> games;
  sqlite3_bind_int64(select.Get(), 1, static_cast<sqlite3_int64>(count));
  while (sqlite3_step(select.Get()) == SQLITE_ROW) {
    if (auto game = ReadGame(select.Get())) games.push_back(std::move(*game));
  }
  select.Reset();
  return games;
}

bool SqliteHistory::HasCountedDaily(host::CalendarDate date) const {
  const Statement& select = statements_->hasDaily;
  BindText(select.Get(), 1, host::DateText(date));
  const bool found = sqlite3_step(select.Get()) == SQLITE_ROW;
  select.Reset();
  return found;
}

std::vector<host::CalendarDate> SqliteHistory::CountedDailyDates() const {
  const Statement& select = statements_->dailyDates;
  std::vector<host::CalendarDate> dates;
  while (sqlite3_step(select.Get()) == SQLITE_ROW) {
    if (const auto date = host::ParseDate(ColumnText(select.Get(), 0))) dates.push_back(*date);
  }
  select.Reset();
  return dates;
}

std::optional<int> SqliteHistory::BestDaily() const {
  const Statement& select = statements_->bestDaily;
  std::optional<int> best;
  if (sqlite3_step(select.Get()) == SQLITE_ROW &&
      sqlite3_column_type(select.Get(), 0) != SQLITE_NULL) {
    best = sqlite3_column_int(select.Get(), 0);
  }
  select.Reset();
  return best;
}

std::vector<host::GameRecord> SqliteHistory::All() const {
  std::vector<host::GameRecord> games;
  ReadGames(db_, "ORDER BY id", games);
  return games;
}

void SqliteHistory::SetWarningHandler(WarningHandler handler) {
  onWarning_ = std::move(handler);
}

void SqliteHistory::SetSaveObserver(std::function<void()> observer) {
  onSaved_ = std::move(observer);
}

}  // namespace engine
