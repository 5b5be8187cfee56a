#include "engine/MoFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/DataFile.h"

namespace engine {

namespace {

constexpr std::uint32_t MAGIC = 0x950412de;
constexpr std::uint32_t MAGIC_SWAPPED = 0xde120495;
// The header's fields: magic, revision, count, originals' table, translations' table.
constexpr std::size_t HEADER_BYTES = 5 * 4;
// Minor revisions add optional tables this reader does not need; a new major one may change
// the layout.
constexpr std::uint32_t KNOWN_MAJOR_REVISION = 1;

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Fits(std::size_t offset, std::size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::uint32_t Word(std::size_t offset) const {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>(bytes_[offset + i]);
      value |= static_cast<std::uint32_t>(byte) << (swapped_ ? 8 * (3 - i) : 8 * i);
    }
    return value;
  }
  void SetSwapped(bool swapped) { swapped_ = swapped; }

  // The string that the table entry at `entry` points at: its length, then its offset.
  std::optional<std::string_view> String(std::size_t entry) const {
    if (!Fits(entry, 8)) return std::nullopt;
    const std::size_t length = Word(entry);
    const std::size_t offset = Word(entry + 4);
    // The terminating NUL is not counted in the length, but msgfmt always writes it.
    if (!Fits(offset, length + 1) || bytes_[offset + length] != '\0') return std::nullopt;
    return bytes_.substr(offset, length);
  }

 private:
  std::string_view bytes_;
  bool swapped_ = false;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The charset named by the header's "Content-Type: text/plain; charset=..." line; empty when
// the header names none.
std::string HeaderCharset(std::string_view header) {
  const std::string lower = Lower(header);
  const std::size_t at = lower.find("charset=");
  if (at == std::string::npos) return "";
  const std::size_t from = at + 8;
  std::size_t to = from;
  while (to < lower.size() && lower[to] != '\n' && lower[to] != ';' && lower[to] != ' ') ++to;
  return lower.substr(from, to - from);
}

}  // namespace

std::optional<MoFile> MoFile::Parse(std::string_view bytes, std::string& error) {
  Reader reader(bytes);
  if (!reader.Fits(0, HEADER_BYTES)) {
    error = "too short for a catalogue";
    return std::nullopt;
  }
  const std::uint32_t magic = reader.Word(0);
  if (magic != MAGIC && magic != MAGIC_SWAPPED) {
    error = "not a compiled gettext catalogue";
    return std::nullopt;
  }
  reader.SetSwapped(magic == MAGIC_SWAPPED);
  if ((reader.Word(4) >> 16) > KNOWN_MAJOR_REVISION) {
    error = "unknown catalogue revision";
    return std::nullopt;
  }
  const std::size_t count = reader.Word(8);
  const std::size_t originals = reader.Word(12);
  const std::size_t translations = reader.Word(16);
  if (count > bytes.size() / 8 || !reader.Fits(originals, count * 8) ||
      !reader.Fits(translations, count * 8)) {
    error = "string tables lie outside the file";
    return std::nullopt;
  }

  MoFile file;
  for (std::size_t i = 0; i < count; ++i) {
    const auto original = reader.String(originals + 8 * i);
    const auto translation = reader.String(translations + 8 * i);
    if (!original || !translation) {
      error = "string " + std::to_string(i) + " lies outside the file";
      return std::nullopt;
    }
    // A plural entry holds its forms one after the other, NUL-separated; the game shows
    // singular texts only.
    const std::string_view msgid = original->substr(0, original->find('\0'));
    const std::string_view msgstr = translation->substr(0, translation->find('\0'));
    if (msgid.empty()) {
      const std::string charset = HeaderCharset(*translation);
      if (!charset.empty() && charset != "utf-8") {
        error = "charset " + charset + " is not UTF-8";
        return std::nullopt;
      }
      continue;
    }
    if (!msgstr.empty()) file.messages_.emplace(msgid, msgstr);
  }
  return file;
}

std::optional<MoFile> MoFile::Load(const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadDataFile(path, "the catalogue", bytes, error)) {
    error = path + ": " + error;
    return std::nullopt;
  }
  auto file = Parse(bytes, error);
  if (!file) error = path + ": " + error;
  return file;
}

const std::string* MoFile::Find(std::string_view msgid) const {
  const auto found = messages_.find(msgid);
  return found == messages_.end() ? nullptr : &found->second;
}

}  // namespace engine
