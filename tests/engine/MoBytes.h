#pragma once
// Compiled catalogues made byte by byte, as msgfmt lays them out, so that tests can make any
// catalogue, or break one on purpose.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace motest {

struct MoOptions {
  bool bigEndian = false;
  std::uint32_t revision = 0;
  /// The header entry's text (msgid ""); empty leaves it out.
  std::string header = "Content-Type: text/plain; charset=UTF-8\n";
};

/// A .mo file holding `messages` (msgid, msgstr), sorted as msgfmt sorts them.
inline std::string MoBytes(std::vector<std::pair<std::string, std::string>> messages,
                           const MoOptions& options = {}) {
  if (!options.header.empty()) messages.emplace_back("", options.header);
  std::sort(messages.begin(), messages.end());
  const std::uint32_t count = static_cast<std::uint32_t>(messages.size());
  const std::uint32_t originals = 28;
  const std::uint32_t translations = originals + 8 * count;
  std::uint32_t next = translations + 8 * count;
  std::vector<std::uint32_t> words = {
      0x950412de, options.revision, count, originals, translations, 0, next};
  std::string strings;
  std::vector<std::uint32_t> originalTable, translationTable;
  for (int side = 0; side < 2; ++side) {
    for (const auto& [id, text] : messages) {
      const std::string& s = side == 0 ? id : text;
      (side == 0 ? originalTable : translationTable)
          .push_back(static_cast<std::uint32_t>(s.size()));
      (side == 0 ? originalTable : translationTable).push_back(next);
      strings += s;
      strings += '\0';
      next += static_cast<std::uint32_t>(s.size() + 1);
    }
  }
  words.insert(words.end(), originalTable.begin(), originalTable.end());
  words.insert(words.end(), translationTable.begin(), translationTable.end());
  std::string bytes;
  for (const std::uint32_t w : words) {
    for (int i = 0; i < 4; ++i) {
      const int shift = options.bigEndian ? 8 * (3 - i) : 8 * i;
      bytes += static_cast<char>((w >> shift) & 0xff);
    }
  }
  return bytes + strings;
}

/// Writes `bytes` to `path`, making its folders.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace motest
