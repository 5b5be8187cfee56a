#pragma once
// Which language the player reads: chosen once, before the engine starts, from the command
// line, the browser or the system's locale.
#include <functional>
#include <string>
#include <vector>

namespace app {

/// Reads one environment variable: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

/// A language as a locale name, the form the catalogues are looked up by: a BCP 47 tag, as
/// browsers and many settings write one ("fr-CA", "pt-BR", "sr-Latn-RS"), becomes "fr_CA",
/// "pt_BR", "sr_RS", or empty when it names no language ("x-pig-latin"); anything else
/// ("de", "de_AT.UTF-8@euro", "C") is returned as it is.
std::string LocaleName(const std::string& language);

/// The languages the system's locale asks for, most wanted first, by gettext's rules: the
/// locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG ("C" when none is); when it
/// is "C" or "POSIX" nothing else counts, otherwise a non-empty LANGUAGE (a colon-separated
/// list) stands in for it. Each is given as its LocaleName.
std::vector<std::string> LanguagesFromEnvironment(const EnvironmentLookup& getenv);

/// Browser language tags ("pt-BR", "de", "fr-CA") as locale names ("pt_BR", "de", "fr_CA"),
/// in the same order; tags that name no language are left out.
std::vector<std::string> LanguagesFromBrowser(const std::vector<std::string>& tags);

/// The browser's languages (navigator.languages), most wanted first; empty outside a
/// browser.
std::vector<std::string> BrowserLanguageTags();

/// The run's languages: `flag` (from --lang) alone, as its LocaleName, when it is given; else
/// the browser's, else the system's.
std::vector<std::string> PlayerLanguages(const std::string& flag);

}  // namespace app
