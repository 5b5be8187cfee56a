#include "Language.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

std::string Value(const EnvironmentLookup& getenv, const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// gettext looks names up as folder names; one that could leave the folder is no language.
bool IsSafeName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name[0] != '.';
}

}  // namespace

std::vector<std::string> LanguagesFromEnvironment(const EnvironmentLookup& getenv) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Value(getenv, name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  std::vector<std::string> languages;
  std::istringstream list(Value(getenv, "LANGUAGE"));
  std::string language;
  while (std::getline(list, language, ':')) {
    if (IsSafeName(language)) languages.push_back(language);
  }
  if (languages.empty() && IsSafeName(locale)) languages.push_back(locale);
  return languages;
}

std::vector<std::string> LanguagesFromBrowser(const std::vector<std::string>& tags) {
  std::vector<std::string> languages;
  for (const std::string& tag : tags) {
    std::istringstream parts(tag);
    std::string part;
    std::string language;
    std::string territory;
    bool first = true;
    while (std::getline(parts, part, '-')) {
      bool letters = !part.empty();
      for (const char c : part) letters = letters && std::isalpha(static_cast<unsigned char>(c));
      if (first) {
        if (!letters || part.size() < 2 || part.size() > 3) break;
        for (const char c : part) language += static_cast<char>(std::tolower(c));
        first = false;
      } else if (territory.empty() && letters && part.size() == 2) {
        for (const char c : part) territory += static_cast<char>(std::toupper(c));
      }
    }
    if (language.empty()) continue;
    languages.push_back(territory.empty() ? language : language + '_' + territory);
  }
  return languages;
}

std::vector<std::string> PlayerLanguages(const std::string& flag) {
  if (!flag.empty()) return {flag};
  std::vector<std::string> browser = LanguagesFromBrowser(BrowserLanguageTags());
  if (!browser.empty()) return browser;
  return LanguagesFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace app
