#include "engine/SqliteHistory.h"

// The history's commands on a whole file, apart from any history open on it: the export reads
// it, clearing it empties its tables, and a second copy's games are taken from it.

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/HistorySql.h"
#include "engine/StoreFiles.h"

namespace engine {

using namespace history_sql;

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

namespace {

// Copies into `db` the games of its attached database "saved" that `db` lacks, in one
// transaction. A game with an identity is here when one with that identity is; one without, of
// the first version's, when a game without one started at the same second in the same mode
// with the same result.
bool CopyMissingGames(sqlite3* db) {
  const bool savedUids = Statement(db, "SELECT uid FROM saved.history_games").Ready();
  const std::string uid = savedUids ? "s.uid" : "NULL";
  Statement missing(db,
                    "SELECT s.id FROM saved.history_games s WHERE NOT EXISTS (SELECT 1 FROM "
                    "main.history_games h WHERE h.uid IS " +
                        uid + " AND (" + uid +
                        " IS NOT NULL OR (h.started = s.started AND h.mode = s.mode AND "
                        "h.score = s.score AND h.level = s.level AND "
                        "h.right_taps = s.right_taps AND h.wrong_taps = s.wrong_taps))) "
                        "ORDER BY s.id");
  Statement copyGame(db, "INSERT INTO main.history_games(uid, " + std::string(GAME_COLUMNS) +
                             OperationColumns("") + ") SELECT " + uid + ", " + GAME_COLUMNS +
                             OperationColumns("") + " FROM saved.history_games s WHERE s.id = ?1");
  Statement copyWrong(db,
                      "INSERT INTO main.history_wrong_rounds(game, position, target, tapped, "
                      "tapped_value, right_text) SELECT ?1, position, target, tapped, "
                      "tapped_value, right_text FROM saved.history_wrong_rounds WHERE game = ?2");
  if (!missing.Ready() || !copyGame.Ready() || !copyWrong.Ready()) return false;
  if (!Execute(db, "BEGIN IMMEDIATE")) return false;
  std::vector<sqlite3_int64> ids;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(missing.Get())) == SQLITE_ROW) {
    ids.push_back(sqlite3_column_int64(missing.Get(), 0));
  }
  bool ok = rc == SQLITE_DONE;
  for (std::size_t i = 0; ok && i < ids.size(); ++i) {
    sqlite3_bind_int64(copyGame.Get(), 1, ids[i]);
    ok = sqlite3_step(copyGame.Get()) == SQLITE_DONE;
    copyGame.Reset();
    sqlite3_bind_int64(copyWrong.Get(), 1, sqlite3_last_insert_rowid(db));
    sqlite3_bind_int64(copyWrong.Get(), 2, ids[i]);
    ok = ok && sqlite3_step(copyWrong.Get()) == SQLITE_DONE;
    copyWrong.Reset();
  }
  if (ok) return Execute(db, "COMMIT");
  Execute(db, "ROLLBACK");
  return false;
}

}  // namespace

bool SqliteHistory::TakeMissingGames(const std::string& path) {
  if (!PathExists(path)) return true;
  {
    Statement attach(db_, "ATTACH DATABASE ?1 AS saved");
    if (!attach.Ready()) return false;
    BindText(attach.Get(), 1, path);
    if (sqlite3_step(attach.Get()) != SQLITE_DONE) return false;
  }
  // A store from before the history has no games to give.
  bool ok = Execute(db_, "SELECT 1 FROM saved.sqlite_master LIMIT 1");
  if (ok && Statement(db_, "SELECT 1 FROM saved.history_games").Ready()) ok = CopyMissingGames(db_);
  Execute(db_, "DETACH DATABASE saved");
  return ok;
}

}  // namespace engine
