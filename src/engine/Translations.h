#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/MoFile.h"
#include "host/Texts.h"

namespace engine {

/// The run's texts: the catalogues of the player's languages, asked in order, and English
/// where none of them has a text.
class Translations final : public host::Texts {
 public:
  /// English for the whole run.
  Translations() = default;

  /// Looks for `<localeDir>/<variant>/LC_MESSAGES/<domain>.mo` for each language in
  /// `languages`, most wanted first, each tried from its most to its least specific variant
  /// (see Variants). An English language ("en", "en_GB", "C", "POSIX") ends the list: the
  /// player would rather read English than the languages after it. A language without a
  /// catalogue is passed over; a catalogue that cannot be read is passed over too, with a
  /// line in `warnings`.
  Translations(const std::vector<std::string>& languages, const std::string& localeDir,
               const std::string& domain, std::vector<std::string>& warnings);

  std::string Translate(std::string_view msgid) const override;
  const std::string& Language() const override;

  /// The folder names gettext tries for a locale name, most specific first:
  /// "de_AT.UTF-8@euro" gives "de_AT.UTF-8@euro", "de_AT@euro", "de@euro", "de_AT.UTF-8",
  /// "de_AT", "de".
  static std::vector<std::string> Variants(std::string_view locale);
  /// Whether the locale name means the game's own English.
  static bool IsEnglish(std::string_view locale);

 private:
  bool Loaded(std::string_view variant) const;

  std::vector<std::pair<std::string, MoFile>> catalogues_;
};

}  // namespace engine
