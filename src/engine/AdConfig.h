#pragma once
// The build's ad identifiers live in a small text file rather than in code, so an operator can
// point the game at their own ad account without a rebuild, and a typo is caught at start-up
// with a line number instead of showing up as banners that never fill.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/Ads.h"

namespace engine {

/// The shipped identifier file, relative to the project root.
inline constexpr std::string_view AD_CONFIG_FILE = "config/ads.ini";

/// True for an ad unit identifier: "ca-app-pub-", 16 account digits, '/', 10 unit digits.
bool IsAdUnitId(std::string_view text);

/// True for an application identifier: "ca-app-pub-", 16 account digits, '~', 10 digits.
bool IsApplicationId(std::string_view text);

/// The screens that show a banner, by the names their identifiers are filed under; the game's
/// content says which they are.
using AdScreens = std::span<const std::string_view>;

/// One `key = value` line of an identifier file, as it stands.
struct AdConfigEntry {
  std::string key;
  std::string value;
  int line = 0;  ///< From 1.
};

/// Reads identifier-file text: `key = value` lines, blank lines, and whole-line comments
/// starting with '#' or ';'; a leading byte-order mark and the spaces around keys and values
/// are dropped. Only the form is checked. On the first line of another form returns nullopt
/// and sets `error` to "<origin>:<line>: expected 'key = value', got <the line>"; `origin`
/// names the text in messages.
std::optional<std::vector<AdConfigEntry>> ReadAdConfig(std::string_view text, std::string& error,
                                                       std::string_view origin);

/// The identifiers that `entries` give, checked: the keys are "application", "banner.<screen>"
/// for each of `screens`, and "interstitial"; each must appear exactly once, well-formed, on
/// the application's account, and no two ad units may share an identifier. On the first fault
/// (unknown, repeated and malformed keys in file order, then missing keys in that order of
/// keys, then accounts, then shared units) returns nullopt and sets `error` to a message of
/// the form "<origin>:<line>: <key>: <what is wrong>".
std::optional<host::AdIdentifiers> ValidateAdConfig(const std::vector<AdConfigEntry>& entries,
                                                    AdScreens screens, std::string& error,
                                                    std::string_view origin);

/// ReadAdConfig, then ValidateAdConfig.
std::optional<host::AdIdentifiers> ParseAdConfig(std::string_view text, AdScreens screens,
                                                 std::string& error,
                                                 std::string_view origin = "ads.ini");

/// Reads and parses the file at `path`; messages name `path`. Returns nullopt and sets `error`
/// when the file cannot be read, is larger than MAX_DATA_FILE_BYTES, or does not parse.
std::optional<host::AdIdentifiers> LoadAdConfig(const std::string& path, AdScreens screens,
                                                std::string& error);

}  // namespace engine
