#pragma once
#include <string>
#include <string_view>

namespace host {

/// The words the player reads, in the run's language. The game is written in English: every
/// text it shows is looked up by its English form, the message id. The language is chosen
/// before the first scene and stays for the run; nothing the game stores or reports may
/// depend on it.
class Texts {
 public:
  virtual ~Texts() = default;

  /// `msgid` (UTF-8, exactly as the English game shows it) in the run's language, or `msgid`
  /// itself when the language has no text for it. Legal at any time.
  virtual std::string Translate(std::string_view msgid) const = 0;

  /// The language the texts come from: the catalogue's name such as "de" or "pt_BR", or
  /// "en" when the game shows its own English.
  virtual const std::string& Language() const = 0;
};

/// Marks an English text kept in a table so that the template tools find it; the lookup
/// itself comes later, through Texts::Translate.
constexpr const char* N_(const char* msgid) {
  return msgid;
}

/// `text` with its first "%d" replaced by the decimal form of `value`: how a number enters a
/// translated sentence without being part of what is translated. Text without "%d" comes back
/// as it is.
inline std::string WithNumber(std::string_view text, long long value) {
  std::string out(text);
  const std::size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return out;
}

}  // namespace host
