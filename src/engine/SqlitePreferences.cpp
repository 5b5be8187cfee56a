#include "engine/SqlitePreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "host/NumberText.h"

namespace engine {
namespace {

// At the end nothing is left to stutter: a raise that still cannot land is lost.
constexpr int LAST_TRY_BUSY_TIMEOUT_MS = 2000;

std::string JsonNumber(int value) {
  return std::to_string(value);
}

// The shortest text that reads back as the very same float.
std::string JsonNumber(float value) {
  if (!std::isfinite(value)) return "null";
  return host::ShortestText(value);
}

}  // namespace

int SqlitePreferences::BindKey(sqlite3_stmt* statement, std::string_view key) {
  const char* keyText = key.empty() ? "" : key.data();
  return sqlite3_bind_text64(statement, 1, keyText, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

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
