#pragma once
// The few values the game keeps between runs live in one small SQLite file. Every write is its
// own committed transaction in WAL mode, so a value set a moment before the process is killed
// is there on the next start; reads come from a copy held in memory, because some scripts read
// the store every frame, and every copy of the game on one file keeps its own. So a write of
// the best score is not a plain write: it compares with what the file holds at that moment,
// inside the transaction that writes it. A damaged file never stops the game: it is set aside for
// inspection and play goes on with defaults. A file the game may not read or write is no proof of
// damage and is left exactly as it is.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferences final : public host::Preferences {
 public:
  /// Receives one complete line (no trailing newline) meant for the user, e.g. on stderr.
  using WarningHandler = std::function<void(const std::string& line)>;
  /// Receives lines for the debug log.
  using DebugLogHandler = std::function<void(std::string_view line)>;
  /// Told of every write after it took effect: the key, and the value as JSON number text
  /// (integers as integers, floats in shortest round-trip form, "null" for NaN or infinity).
  using WriteObserver = std::function<void(std::string_view key, const std::string& valueJson)>;

  /// The path that keeps the store in memory only, for tests and runs without a save file.
  static constexpr std::string_view MEMORY_PATH = ":memory:";

  /// Opens the store at `path`, creating the file and its missing parent directories. Never
  /// fails: a file that opens but proves not to be a store we can read is renamed to
  /// "<path>.corrupt-<N>" (the first N whose names are all free, its -wal, -shm and -journal
  /// companions following it) and a fresh store is made in its place. A file that cannot be
  /// opened (no permission, a lock, a failing disk) and anything at `path` that is not a file
  /// (a directory, a FIFO, a device: see NonFileKind) are left alone, and the store lives in
  /// memory for this run; so it does when no file can be made at all. A
  /// read-only file is read, and changes last for this run only. Each case puts one line in
  /// `warning`, when given; it is left empty when the file opened cleanly. Main thread only.
  [[nodiscard]] static std::unique_ptr<SqlitePreferences> Open(const std::string& path,
                                                               std::string* warning);

  /// Makes a last try at the raises that could not be saved, waiting longer for another copy's
  /// lock than a write during play may; one that still fails is told to the warning handler as
  /// lost.
  ~SqlitePreferences() override;

  /// The integer that the store at `path`, another copy's, holds for `key`; nothing when the
  /// file is missing or no store of ours, cannot be read, or holds no integer there. The file
  /// is only read: its log is not folded into it, and a missing one is not made. Main thread
  /// only.
  static std::optional<int> ReadInt(const std::string& path, std::string_view key);
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  /// True when the key holds a value, whatever its type.
  bool HasKey(std::string_view key) const override;
  /// The stored integer; `fallback` when the key is absent or holds anything else (a float,
  /// or a text a hand-edited file may hold), since a key is read with the type it was written
  /// with. The first such read of each key goes to the debug log.
  int GetInt(std::string_view key, int fallback) const override;
  /// The stored float; `fallback` when the key is absent or holds anything else, logged as
  /// for GetInt.
  float GetFloat(std::string_view key, float fallback) const override;
  /// Stores the value, replacing whatever the key held, of either type. Later reads see it
  /// even when saving fails; a failure goes to the warning handler, once for each key until a
  /// save succeeds again.
  void SetInt(std::string_view key, int value) override;
  /// As SetInt, for a float.
  void SetFloat(std::string_view key, float value) override;
  /// Compares and writes in one transaction on the file, then reads back what the file holds,
  /// which may be a larger value another copy stored. A raise that cannot be saved is kept for
  /// this run, told to the warning handler, and tried again with every later write and at the
  /// end, until it lands. The write observer hears of it when `value` became the key's value.
  void RaiseInt(std::string_view key, int value, int floor) override;

  /// Where save failures are reported; stderr until set. An empty handler drops them.
  void SetWarningHandler(WarningHandler handler);
  /// Called after every Set; an empty observer stops the calls.
  void SetWriteObserver(WriteObserver observer);
  /// Where reads of the wrong type are told; nowhere until set.
  void SetDebugLogHandler(DebugLogHandler handler);
  /// False when the values last only as long as this object (in memory by request or after
  /// every file failed).
  bool IsPersistent() const { return persistent_; }

 private:
  // INT and FLOAT are the codes the file keeps; OTHER is a row whose value is neither of the
  // two, which no read can use.
  enum class Kind { OTHER = 0, INT = 1, FLOAT = 2 };
  struct Value {
    Kind kind = Kind::INT;
    int intValue = 0;
    float floatValue = 0.0f;
    /// What an OTHER value holds, as the debug log names it: "a text", "a float"...
    const char* held = "";
  };
  using Cache = std::map<std::string, Value, std::less<>>;

  // One opening of one database, with the reasons it failed; defined beside Open.
  struct Connection;

  SqlitePreferences(Connection&& connection, std::string path, bool persistent);

  /// The row `row` of a SELECT_ALL_SQL-shaped statement holds; false for a kind this build
  /// does not know.
  static bool ReadRow(sqlite3_stmt* row, std::string& key, Value& value);
  /// Binds `key` as the statement's first parameter; an empty view may carry a null pointer,
  /// which SQLite would bind as NULL rather than "".
  static int BindKey(sqlite3_stmt* statement, std::string_view key);

  void Store(std::string_view key, const Value& value);
  /// Runs `work` in one write transaction together with the raises still owed, so that they
  /// land with it or not at all. On failure `reason` says why and nothing has changed.
  bool Save(const std::function<bool(std::string& reason)>& work, std::string& reason);
  bool Upsert(std::string_view key, const Value& value, std::string& reason);
  /// Inside a transaction: writes `value` unless the file holds an integer at least as large
  /// (an absent key or one of another type counting as `floor`), and records in `stored` what
  /// the file holds for the key afterwards, if anything.
  bool RaiseRow(std::string_view key, int value, int floor, std::optional<Value>& stored,
                bool& wrote, std::string& reason);
  /// One line for a failed save of `key`, unless it has been said since the last good save.
  void WarnUnsaved(std::string_view key, const std::string& reason, std::string_view outcome);
  /// The debug line for a read of `key` as `wanted` ("an int", "a float"), once per key.
  void LogMismatch(const std::string& key, const Value& value, const char* wanted) const;

  sqlite3* db_;
  sqlite3_stmt* upsert_;
  sqlite3_stmt* selectKey_;
  Cache cache_;
  std::string path_;
  bool persistent_;
  /// Raises that could not be saved yet, by key: the value owed to the file.
  std::map<std::string, int, std::less<>> owed_;
  /// Keys whose failed save has been told since the last good one.
  std::set<std::string, std::less<>> warnedUnsaved_;
  WarningHandler onWarning_;
  WriteObserver onWrite_;
  DebugLogHandler onDebugLog_;
  /// Keys whose mismatched read has been logged already.
  mutable std::set<std::string, std::less<>> mismatchLogged_;
};

}  // namespace engine
