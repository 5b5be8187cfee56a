#pragma once
// The build's ad identifiers live in a small text file rather than in code, so an operator can
// point the game at their own ad account without a rebuild, and a typo is caught at start-up
// with a line number instead of showing up as banners that never fill.
#include <optional>
#include <string>
#include <string_view>

#include "host/Ads.h"

namespace engine {

/// The shipped identifier file, relative to the project root.
inline constexpr std::string_view AD_CONFIG_FILE = "config/ads.ini";

/// True for an ad unit identifier: "ca-app-pub-", 16 account digits, '/', 10 unit digits.
bool IsAdUnitId(std::string_view text);

/// True for an application identifier: "ca-app-pub-", 16 account digits, '~', 10 digits.
bool IsApplicationId(std::string_view text);

/// Reads identifier-file text: `key = value` lines, blank lines, and whole-line comments
/// starting with '#' or ';'. The keys are "application", "banner.MainMenu", "banner.Game",
/// "banner.OptionsMenu", "banner.BestScore", "banner.GameOver2" and "interstitial"; each must
/// appear exactly once, well-formed, on the application's account, and no two ad units may
/// share an identifier. On the first fault returns nullopt and sets `error` to a message of
/// the form "<origin>:<line>: <key>: <what is wrong>"; `origin` names the text in messages.
std::optional<host::AdIdentifiers> ParseAdConfig(std::string_view text, std::string& error,
                                                 std::string_view origin = "ads.ini");

/// Reads and parses the file at `path`; messages name `path`. Returns nullopt and sets `error`
/// when the file cannot be read, is larger than MAX_DATA_FILE_BYTES, or does not parse.
std::optional<host::AdIdentifiers> LoadAdConfig(const std::string& path, std::string& error);

}  // namespace engine
