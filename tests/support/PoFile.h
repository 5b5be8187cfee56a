#pragma once
// The tests' own reading of gettext's source catalogues (.po and .pot): enough to list the
// messages and their flags, independent of the game's reader of compiled ones.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace harness {

struct PoEntry {
  std::string msgid;
  std::string msgstr;  ///< Of a plural entry, its first form.
  bool fuzzy = false;
  bool obsolete = false;  ///< Kept after its text left the sources ("#~").
  bool cFormat = false;
};

/// The entries of the .po or .pot file at `path`, the header (msgid "") included, in file
/// order. Throws std::runtime_error when the file cannot be read.
inline std::vector<PoEntry> ReadPoFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<PoEntry> entries;
  PoEntry entry;
  bool inEntry = false;
  std::string* target = nullptr;
  auto finish = [&] {
    if (inEntry) entries.push_back(entry);
    entry = PoEntry{};
    inEntry = false;
    target = nullptr;
  };
  auto unquote = [](const std::string& text) {
    const std::size_t from = text.find('"');
    const std::size_t to = text.rfind('"');
    std::string out;
    for (std::size_t i = from + 1; i < to; ++i) {
      if (text[i] == '\\' && i + 1 < to) {
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += text[i];
      }
    }
    return out;
  };
  std::string line;
  bool flagsPending = false;
  bool fuzzyPending = false;
  bool cFormatPending = false;
  while (std::getline(in, line)) {
    bool obsolete = false;
    if (line.rfind("#~", 0) == 0) {
      obsolete = true;
      line = line.substr(line.find_first_not_of("#~ "));
    }
    if (line.rfind("#,", 0) == 0) {
      if (target != nullptr) finish();
      flagsPending = true;
      fuzzyPending = line.find("fuzzy") != std::string::npos;
      cFormatPending = line.find(" c-format") != std::string::npos;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("msgid ", 0) == 0) {
      finish();
      inEntry = true;
      entry.obsolete = obsolete;
      if (flagsPending) {
        entry.fuzzy = fuzzyPending;
        entry.cFormat = cFormatPending;
      }
      flagsPending = fuzzyPending = cFormatPending = false;
      entry.msgid = unquote(line);
      target = &entry.msgid;
    } else if (line.rfind("msgid_plural ", 0) == 0) {
      target = nullptr;
    } else if (line.rfind("msgstr ", 0) == 0 || line.rfind("msgstr[0] ", 0) == 0) {
      entry.msgstr = unquote(line);
      target = &entry.msgstr;
    } else if (line.rfind("msgstr[", 0) == 0) {
      target = nullptr;
    } else if (line[0] == '"' && target != nullptr) {
      *target += unquote(line);
    }
  }
  finish();
  return entries;
}

/// The languages the game ships, from po/LINGUAS.
inline std::vector<std::string> ShippedLanguages(const std::string& linguasPath) {
  std::ifstream in(linguasPath);
  if (!in) throw std::runtime_error("cannot read " + linguasPath);
  std::vector<std::string> languages;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    for (std::string code; words >> code;) languages.push_back(code);
  }
  return languages;
}

}  // namespace harness
