#pragma once
// The history's tables as SQL sees them: the columns a game is kept in, the statements that
// make and read them, and a game read back from its row. Shared by the history's own
// connection and by the commands that take a whole file (the export, clearing it, taking a
// second copy's games).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/History.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::history_sql {

// As long as the preferences wait for a second copy of the game holding the write lock.
inline constexpr int BUSY_TIMEOUT_MS = 100;

// The per-operation columns follow the game's own, three for each operation in the
// operations' order: <name>_right, <name>_wrong, <name>_ms (the milliseconds added up), each
// with `type` after it.
std::string OperationColumns(const char* type);

inline constexpr const char* GAME_COLUMNS =
    "started, mode, practice_ops, practice_level, practice_clock, daily_date, daily_counts, "
    "score, level, right_taps, wrong_taps";
inline constexpr int GAME_COLUMN_COUNT = 11;
inline constexpr int COLUMN_COUNT = GAME_COLUMN_COUNT + 3 * host::OPERATION_COUNT;

std::string CreateGamesSql();

// Each game's identity, random and its own, so that two copies of one store know a game both of
// them hold for one game.
inline constexpr const char* NEW_UID = "lower(hex(randomblob(16)))";
inline constexpr const char* CREATE_UID_INDEX_SQL =
    "CREATE UNIQUE INDEX IF NOT EXISTS history_game_uid ON history_games(uid)";

inline constexpr const char* CREATE_WRONG_ROUNDS_SQL =
    "CREATE TABLE IF NOT EXISTS history_wrong_rounds("
    "game INTEGER NOT NULL REFERENCES history_games(id) ON DELETE CASCADE, "
    "position INTEGER NOT NULL, "
    "target INTEGER NOT NULL, tapped TEXT NOT NULL, tapped_value REAL NOT NULL, "
    "right_text TEXT NOT NULL, "
    "PRIMARY KEY(game, position)) WITHOUT ROWID";
// The streak and the daily record read only the daily games that count.
inline constexpr const char* CREATE_DAILY_INDEX_SQL =
    "CREATE INDEX IF NOT EXISTS history_counted_daily ON history_games(daily_date) "
    "WHERE mode = 'daily' AND daily_counts = 1";
inline constexpr const char* COUNTED_DAILY = "mode = 'daily' AND daily_counts = 1";

// The games' columns in the order ReadGames reads them, with `tail` (WHERE, ORDER BY, ...) after.
std::string SelectGamesSql(const std::string& tail);

std::string_view ModeName(host::ModeKind kind);
// The operations as a practice's row lists them: "add,div".
std::string OperationList(host::OperationSet operations);

// One prepared statement, finalised with its owner.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ready() const { return stmt_ != nullptr; }
  sqlite3_stmt* Get() const { return stmt_; }
  // Unbinds and rewinds, whatever the last step did.
  void Reset() const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string& text);
std::string ColumnText(sqlite3_stmt* stmt, int column);

// A game row as SelectGamesSql reads it; nothing for a row whose time or mode no build wrote
// (the rest of a row a hand may have edited reads as it stands).
std::optional<host::GameRecord> ReadGame(sqlite3_stmt* row);

bool Execute(sqlite3* db, const std::string& sql);
bool HasGamesTable(sqlite3* db);
// Why the file at `path` could not be used, from SQLite and, better where it knows, the system.
std::string Reason(sqlite3* db, const std::string& path);

// The games of `db` in the order `tail` gives, each with its wrong rounds; false when a read
// failed.
bool ReadGames(sqlite3* db, const std::string& tail, std::vector<host::GameRecord>& games);

}  // namespace engine::history_sql
