/*
 * At construction loads at most one catalogue for each wanted language, then answers every lookup
 * from those catalogues in the order they were loaded. A locale name is broken into ever less
 * specific folder names, and the first one that loads stands for the language. A text found in no
 * catalogue comes back as its own msgid, so the msgids serve as the English texts.
 */
#include "engine/Translations.h"

#include <filesystem>

namespace engine {

namespace {
const std::string ENGLISH = "en";
}  // namespace

// Parts are cut from the right, modifier first, and each keeps its leading '@', '.' or '_', so
// joining them needs no separators.
std::vector<std::string> Translations::Variants(std::string_view locale) {
  std::string_view rest = locale;
  std::string_view modifier;
  if (const std::size_t at = rest.find('@'); at != std::string_view::npos) {
    modifier = rest.substr(at);
    rest = rest.substr(0, at);
  }
  std::string_view codeset;
  if (const std::size_t dot = rest.find('.'); dot != std::string_view::npos) {
    codeset = rest.substr(dot);
    rest = rest.substr(0, dot);
  }
  std::string_view territory;
  if (const std::size_t underscore = rest.find('_'); underscore != std::string_view::npos) {
    territory = rest.substr(underscore);
    rest = rest.substr(0, underscore);
  }
  const std::string language(rest);
  std::vector<std::string> variants;
  // Absent parts make names coincide: "de" is offered three times and kept once. Without a
  // language, as in "" or "_AT", the list stays empty.
  auto add = [&](std::string name) {
    if (language.empty()) return;
    for (const std::string& known : variants) {
      if (known == name) return;
    }
    variants.push_back(std::move(name));
  };
  const std::string t(territory), c(codeset), m(modifier);
  if (!m.empty()) {
    add(language + t + c + m);
    add(language + t + m);
    add(language + m);
  }
  add(language + t + c);
  add(language + t);
  add(language);
  return variants;
}

bool Translations::IsEnglish(std::string_view locale) {
  const std::vector<std::string> variants = Variants(locale);
  if (variants.empty()) return false;
  // The last variant is the bare language, so "en_GB.UTF-8" is compared as "en".
  const std::string& language = variants.back();
  return language == ENGLISH || language == "C" || language == "POSIX";
}

Translations::Translations(const std::vector<std::string>& languages, const std::string& localeDir,
                           const std::string& domain, std::vector<std::string>& warnings) {
  for (const std::string& language : languages) {
    // A name is a folder name below localeDir, and must stay one.
    if (language.empty() || language[0] == '.' || language.find('/') != std::string::npos) {
      continue;
    }
    if (IsEnglish(language)) break;
    for (const std::string& variant : Variants(language)) {
      // After "de_AT" has fallen back to "de", "de_CH" may reach "de" too; it stops here instead
      // of loading the file twice.
      if (Loaded(variant)) break;
      const std::filesystem::path path =
          std::filesystem::path(localeDir) / variant / "LC_MESSAGES" / (domain + ".mo");
      // With an error code the check does not throw; a path that cannot be examined counts as
      // absent.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      std::string error;
      std::optional<MoFile> file = MoFile::Load(path.string(), error);
      if (!file) {
        warnings.push_back("cannot read the " + variant + " texts: " + error);
        continue;
      }
      catalogues_.emplace_back(variant, std::move(*file));
      break;
    }
  }
}

bool Translations::Loaded(std::string_view variant) const {
  for (const auto& [language, file] : catalogues_) {
    if (language == variant) return true;
  }
  return false;
}

std::string Translations::Translate(std::string_view msgid) const {
  for (const auto& [language, file] : catalogues_) {
    if (const std::string* text = file.Find(msgid)) return *text;
  }
  return std::string(msgid);
}

const std::string& Translations::Language() const {
  // This is the folder name that loaded, so a wish for "de_AT" may be reported as "de".
  return catalogues_.empty() ? ENGLISH : catalogues_.front().first;
}

}  // namespace engine
