#include "engine/SqlitePreferences.h"

// Opening a store: checking the file, setting a damaged one aside, and reading it whole.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>
#include <utility>

#include "engine/StoreFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A second copy of the game may hold the write lock for a moment; waiting that long beats a
// failed save, and waiting longer would show as a stutter.
constexpr int BUSY_TIMEOUT_MS = 100;
// At the start nothing is left to stutter: a store that cannot be opened keeps nothing of the
// run.
constexpr int OPEN_BUSY_TIMEOUT_MS = 2000;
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

}  // namespace engine
