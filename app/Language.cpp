#include "Language.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

std::string Value(const EnvironmentLookup& getenv, const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The pieces of `text` between the separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator)) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.push_back(text);
  return parts;
}

// gettext looks names up as folder names; one that could leave the folder is no language.
bool IsSafeName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name[0] != '.';
}

// A BCP 47 tag ("fr-CA", "zh-Hant-TW", "de") as a locale name ("fr_CA", "zh_TW", "de");
// empty when it names no language.
std::string FromTag(const std::string& tag) {
  std::string name;
  std::string territory;
  bool first = true;
  for (const std::string_view part : Split(tag, '-')) {
    bool letters = !part.empty();
    for (const char c : part) letters = letters && std::isalpha(static_cast<unsigned char>(c));
    if (first) {
      // "x-…" and "i-…" are private or grandfathered tags, and "*" is any language: none
      // names a language.
      if (!letters || part.size() < 2 || part.size() > 3) return {};
      for (const char c : part) name += static_cast<char>(std::tolower(c));
      first = false;
    } else if (territory.empty() && letters && part.size() == 2) {
      // A script ("Latn") or a numeric region ("419") has no place in a locale name.
      for (const char c : part) territory += static_cast<char>(std::toupper(c));
    }
  }
  return territory.empty() ? name : name + '_' + territory;
}

}  // namespace

std::string LocaleName(const std::string& language) {
  const bool tag =
      language.find('-') != std::string::npos && language.find_first_of("_.@") == std::string::npos;
  return tag ? FromTag(language) : language;
}

std::vector<std::string> LanguagesFromEnvironment(const EnvironmentLookup& getenv) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Value(getenv, name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::vector<std::string> languages;
  auto add = [&](const std::string& language) {
    std::string name = LocaleName(language);
    if (IsSafeName(name)) languages.push_back(std::move(name));
  };
  const std::string list = Value(getenv, "LANGUAGE");
  for (const std::string_view language : Split(list, ':')) add(std::string(language));
  if (languages.empty()) add(locale);
  return languages;
}

std::vector<std::string> LanguagesFromBrowser(const std::vector<std::string>& tags) {
  std::vector<std::string> languages;
  for (const std::string& tag : tags) {
    std::string language = FromTag(tag);
    if (!language.empty()) languages.push_back(std::move(language));
  }
  return languages;
}

std::vector<std::string> PlayerLanguages(const std::string& flag) {
  if (!flag.empty()) {
    std::string language = LocaleName(flag);
    if (language.empty()) return {};
    return {std::move(language)};
  }
  std::vector<std::string> browser = LanguagesFromBrowser(BrowserLanguageTags());
  if (!browser.empty()) return browser;
  return LanguagesFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace app
