#pragma once
// A reader of compiled gettext catalogues (.mo files, as msgfmt writes them). The web build has
// no libintl, and the game needs only the lookup, so it reads the format itself.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The translations of one compiled catalogue, keyed by message id.
class MoFile {
 public:
  /// Reads a catalogue from its bytes, either byte order. Returns nothing and fills `error`
  /// when the bytes are not a catalogue, a string lies outside them, or the catalogue's
  /// charset is not UTF-8.
  static std::optional<MoFile> Parse(std::string_view bytes, std::string& error);
  /// Parse of the file at `path`; a file that cannot be read, or is larger than
  /// MAX_DATA_FILE_BYTES, is an error too.
  static std::optional<MoFile> Load(const std::string& path, std::string& error);

  /// The translation of `msgid`, or nullptr when there is none. Plural entries answer with
  /// their singular form; entries with a context are found as "context\x04msgid".
  const std::string* Find(std::string_view msgid) const;
  std::size_t Size() const { return messages_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> messages_;
};

}  // namespace engine
