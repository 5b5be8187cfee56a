#include "engine/SqlitePreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>
#include <utility>

#include "engine/StoreFiles.h"
#include "host/NumberText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A second copy of the game may hold the write lock for a moment; waiting that long beats a
// failed save, and waiting longer would show as a stutter.
constexpr int BUSY_TIMEOUT_MS = 100;
// At the start and at the end nothing is left to stutter: a store that cannot be opened keeps
// nothing of the run, and a raise that still cannot land is lost.
constexpr int OPEN_BUSY_TIMEOUT_MS = 2000;
constexpr int LAST_TRY_BUSY_TIMEOUT_MS = 2000;
// Copies that open a fresh file together each need it alone to switch it to WAL; SQLite turns
// all but one away at once rather than wait, so they try again after a moment.
constexpr auto JOURNAL_RETRY_PAUSE = std::chrono::milliseconds(5);

// real_value has no declared type on purpose: a REAL column saves whole numbers in integer
// form, which turns -0.0 into 0.0, while an untyped one keeps the double exactly as bound.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK (kind IN (1, 2)), "
    "int_value INTEGER, "
    "real_value)";
constexpr const char* SELECT_ALL_SQL = "SELECT key, kind, int_value, real_value FROM prefs";
constexpr const char* SELECT_KEY_SQL =
    "SELECT key, kind, int_value, real_value FROM prefs WHERE key = ?1";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, kind, int_value, real_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET "
    "kind = excluded.kind, int_value = excluded.int_value, real_value = excluded.real_value";

constexpr std::string_view RUN_ONLY = "; preferences will last for this run only";

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
int BindKey(sqlite3_stmt* statement, std::string_view key) {
  const char* keyText = key.empty() ? "" : key.data();
  return sqlite3_bind_text64(statement, 1, keyText, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

enum class Failure { NONE, UNREADABLE, UNAVAILABLE };

// Only a file that opened and then proved not to be a store we can read is set aside. One we
// may not open (a permission, a lock, a read-only folder, a failing disk) may hold good values,
// so it is left untouched, and so is anything when the file never opened at all.
Failure Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
      return Failure::UNREADABLE;
    default:
      return Failure::UNAVAILABLE;
  }
}

// The integrity report spans lines ("*** in database main ***", then one per fault); a
// warning is one line.
std::string OneLine(const std::string& report) {
  std::string line;
  std::size_t start = 0;
  while (start <= report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string_view part = std::string_view(report).substr(start, end - start);
    if (!part.empty() && !part.starts_with("***")) {
      if (!line.empty()) line += "; ";
      line += part;
    }
    start = end + 1;
  }
  return line;
}

// How the debug log names what an SQLite column holds.
const char* Holding(int columnType) {
  switch (columnType) {
    case SQLITE_INTEGER:
      return "an int";
    case SQLITE_FLOAT:
      return "a float";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "nothing";
  }
}

std::string JsonNumber(int value) {
  return std::to_string(value);
}

// The shortest text that reads back as the very same float.
std::string JsonNumber(float value) {
  if (!std::isfinite(value)) return "null";
  return host::ShortestText(value);
}

}  // namespace

struct SqlitePreferences::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* selectKey = nullptr;
  Cache cache;
  Failure failure = Failure::NONE;
  std::string reason;
  /// Opened and read, but the file may not be written.
  bool readOnly = false;

  // Opens, checks and loads the store at `path`; on return either `failure` is NONE and the
  // connection is ready for writes, or it says why not and holds no database.
  explicit Connection(const std::string& path) {
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      // A file that never opened has proved nothing about its contents.
      Fail(rc);
      failure = Failure::UNAVAILABLE;
      return;
    }
    sqlite3_busy_timeout(db, OPEN_BUSY_TIMEOUT_MS);
    // Closing a connection normally checkpoints the log into the file and deletes it. Until the
    // file has proved readable, a close must leave both exactly as found, so that a file set
    // aside keeps its log with it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The integrity check comes first: it is what reads a damaged file end to end, and the
    // journal change below would otherwise be the first to trip over it with a vaguer error.
    // In WAL mode with synchronous=NORMAL a commit is in the log before the call returns, so
    // it survives the process being killed; only a power cut can lose the last few.
    if (!CheckIntegrity() || !SwitchToWal() || !Execute("PRAGMA synchronous=NORMAL") ||
        !Execute(CREATE_TABLE_SQL) || !Load()) {
      return;
    }
    int prepared =
        sqlite3_prepare_v3(db, UPSERT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (prepared == SQLITE_OK) {
      prepared = sqlite3_prepare_v3(db, SELECT_KEY_SQL, -1, SQLITE_PREPARE_PERSISTENT, &selectKey,
                                    nullptr);
    }
    if (prepared != SQLITE_OK) {
      Fail(prepared);
      return;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // SQLite opens a file it may not write for reading only, without a word.
    readOnly = sqlite3_db_readonly(db, "main") == 1;
  }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  void Close() {
    sqlite3_finalize(upsert);
    upsert = nullptr;
    sqlite3_finalize(selectKey);
    selectKey = nullptr;
    // A failed check may still hold its statement; the _v2 close lets it be finalized after.
    sqlite3_close_v2(db);
    db = nullptr;
  }

  void Fail(int rc) {
    failure = Classify(rc);
    reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    cache.clear();
    Close();
  }

  bool Execute(const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
    return rc == SQLITE_OK;
  }

  bool SwitchToWal() {
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(OPEN_BUSY_TIMEOUT_MS);
    for (;;) {
      const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return true;
      if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() > giveUp) {
        Fail(rc);
        return false;
      }
      std::this_thread::sleep_for(JOURNAL_RETRY_PAUSE);
    }
  }

  bool CheckIntegrity() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
      Fail(rc);
      sqlite3_finalize(check);
      return false;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const std::string text = verdict != nullptr ? verdict : "";
    sqlite3_finalize(check);
    if (text == "ok") return true;
    failure = Failure::UNREADABLE;
    reason = "integrity check failed: " + OneLine(text);
    Close();
    return false;
  }

  bool Load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, SELECT_ALL_SQL, -1, &select, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(select);
      if (rc == SQLITE_ROW) AddRow(select);
    }
    if (rc != SQLITE_DONE) Fail(rc);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
  }

  void AddRow(sqlite3_stmt* row) {
    std::string key;
    Value value;
    if (ReadRow(row, key, value)) cache.insert_or_assign(std::move(key), value);
  }
};

bool SqlitePreferences::ReadRow(sqlite3_stmt* row, std::string& key, Value& value) {
  const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  if (keyText == nullptr) return false;
  key.assign(keyText, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  // SQLite would convert whatever a hand-edited row holds, text included, into a number;
  // a value that is not of its row's kind is kept as unusable instead.
  switch (sqlite3_column_int(row, 1)) {
    case static_cast<int>(Kind::INT): {
      const int type = sqlite3_column_type(row, 2);
      if (type != SQLITE_INTEGER) {
        value.kind = Kind::OTHER;
        value.held = Holding(type);
        break;
      }
      value.kind = Kind::INT;
      value.intValue = static_cast<int>(
          std::clamp<sqlite3_int64>(sqlite3_column_int64(row, 2), INT_MIN, INT_MAX));
      break;
    }
    case static_cast<int>(Kind::FLOAT): {
      const int type = sqlite3_column_type(row, 3);
      if (type != SQLITE_FLOAT && type != SQLITE_NULL) {
        value.kind = Kind::OTHER;
        value.held = Holding(type);
        break;
      }
      value.kind = Kind::FLOAT;
      // SQLite stores a NaN as NULL; reading it back as NaN keeps what was written.
      value.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                             : static_cast<float>(sqlite3_column_double(row, 3));
      break;
    }
    default:
      // A kind this build does not know: leave the row for whichever build wrote it.
      return false;
  }
  return true;
}

SqlitePreferences::SqlitePreferences(Connection&& connection, std::string path, bool persistent)
    : db_(std::exchange(connection.db, nullptr)),
      upsert_(std::exchange(connection.upsert, nullptr)),
      selectKey_(std::exchange(connection.selectKey, nullptr)),
      cache_(std::move(connection.cache)),
      path_(std::move(path)),
      persistent_(persistent),
      onWarning_([](const std::string& line) { std::cerr << line << '\n'; }) {}

SqlitePreferences::~SqlitePreferences() {
  if (!owed_.empty()) {
    sqlite3_busy_timeout(db_, LAST_TRY_BUSY_TIMEOUT_MS);
    std::string reason;
    if (!Save([](std::string&) { return true; }, reason) && onWarning_) {
      for (const auto& [key, value] : owed_) {
        onWarning_("mathdrift: could not save preference \"" + key + "\" (" +
                   std::to_string(value) + ") to " + path_ + " (" + reason + "); it is lost");
      }
    }
  }
  sqlite3_finalize(upsert_);
  sqlite3_finalize(selectKey_);
  sqlite3_close_v2(db_);
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path,
                                                           std::string* warning) {
  if (warning != nullptr) warning->clear();
  const std::string memoryPath(MEMORY_PATH);
  if (path == memoryPath) {
    return std::unique_ptr<SqlitePreferences>(
        new SqlitePreferences(Connection(memoryPath), path, false));
  }

  std::string line;
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    line = "could not create the folder for preferences file " + path + " (" + ec.message() + ")";
  } else if (const std::string kind = NonFileKind(path); !kind.empty()) {
    // Whatever is there is someone's; it is neither opened nor moved.
    line = "preferences path " + path + " is " + kind + ", not a file; left it alone";
  } else {
    const Companions hadBefore = CompanionsOf(path);
    Connection store(path);
    if (store.failure == Failure::NONE && store.readOnly) {
      // The values are there to read; a save could only fail, so none is tried.
      store.Close();
      if (warning != nullptr) {
        *warning = "mathdrift: preferences file " + path +
                   " is read-only; changes will last for this run only";
      }
      return std::unique_ptr<SqlitePreferences>(
          new SqlitePreferences(std::move(store), path, false));
    }
    if (store.failure == Failure::NONE) {
      return std::unique_ptr<SqlitePreferences>(
          new SqlitePreferences(std::move(store), path, true));
    }
    if (store.failure == Failure::UNREADABLE && PathExists(path)) {
      const std::string unreadable =
          "preferences file " + path + " was unreadable (" + store.reason + ")";
      std::string movedTo;
      std::string moveError;
      if (!MoveAside(path, hadBefore, movedTo, moveError)) {
        line = unreadable + " and could not be moved aside (" + moveError + ")";
      } else {
        Connection fresh(path);
        if (fresh.failure == Failure::NONE) {
          if (warning != nullptr) {
            *warning = "mathdrift: " + unreadable + "; moved it to " + movedTo +
                       " and started with defaults";
          }
          return std::unique_ptr<SqlitePreferences>(
              new SqlitePreferences(std::move(fresh), path, true));
        }
        line = unreadable + "; moved it to " + movedTo + ", but could not create a new one (" +
               fresh.reason + ")";
      }
    } else if (PathExists(path)) {
      const std::string refusal = ReadRefusal(path);
      line = "could not read preferences file " + path + " (" +
             (refusal.empty() ? store.reason : refusal) + "); left it as it is";
    } else {
      line = "could not open preferences file " + path + " (" + store.reason + ")";
    }
  }
  if (warning != nullptr) *warning = "mathdrift: " + line + std::string(RUN_ONLY);
  return std::unique_ptr<SqlitePreferences>(
      new SqlitePreferences(Connection(memoryPath), path, false));
}

std::optional<int> SqlitePreferences::ReadInt(const std::string& path, std::string_view key) {
  sqlite3* db = nullptr;
  // Read and write, not read-only: reading a log needs its index, which a copy may lack.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return std::nullopt;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  sqlite3_stmt* select = nullptr;
  std::optional<int> found;
  std::string rowKey;
  Value value;
  if (sqlite3_prepare_v2(db, SELECT_KEY_SQL, -1, &select, nullptr) == SQLITE_OK &&
      BindKey(select, key) == SQLITE_OK && sqlite3_step(select) == SQLITE_ROW &&
      ReadRow(select, rowKey, value) && value.kind == Kind::INT) {
    found = value.intValue;
  }
  sqlite3_finalize(select);
  sqlite3_close_v2(db);
  return found;
}

bool SqlitePreferences::HasKey(std::string_view key) const {
  return cache_.contains(key);
}

int SqlitePreferences::GetInt(std::string_view key, int fallback) const {
  const auto found = cache_.find(key);
  if (found == cache_.end()) return fallback;
  if (found->second.kind != Kind::INT) {
    LogMismatch(found->first, found->second, "an int");
    return fallback;
  }
  return found->second.intValue;
}

float SqlitePreferences::GetFloat(std::string_view key, float fallback) const {
  const auto found = cache_.find(key);
  if (found == cache_.end()) return fallback;
  if (found->second.kind != Kind::FLOAT) {
    LogMismatch(found->first, found->second, "a float");
    return fallback;
  }
  return found->second.floatValue;
}

void SqlitePreferences::LogMismatch(const std::string& key, const Value& value,
                                    const char* wanted) const {
  // The game reads some keys every frame: once per key is enough to explain a value that the
  // next save will overwrite.
  if (!mismatchLogged_.insert(key).second || !onDebugLog_) return;
  const char* held = value.kind == Kind::INT     ? "an int"
                     : value.kind == Kind::FLOAT ? "a float"
                                                 : value.held;
  onDebugLog_("Preference \"" + key + "\" holds " + held + ", read as " + wanted +
              ": the default is used");
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
  Value stored;
  stored.kind = Kind::INT;
  stored.intValue = value;
  Store(key, stored);
  if (onWrite_) onWrite_(key, JsonNumber(value));
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
  Value stored;
  stored.kind = Kind::FLOAT;
  stored.floatValue = value;
  Store(key, stored);
  if (onWrite_) onWrite_(key, JsonNumber(value));
}

void SqlitePreferences::SetWarningHandler(WarningHandler handler) {
  onWarning_ = std::move(handler);
}

void SqlitePreferences::SetWriteObserver(WriteObserver observer) {
  onWrite_ = std::move(observer);
}

void SqlitePreferences::SetDebugLogHandler(DebugLogHandler handler) {
  onDebugLog_ = std::move(handler);
}

void SqlitePreferences::Store(std::string_view key, const Value& value) {
  std::string reason;
  if (upsert_ != nullptr &&
      !Save([&](std::string& why) { return Upsert(key, value, why); }, reason)) {
    WarnUnsaved(key, reason, "its value will last for this run only");
  }
  // Reads in this run see the value even if the disk refused it. It is taken after the save,
  // so that it has the last word over a raise paid in the same transaction.
  const auto found = cache_.find(key);
  if (found != cache_.end()) {
    found->second = value;
  } else {
    cache_.emplace(std::string(key), value);
  }
}

void SqlitePreferences::RaiseInt(std::string_view key, int value, int floor) {
  const int held = GetInt(key, floor);
  if (upsert_ != nullptr) {
    std::optional<Value> stored;
    bool wrote = false;
    std::string reason;
    if (Save([&](std::string& why) { return RaiseRow(key, value, floor, stored, wrote, why); },
             reason)) {
      // What the file holds is the truth now, a better score of another copy's included.
      if (stored) cache_.insert_or_assign(std::string(key), *stored);
      if (wrote && onWrite_) onWrite_(key, JsonNumber(value));
      return;
    }
    if (value > held) {
      const auto [owed, added] = owed_.try_emplace(std::string(key), value);
      if (!added) owed->second = std::max(owed->second, value);
      WarnUnsaved(key, reason, "will try again with the next save and at the end");
    }
  }
  if (value <= held) return;
  Value raised;
  raised.intValue = value;
  cache_.insert_or_assign(std::string(key), raised);
  if (onWrite_) onWrite_(key, JsonNumber(value));
}

bool SqlitePreferences::Save(const std::function<bool(std::string& reason)>& work,
                             std::string& reason) {
  std::map<std::string, Value, std::less<>> paid;
  auto payOwed = [&](std::string& why) {
    for (const auto& [key, value] : owed_) {
      std::optional<Value> stored;
      bool wrote = false;
      if (!RaiseRow(key, value, std::numeric_limits<int>::min(), stored, wrote, why)) return false;
      if (stored) paid.insert_or_assign(key, *stored);
    }
    return true;
  };
  auto execute = [&](const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    reason = sqlite3_errmsg(db_);
    return false;
  };
  // IMMEDIATE takes the write lock before anything is read, so no other copy can write
  // between a raise's comparison and its write.
  if (!execute("BEGIN IMMEDIATE")) return false;
  if (!payOwed(reason) || !work(reason) || !execute("COMMIT")) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  for (auto& [key, value] : paid) cache_.insert_or_assign(key, value);
  owed_.clear();
  // The next failure is news again.
  warnedUnsaved_.clear();
  return true;
}

bool SqlitePreferences::Upsert(std::string_view key, const Value& value, std::string& reason) {
  int rc = BindKey(upsert_, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(value.kind));
  if (rc == SQLITE_OK) {
    rc = value.kind == Kind::INT ? sqlite3_bind_int(upsert_, 3, value.intValue)
                                 : sqlite3_bind_null(upsert_, 3);
  }
  if (rc == SQLITE_OK) {
    rc = value.kind == Kind::FLOAT ? sqlite3_bind_double(upsert_, 4, value.floatValue)
                                   : sqlite3_bind_null(upsert_, 4);
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
  const bool saved = rc == SQLITE_DONE;
  if (!saved) reason = sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  return saved;
}

bool SqlitePreferences::RaiseRow(std::string_view key, int value, int floor,
                                 std::optional<Value>& stored, bool& wrote, std::string& reason) {
  stored.reset();
  wrote = false;
  int rc = BindKey(selectKey_, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(selectKey_);
  std::string rowKey;
  Value row;
  if (rc == SQLITE_ROW && ReadRow(selectKey_, rowKey, row)) stored = row;
  if (rc == SQLITE_ROW) rc = sqlite3_step(selectKey_);
  if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
  sqlite3_reset(selectKey_);
  if (rc != SQLITE_DONE) return false;

  const int best = stored && stored->kind == Kind::INT ? stored->intValue : floor;
  if (value <= best) return true;
  Value raised;
  raised.intValue = value;
  if (!Upsert(key, raised, reason)) return false;
  stored = raised;
  wrote = true;
  return true;
}

void SqlitePreferences::WarnUnsaved(std::string_view key, const std::string& reason,
                                    std::string_view outcome) {
  // A full disk fails every write after the first: each key is named once, and a save that
  // succeeds again re-arms them all.
  if (!warnedUnsaved_.emplace(key).second || !onWarning_) return;
  onWarning_("mathdrift: could not save preference \"" + std::string(key) + "\" to " + path_ +
             " (" + reason + "); " + std::string(outcome));
}

}  // namespace engine
