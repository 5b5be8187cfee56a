/*
 * Turns rows of the games table into GameRecords, and builds the SQL whose column order that
 * reading depends on. ReadGames ties the two together: it prepares one statement for the games and
 * one for their wrong rounds, and runs the second again for each game it keeps. Mode and operation
 * names are matched against host's name tables, whose positions double as enum values. The
 * connection is the caller's to open and close.
 */
#include "engine/HistorySql.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>

#include "engine/StoreFiles.h"
#include "host/Dates.h"

namespace engine::history_sql {
namespace {

// The index is cast to the enum, so MODE_NAMES must keep ModeKind's order; an unknown name gives
// nothing.
std::optional<host::ModeKind> ModeNamed(std::string_view name) {
  for (std::size_t i = 0; i < host::MODE_NAMES.size(); ++i) {
    if (host::MODE_NAMES[i] == name) return static_cast<host::ModeKind>(i);
  }
  return std::nullopt;
}

host::OperationSet OperationsListed(std::string_view list) {
  host::OperationSet operations;
  for (std::size_t i = 0; i < host::OPERATION_NAMES.size(); ++i) {
    const std::string_view name = host::OPERATION_NAMES[i];
    // A hit counts when it is a whole item, bounded by commas or the list's ends: in "add,div",
    // "div" is found at 4, after the comma at 3, and ends at 7, the length. The search then
    // resumes one character on, since a whole item may follow a partial match.
    for (std::size_t at = list.find(name); at != std::string_view::npos;
         at = list.find(name, at + 1)) {
      const bool starts = at == 0 || list[at - 1] == ',';
      const bool ends = at + name.size() == list.size() || list[at + name.size()] == ',';
      if (starts && ends) operations.Add(static_cast<host::Operation>(i));
    }
  }
  return operations;
}

}  // namespace

std::optional<host::GameRecord> ReadGame(sqlite3_stmt* row) {
  host::GameRecord game;
  const std::optional<host::LocalDateTime> started = host::ParseDateTime(ColumnText(row, 1));
  const std::optional<host::ModeKind> kind = ModeNamed(ColumnText(row, 2));
  // Without a readable time or mode the row is dropped, and ReadGames carries on with the next.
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
  // Column 0 is the id and 1 to 11 are GAME_COLUMNS, so the tallies start at 12, in the order
  // OperationColumns writes them.
  int column = 1 + GAME_COLUMN_COUNT;
  for (host::OperationTally& tally : game.operations) {
    tally.right = sqlite3_column_int(row, column++);
    tally.wrong = sqlite3_column_int(row, column++);
    tally.totalMs = sqlite3_column_int64(row, column++);
  }
  return game;
}

// `type` is empty for the SELECT and a column definition for the CREATE, so both share one order.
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

// A table that already exists is left as it is, even if its columns differ.
std::string CreateGamesSql() {
  return "CREATE TABLE IF NOT EXISTS history_games("
         "id INTEGER PRIMARY KEY, "
         "started TEXT NOT NULL, "
         "mode TEXT NOT NULL, "
         "practice_ops TEXT, practice_level INTEGER, practice_clock INTEGER, "
         "daily_date TEXT, daily_counts INTEGER NOT NULL DEFAULT 0, "
         "score INTEGER NOT NULL, level INTEGER NOT NULL, "
         "right_taps INTEGER NOT NULL, wrong_taps INTEGER NOT NULL" +
         OperationColumns(" INTEGER NOT NULL DEFAULT 0") + ", uid TEXT)";
}

std::string SelectGamesSql(const std::string& tail) {
  return std::string("SELECT id, ") + GAME_COLUMNS + OperationColumns("") + " FROM history_games " +
         tail;
}

std::string_view ModeName(host::ModeKind kind) {
  return host::MODE_NAMES[static_cast<std::size_t>(kind)];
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

Statement::Statement(sqlite3* db, const std::string& sql) {
  // On failure stmt_ stays null, which Ready reports; finalising null does nothing.
  sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

void Statement::Reset() const {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  // SQLITE_TRANSIENT has SQLite take its own copy, so `text` may go before the statement runs.
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return "";
  // The byte count is asked for after the text, as fetching the text may convert the value.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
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
    // SQLite refuses a new binding on a statement that was stepped and not reset, so binding the
    // next game's id depends on this.
    wrong.Reset();
    games.push_back(std::move(*game));
  }
  // The loop also ends on an error; SQLITE_DONE alone means that the rows ran out. Games read
  // before an error stay in `games`.
  return rc == SQLITE_DONE;
}

}  // namespace engine::history_sql
