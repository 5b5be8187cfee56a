#include "engine/AdConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/DataFile.h"

namespace engine {
namespace {

constexpr std::string_view PUBLISHER_PREFIX = "ca-app-pub-";
constexpr std::size_t ACCOUNT_DIGITS = 16;
constexpr std::size_t UNIT_DIGITS = 10;
constexpr char UNIT_SEPARATOR = '/';
constexpr char APPLICATION_SEPARATOR = '~';
constexpr std::string_view UNIT_FORM = "ca-app-pub-<16 digits>/<10 digits>";
constexpr std::string_view APPLICATION_FORM = "ca-app-pub-<16 digits>~<10 digits>";

struct KeyRule {
  std::string_view key;
  std::string host::AdIdentifiers::*field;
  bool isApplication;
};

// File order is also the order in which missing keys are reported.
constexpr std::array<KeyRule, 7> KEYS = {{
    {"application", &host::AdIdentifiers::application, true},
    {"banner.MainMenu", &host::AdIdentifiers::mainMenuBanner, false},
    {"banner.Game", &host::AdIdentifiers::gameBanner, false},
    {"banner.OptionsMenu", &host::AdIdentifiers::optionsBanner, false},
    {"banner.BestScore", &host::AdIdentifiers::bestScoreBanner, false},
    {"banner.GameOver2", &host::AdIdentifiers::gameOverBanner, false},
    {"interstitial", &host::AdIdentifiers::interstitial, false},
}};

// A message quotes at most this many bytes of the file.
constexpr std::size_t MAX_QUOTED_BYTES = 40;

struct Entry {
  std::string value;
  int line = 0;
};

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool HasForm(std::string_view text, char separator) {
  constexpr std::size_t LENGTH = PUBLISHER_PREFIX.size() + ACCOUNT_DIGITS + 1 + UNIT_DIGITS;
  if (text.size() != LENGTH || !text.starts_with(PUBLISHER_PREFIX)) return false;
  const std::string_view account = text.substr(PUBLISHER_PREFIX.size(), ACCOUNT_DIGITS);
  const std::size_t separatorAt = PUBLISHER_PREFIX.size() + ACCOUNT_DIGITS;
  return AllDigits(account) && text[separatorAt] == separator &&
         AllDigits(text.substr(separatorAt + 1));
}

std::string_view AccountOf(std::string_view wellFormed) {
  return wellFormed.substr(PUBLISHER_PREFIX.size(), ACCOUNT_DIGITS);
}

// What a message shows of the file's text: its first few dozen bytes, with control bytes,
// bytes outside ASCII (the file may not be text at all) and backslashes written as escapes,
// so that a broken file can neither drive the terminal nor flood it.
std::string Excerpt(std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  const std::size_t shown = std::min(text.size(), MAX_QUOTED_BYTES);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else {
      out += "\\x";
      out += HEX[byte >> 4];
      out += HEX[byte & 0xF];
    }
  }
  if (shown < text.size()) out += "...";
  return out;
}

// The excerpt in quotes, and how long the text was when the excerpt is cut short.
std::string Quoted(std::string_view text) {
  std::string out = "'" + Excerpt(text) + "'";
  if (text.size() > MAX_QUOTED_BYTES) out += " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

const KeyRule* FindKey(std::string_view key) {
  for (const KeyRule& rule : KEYS) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

std::string KnownKeys() {
  std::string list;
  for (const KeyRule& rule : KEYS) {
    if (!list.empty()) list += ", ";
    list += rule.key;
  }
  return list;
}

std::string Where(std::string_view origin, int line, std::string_view key) {
  std::string text(origin);
  if (line > 0) text += ":" + std::to_string(line);
  text += ": ";
  text += Excerpt(key);
  text += ": ";
  return text;
}

// Swapping '~' and '/' is the likeliest mix-up, so the message says which kind was given.
std::string FormError(const KeyRule& rule, std::string_view value) {
  std::string message = "expected ";
  message += rule.isApplication ? APPLICATION_FORM : UNIT_FORM;
  message += ", got ";
  message += Quoted(value);
  if (rule.isApplication && HasForm(value, UNIT_SEPARATOR)) {
    message += " (an ad unit identifier; the application's uses '~')";
  } else if (!rule.isApplication && HasForm(value, APPLICATION_SEPARATOR)) {
    message += " (an application identifier; ad units use '/')";
  }
  return message;
}

}  // namespace

bool IsAdUnitId(std::string_view text) {
  return HasForm(text, UNIT_SEPARATOR);
}

bool IsApplicationId(std::string_view text) {
  return HasForm(text, APPLICATION_SEPARATOR);
}

std::optional<host::AdIdentifiers> ParseAdConfig(std::string_view text, std::string& error,
                                                 std::string_view origin) {
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());

  std::array<std::optional<Entry>, KEYS.size()> entries;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view rawLine = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;

    const std::string_view line = Trim(rawLine);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;

    const std::size_t equals = line.find('=');
    const std::string_view key = Trim(line.substr(0, equals));
    if (equals == std::string_view::npos || key.empty()) {
      error = std::string(origin) + ":" + std::to_string(lineNumber) +
              ": expected 'key = value', got " + Quoted(line);
      return std::nullopt;
    }
    const std::string_view value = Trim(line.substr(equals + 1));

    const KeyRule* rule = FindKey(key);
    if (rule == nullptr) {
      error = Where(origin, lineNumber, key) + "unknown key; the keys are " + KnownKeys();
      return std::nullopt;
    }
    std::optional<Entry>& entry = entries[static_cast<std::size_t>(rule - KEYS.data())];
    if (entry) {
      error = Where(origin, lineNumber, key) + "duplicate key, first given on line " +
              std::to_string(entry->line);
      return std::nullopt;
    }
    if (!HasForm(value, rule->isApplication ? APPLICATION_SEPARATOR : UNIT_SEPARATOR)) {
      error = Where(origin, lineNumber, key) + FormError(*rule, value);
      return std::nullopt;
    }
    entry = Entry{std::string(value), lineNumber};
  }

  for (std::size_t i = 0; i < KEYS.size(); ++i) {
    if (!entries[i]) {
      error = Where(origin, 0, KEYS[i].key) + "missing key";
      return std::nullopt;
    }
  }

  // Every unit must belong to the account the application is registered on, or the network
  // would serve nothing (or credit someone else).
  const std::string_view account = AccountOf(entries[0]->value);
  for (std::size_t i = 1; i < KEYS.size(); ++i) {
    const std::string_view unitAccount = AccountOf(entries[i]->value);
    if (unitAccount != account) {
      error = Where(origin, entries[i]->line, KEYS[i].key) + "account " + std::string(unitAccount) +
              " differs from the application's account " + std::string(account);
      return std::nullopt;
    }
  }

  // Each screen reports under its own unit; a shared one would merge their statistics.
  for (std::size_t later = 1; later < KEYS.size(); ++later) {
    for (std::size_t earlier = 1; earlier < later; ++earlier) {
      if (entries[later]->value == entries[earlier]->value) {
        error = Where(origin, entries[later]->line, KEYS[later].key) + "same identifier as " +
                std::string(KEYS[earlier].key) + " (line " +
                std::to_string(entries[earlier]->line) + "); every ad unit must differ";
        return std::nullopt;
      }
    }
  }

  host::AdIdentifiers identifiers;
  for (std::size_t i = 0; i < KEYS.size(); ++i) {
    identifiers.*(KEYS[i].field) = std::move(entries[i]->value);
  }
  error.clear();
  return identifiers;
}

std::optional<host::AdIdentifiers> LoadAdConfig(const std::string& path, std::string& error) {
  // A directory opens as a stream that reads nothing, and would be reported as a file with
  // every key missing.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a directory, not an ad identifier file";
    return std::nullopt;
  }
  std::string contents;
  if (!ReadDataFile(path, "the ad identifier file", contents, error)) {
    error = path + ": " + error;
    return std::nullopt;
  }
  return ParseAdConfig(contents, error, path);
}

}  // namespace engine
