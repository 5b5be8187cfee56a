#include "engine/SqliteHistory.h"

#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <utility>

#include "engine/StoreFiles.h"
#include "host/Dates.h"

namespace engine {
namespace {

constexpr std::string_view MEMORY_PATH = ":memory:";
// As long as the preferences wait for a second copy of the game holding the write lock.
constexpr int BUSY_TIMEOUT_MS = 100;

// The per-operation columns follow the game's own, three for each operation in the
// operations' order: <name>_right, <name>_wrong, <name>_ms (the milliseconds added up).
std::string OperationColumns(const char* type) {
  std::string columns;
  for (const std::string_view name : host::OPERATION_NAMES) {
    for (const char* part : {"_right", "_wrong", "_ms"}) {
      columns += ", ";
      columns += name;
      columns += part;
      columns += type;
    }
  }
  return columns;
}

constexpr const char* GAME_COLUMNS =
    "started, mode, practice_ops, practice_level, practice_clock, daily_date, daily_counts, "
    "score, level, right_taps, wrong_taps";
constexpr int GAME_COLUMN_COUNT = 11;
constexpr int COLUMN_COUNT = GAME_COLUMN_COUNT + 3 * host::OPERATION_COUNT;

std::string CreateGamesSql() {
  return "CREATE TABLE IF NOT EXISTS history_games("
         "id INTEGER PRIMARY KEY, "
         "started TEXT NOT NULL, "
         "mode TEXT NOT NULL, "
         "practice_ops TEXT, practice_level INTEGER, practice_clock INTEGER, "
         "daily_date TEXT, daily_counts INTEGER NOT NULL DEFAULT 0, "
         "score INTEGER NOT NULL, level INTEGER NOT NULL, "
         "right_taps INTEGER NOT NULL, wrong_taps INTEGER NOT NULL" +
         OperationColumns(" INTEGER NOT NULL DEFAULT 0") + ")";
}

constexpr const char* CREATE_WRONG_ROUNDS_SQL =
    "CREATE TABLE IF NOT EXISTS history_wrong_rounds("
    "game INTEGER NOT NULL REFERENCES history_games(id) ON DELETE CASCADE, "
    "position INTEGER NOT NULL, "
    "target INTEGER NOT NULL, tapped TEXT NOT NULL, tapped_value REAL NOT NULL, "
    "right_text TEXT NOT NULL, "
    "PRIMARY KEY(game, position)) WITHOUT ROWID";
// The streak and the daily record read only the daily games that count.
constexpr const char* CREATE_DAILY_INDEX_SQL =
    "CREATE INDEX IF NOT EXISTS history_counted_daily ON history_games(daily_date) "
    "WHERE mode = 'daily' AND daily_counts = 1";
constexpr const char* COUNTED_DAILY = "mode = 'daily' AND daily_counts = 1";

std::string SelectGamesSql(const std::string& tail) {
  return std::string("SELECT id, ") + GAME_COLUMNS + OperationColumns("") + " FROM history_games " +
         tail;
}

std::string_view ModeName(host::ModeKind kind) {
  return host::MODE_NAMES[static_cast<std::size_t>(kind)];
}

std::optional<host::ModeKind> ModeNamed(std::string_view name) {
  for (std::size_t i = 0; i < host::MODE_NAMES.size(); ++i) {
    if (host::MODE_NAMES[i] == name) return static_cast<host::ModeKind>(i);
  }
  return std::nullopt;
}

std::string OperationList(host::OperationSet operations) {
  std::string list;
  for (std::size_t i = 0; i < host::OPERATION_NAMES.size(); ++i) {
    if (!operations.Has(static_cast<host::Operation>(i))) continue;
    if (!list.empty()) list += ',';
    list += host::OPERATION_NAMES[i];
  }
  return list;
}

host::OperationSet OperationsListed(std::string_view list) {
  host::OperationSet operations;
  for (std::size_t i = 0; i < host::OPERATION_NAMES.size(); ++i) {
    const std::string_view name = host::OPERATION_NAMES[i];
    for (std::size_t at = list.find(name); at != std::string_view::npos;
         at = list.find(name, at + 1)) {
      const bool starts = at == 0 || list[at - 1] == ',';
      const bool ends = at + name.size() == list.size() || list[at + name.size()] == ',';
      if (starts && ends) operations.Add(static_cast<host::Operation>(i));
    }
  }
  return operations;
}

// One prepared statement, finalised with its owner.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ready() const { return stmt_ != nullptr; }
  sqlite3_stmt* Get() const { return stmt_; }
  // Unbinds and rewinds, whatever the last step did.
  void Reset() const {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return "";
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// A game row as SelectGamesSql reads it; nothing for a row whose time or mode no build wrote
// (the rest of a row a hand may have edited reads as it stands).
std::optional<host::GameRecord> ReadGame(sqlite3_stmt* row) {
  host::GameRecord game;
  const std::optional<host::LocalDateTime> started = host::ParseDateTime(ColumnText(row, 1));
  const std::optional<host::ModeKind> kind = ModeNamed(ColumnText(row, 2));
  if (!started || !kind) return std::nullopt;
  game.started = *started;
  game.mode.kind = *kind;
  if (*kind == host::ModeKind::Practice) {
    game.mode.operations = OperationsListed(ColumnText(row, 3));
    game.mode.startLevel = sqlite3_column_int(row, 4);
    game.mode.clock = sqlite3_column_int(row, 5) != 0;
  }
  if (*kind == host::ModeKind::Daily) {
    if (const auto date = host::ParseDate(ColumnText(row, 6))) game.mode.date = *date;
    game.dailyCounts = sqlite3_column_int(row, 7) != 0;
  }
  game.score = sqlite3_column_int(row, 8);
  game.level = sqlite3_column_int(row, 9);
  game.right = sqlite3_column_int(row, 10);
  game.wrong = sqlite3_column_int(row, 11);
  int column = 1 + GAME_COLUMN_COUNT;
  for (host::OperationTally& tally : game.operations) {
    tally.right = sqlite3_column_int(row, column++);
    tally.wrong = sqlite3_column_int(row, column++);
    tally.totalMs = sqlite3_column_int64(row, column++);
  }
  return game;
}

bool Execute(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool HasGamesTable(sqlite3* db) {
  Statement check(db,
                  "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'history_games'");
  return check.Ready() && sqlite3_step(check.Get()) == SQLITE_ROW;
}

// Why the file at `path` could not be used, from SQLite and, better where it knows, the system.
std::string Reason(sqlite3* db, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "it is a directory";
  const std::string refusal = ReadRefusal(path);
  if (!refusal.empty()) return refusal;
  return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

}  // namespace

struct SqliteHistory::Statements {
  explicit Statements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        insertGame(db, std::string("INSERT INTO history_games(") + GAME_COLUMNS +
                           OperationColumns("") + ") VALUES (" + Placeholders(COLUMN_COUNT) + ")"),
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
        Execute(db, CREATE_DAILY_INDEX_SQL) && Execute(db, "COMMIT")) {
      return db;
    }
  }
  reason = Reason(db, path);
  sqlite3_close_v2(db);
  return nullptr;
}

}  // namespace

namespace {
bool ReadGames(sqlite3* db, const std::string& tail, std::vector<host::GameRecord>& games);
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

namespace {

// The games of `db` in the order `tail` gives, each with its wrong rounds; false when a read
// failed.
bool ReadGames(sqlite3* db, const std::string& tail, std::vector<host::GameRecord>& games) {
  Statement select(db, SelectGamesSql(tail));
  Statement wrong(db,
                  "SELECT target, tapped, tapped_value, right_text FROM history_wrong_rounds "
                  "WHERE game = ?1 ORDER BY position");
  if (!select.Ready() || !wrong.Ready()) return false;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
    std::optional<host::GameRecord> game = ReadGame(select.Get());
    if (!game) continue;
    sqlite3_bind_int64(wrong.Get(), 1, sqlite3_column_int64(select.Get(), 0));
    while (sqlite3_step(wrong.Get()) == SQLITE_ROW) {
      game->wrongRounds.push_back({sqlite3_column_int(wrong.Get(), 0), ColumnText(wrong.Get(), 1),
                                   sqlite3_column_double(wrong.Get(), 2),
                                   ColumnText(wrong.Get(), 3)});
    }
    wrong.Reset();
    games.push_back(std::move(*game));
  }
  return rc == SQLITE_DONE;
}

}  // namespace

std::vector<host::GameRecord> SqliteHistory::All() const {
  std::vector<host::GameRecord> games;
  ReadGames(db_, "ORDER BY id", games);
  return games;
}

bool SqliteHistory::ReadAll(const std::string& path, std::vector<host::GameRecord>& games,
                            std::string& error) {
  games.clear();
  if (!PathExists(path)) return true;
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (ok) sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  // A file that is no database fails its first read, here.
  ok = ok && Execute(db, "BEGIN") && Execute(db, "SELECT 1 FROM sqlite_master LIMIT 1");
  if (ok && HasGamesTable(db)) ok = ReadGames(db, "ORDER BY id", games);
  if (!ok) error = "cannot read the history in " + path + " (" + Reason(db, path) + ")";
  sqlite3_close_v2(db);
  return ok;
}

bool SqliteHistory::Clear(const std::string& path, std::string& error) {
  if (!PathExists(path)) return true;
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  ok = ok && Execute(db, "BEGIN IMMEDIATE");
  if (ok && HasGamesTable(db)) {
    ok =
        Execute(db, "DELETE FROM history_wrong_rounds") && Execute(db, "DELETE FROM history_games");
  }
  ok = ok && Execute(db, "COMMIT");
  if (!ok) error = "cannot clear the history in " + path + " (" + Reason(db, path) + ")";
  sqlite3_close_v2(db);
  return ok;
}

void SqliteHistory::SetWarningHandler(WarningHandler handler) {
  onWarning_ = std::move(handler);
}

void SqliteHistory::SetSaveObserver(std::function<void()> observer) {
  onSaved_ = std::move(observer);
}

}  // namespace engine
