#pragma once
// The finished games live in the preferences' SQLite file, in tables of their own beside the
// preference table, which they never touch: a store from before the history opens as it was
// and gains two tables. A game is one row, its wrong rounds a row each in a second table, and
// recording it is one transaction. The history has its own connection, so nothing it does can
// fail a preference write: the best score is saved before the game is recorded and stays
// saved whatever becomes of the record.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/History.h"

struct sqlite3;

namespace engine {

class SqliteHistory final : public host::History {
 public:
  /// Receives one complete line meant for the user, e.g. on stderr.
  using WarningHandler = std::function<void(const std::string& line)>;

  /// The history at `path`, the database the preferences opened there, or in memory for
  /// MEMORY_PATH. Never fails: when the tables cannot be read or made, the history lives in
  /// memory for this run, and `warning` (when given) says so; it is left empty otherwise.
  /// Main thread only.
  [[nodiscard]] static std::unique_ptr<SqliteHistory> Open(const std::string& path,
                                                           std::string* warning);

  /// Every game kept in the store at `path`, oldest first, wrong rounds and all, for an export:
  /// the file is opened for reading and left exactly as it is. A store without a history, or no
  /// file at all, has no games. False with `error` when the file cannot be read.
  static bool ReadAll(const std::string& path, std::vector<host::GameRecord>& games,
                      std::string& error);
  /// Removes every game from the store at `path` and nothing else; no file is nothing to
  /// remove. False with `error` when the file cannot be read or written.
  static bool Clear(const std::string& path, std::string& error);

  ~SqliteHistory() override;
  SqliteHistory(const SqliteHistory&) = delete;
  SqliteHistory& operator=(const SqliteHistory&) = delete;

  bool Record(const host::GameRecord& game) override;
  const host::GameRecord* LastRecorded() const override;
  std::vector<host::GameRecord> Recent(std::size_t count, host::GameFilter filter) const override;
  bool HasCountedDaily(host::CalendarDate date) const override;
  std::vector<host::CalendarDate> CountedDailyDates() const override;
  std::optional<int> BestDaily() const override;

  /// Every game, oldest first, with its wrong rounds.
  std::vector<host::GameRecord> All() const;

  /// Where a failed save is told: stderr until set; an empty handler drops it.
  void SetWarningHandler(WarningHandler handler);
  /// Called after every game that was saved.
  void SetSaveObserver(std::function<void()> observer);

 private:
  struct Statements;

  SqliteHistory(sqlite3* db, std::string path);

  sqlite3* db_;
  std::unique_ptr<Statements> statements_;
  std::string path_;
  std::optional<host::GameRecord> last_;
  bool saveFailing_ = false;
  WarningHandler onWarning_;
  std::function<void()> onSaved_;
};

}  // namespace engine
