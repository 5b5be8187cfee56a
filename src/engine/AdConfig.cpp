#include "engine/AdConfig.h"

#include <algorithm>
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

// What a key is for. Only the application's identifier has its own form.
struct KeyRule {
  std::string key;
  std::string screen;  ///< A banner's screen; empty for the application and the interstitial.
  bool isApplication = false;
};

constexpr std::string_view APPLICATION_KEY = "application";
constexpr std::string_view BANNER_KEY_PREFIX = "banner.";
constexpr std::string_view INTERSTITIAL_KEY = "interstitial";

// The application first and the interstitial last, as the shipped file lists them; missing
// keys are reported in this order.
std::vector<KeyRule> KeysFor(AdScreens screens) {
  std::vector<KeyRule> keys;
  keys.push_back({std::string(APPLICATION_KEY), "", true});
  for (std::string_view screen : screens) {
    keys.push_back({std::string(BANNER_KEY_PREFIX) + std::string(screen), std::string(screen)});
  }
  keys.push_back({std::string(INTERSTITIAL_KEY), ""});
  return keys;
}

// A message quotes at most this many bytes of the file.
constexpr std::size_t MAX_QUOTED_BYTES = 40;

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

const KeyRule* FindKey(const std::vector<KeyRule>& keys, std::string_view key) {
  for (const KeyRule& rule : keys) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

std::string KnownKeys(const std::vector<KeyRule>& keys) {
  std::string list;
  for (const KeyRule& rule : keys) {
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

std::optional<std::vector<AdConfigEntry>> ReadAdConfig(std::string_view text, std::string& error,
                                                       std::string_view origin) {
  constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());

  std::vector<AdConfigEntry> entries;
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
    entries.push_back({std::string(key), std::string(Trim(line.substr(equals + 1))), lineNumber});
  }
  error.clear();
  return entries;
}

std::optional<host::AdIdentifiers> ValidateAdConfig(const std::vector<AdConfigEntry>& entries,
                                                    AdScreens screens, std::string& error,
                                                    std::string_view origin) {
  const std::vector<KeyRule> keys = KeysFor(screens);
  // The entry that gave each key, in the order of `keys`.
  std::vector<const AdConfigEntry*> given(keys.size(), nullptr);
  for (const AdConfigEntry& entry : entries) {
    const KeyRule* rule = FindKey(keys, entry.key);
    if (rule == nullptr) {
      error = Where(origin, entry.line, entry.key) + "unknown key; the keys are " + KnownKeys(keys);
      return std::nullopt;
    }
    const AdConfigEntry*& first = given[static_cast<std::size_t>(rule - keys.data())];
    if (first != nullptr) {
      error = Where(origin, entry.line, entry.key) + "duplicate key, first given on line " +
              std::to_string(first->line);
      return std::nullopt;
    }
    if (!HasForm(entry.value, rule->isApplication ? APPLICATION_SEPARATOR : UNIT_SEPARATOR)) {
      error = Where(origin, entry.line, entry.key) + FormError(*rule, entry.value);
      return std::nullopt;
    }
    first = &entry;
  }

  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (given[i] == nullptr) {
      error = Where(origin, 0, keys[i].key) + "missing key";
      return std::nullopt;
    }
  }

  // Every unit must belong to the account the application is registered on, or the network
  // would serve nothing (or credit someone else).
  const std::string_view account = AccountOf(given[0]->value);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const std::string_view unitAccount = AccountOf(given[i]->value);
    if (unitAccount != account) {
      error = Where(origin, given[i]->line, keys[i].key) + "account " + std::string(unitAccount) +
              " differs from the application's account " + std::string(account);
      return std::nullopt;
    }
  }

  // Each screen reports under its own unit; a shared one would merge their statistics.
  for (std::size_t later = 1; later < keys.size(); ++later) {
    for (std::size_t earlier = 1; earlier < later; ++earlier) {
      if (given[later]->value == given[earlier]->value) {
        error = Where(origin, given[later]->line, keys[later].key) + "same identifier as " +
                keys[earlier].key + " (line " + std::to_string(given[earlier]->line) +
                "); every ad unit must differ";
        return std::nullopt;
      }
    }
  }

  host::AdIdentifiers identifiers;
  identifiers.application = given.front()->value;
  identifiers.interstitial = given.back()->value;
  for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
    identifiers.banners.emplace(keys[i].screen, given[i]->value);
  }
  error.clear();
  return identifiers;
}

std::optional<host::AdIdentifiers> ParseAdConfig(std::string_view text, AdScreens screens,
                                                 std::string& error, std::string_view origin) {
  const std::optional<std::vector<AdConfigEntry>> entries = ReadAdConfig(text, error, origin);
  if (!entries) return std::nullopt;
  return ValidateAdConfig(*entries, screens, error, origin);
}

std::optional<host::AdIdentifiers> LoadAdConfig(const std::string& path, AdScreens screens,
                                                std::string& error) {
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
  return ParseAdConfig(contents, screens, error, path);
}

}  // namespace engine
