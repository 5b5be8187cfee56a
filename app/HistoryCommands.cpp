/*
 * Runs the history options against the store without an engine: the export reads all games, turns
 * them into CSV and writes the text, and the reset clears the store.
 */
#include "HistoryCommands.h"

#include <vector>

#include "CheckedFiles.h"
#include "HistoryCsv.h"
#include "engine/SqliteHistory.h"
#include "host/GameRecord.h"

namespace app {

bool ManageHistory(const std::string& store, const RunOptions& options, std::string& error) {
  if (store.empty()) {
    error = "there is no per-user data folder to keep a history in; give --prefs PATH";
    return false;
  }
  // The export goes first, so when both options are given a failed read or write returns before
  // anything is cleared.
  if (!options.exportHistoryPath.empty()) {
    std::vector<host::GameRecord> games;
    if (!engine::SqliteHistory::ReadAll(store, games, error)) return false;
    const std::string& path = options.exportHistoryPath;
    std::string why;
    if (!WriteText(path, HistoryCsv(games), why)) {
      error = "cannot write the history to " +
              (path == "-" ? std::string("standard output") : path) + ": " + why;
      return false;
    }
  }
  return !options.resetHistory || engine::SqliteHistory::Clear(store, error);
}

}  // namespace app
