/*
 * Checks the translation catalogues against the list of shipped languages, the message template,
 * the compiled catalogues and the game's font. Most tests run once per language in that list,
 * reading its .po file anew and comparing it entry by entry with the template or with its own
 * English text. One test needs the compiled .mo files to have been built beforehand, and another
 * opens the font through SDL_ttf. Small helpers extract what the comparisons need: the live
 * messages, the placeholders and numbers, and the code points.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "backends/sdl/TtfText.h"
#include "engine/MoFile.h"
#include "support/PoFile.h"

namespace {

const std::string PO_DIR = std::string(MATHDRIFT_SOURCE_DIR) + "/po";

// Supplies the parameters for the per-language tests, so a language added to the list is tested
// without any change here.
std::vector<std::string> Languages() {
  return harness::ShippedLanguages(PO_DIR + "/LINGUAS");
}

// The template's messages, header left out.
std::vector<harness::PoEntry> TemplateMessages() {
  std::vector<harness::PoEntry> messages;
  for (const auto& entry : harness::ReadPoFile(PO_DIR + "/mathdrift.pot")) {
    // The header is the entry with an empty msgid. Obsolete entries are skipped since the game no
    // longer asks for them.
    if (!entry.msgid.empty() && !entry.obsolete) messages.push_back(entry);
  }
  return messages;
}

// What must come through a translation unchanged: printf conversions and numbers.
std::multiset<std::string> Fixed(const std::string& text) {
  // Takes a whole conversion first and a bare number otherwise: "%1$d of 10" gives "%1$d" and
  // "10". A multiset lets a translation reorder them but not drop or repeat one.
  static const std::regex pattern(R"(%(\d+\$)?[-+ #0]*\d*(\.\d+)?[a-zA-Z%]|\d+)");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

std::string Show(const std::multiset<std::string>& items) {
  std::string out = "{";
  for (const std::string& item : items) out += " " + item;
  return out + " }";
}

// The code points of UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves only the lead byte's payload bits. For E2 88 9A the length is 3 and the
    // mask 0x0F, so 2 is kept; adding six bits from each of the other bytes gives U+221A.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    // The second condition stops at the end of the text when a sequence is cut short.
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

TEST(CatalogueListTest, EveryCatalogueInTheFolderIsShipped) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(PO_DIR)) {
    if (entry.path().extension() == ".po") files.insert(entry.path().stem().string());
  }
  const std::vector<std::string> listed = Languages();
  // Comparing whole sets catches both a catalogue missing from the list and a listed language that
  // has no file.
  EXPECT_EQ(files, std::set<std::string>(listed.begin(), listed.end()));
  EXPECT_GE(listed.size(), 11u);
}

class CatalogueTest : public ::testing::TestWithParam<std::string> {
 protected:
  std::string Path() const { return PO_DIR + "/" + GetParam() + ".po"; }
};

TEST_P(CatalogueTest, HasEveryTextOfTheGame) {
  std::string error;
  const auto compiled = engine::MoFile::Load(
      std::string(MATHDRIFT_LOCALE_DIR) + "/" + GetParam() + "/LC_MESSAGES/mathdrift.mo", error);
  ASSERT_TRUE(compiled) << error;
  std::map<std::string, harness::PoEntry> source;
  // The .po source is read as well because the compiled format has no place for the fuzzy mark.
  for (const auto& entry : harness::ReadPoFile(Path())) source[entry.msgid] = entry;

  for (const harness::PoEntry& message : TemplateMessages()) {
    const std::string* text = compiled->Find(message.msgid);
    // An empty translation counts as missing, just like an absent one.
    EXPECT_TRUE(text != nullptr && !text->empty())
        << GetParam() << " has no text for \"" << message.msgid << "\"";
    EXPECT_FALSE(source[message.msgid].fuzzy)
        << GetParam() << ": \"" << message.msgid << "\" is only a guess (fuzzy)";
  }
}

TEST_P(CatalogueTest, KeepsEveryPlaceholderAndNumber) {
  for (const harness::PoEntry& entry : harness::ReadPoFile(Path())) {
    if (entry.msgid.empty() || entry.obsolete) continue;
    EXPECT_EQ(Fixed(entry.msgstr), Fixed(entry.msgid))
        << GetParam() << ": \"" << entry.msgstr << "\" for \"" << entry.msgid << "\" has "
        << Show(Fixed(entry.msgstr)) << ", the English " << Show(Fixed(entry.msgid));
  }
}

// The reverse of the completeness test: every entry here must still exist in the template.
TEST_P(CatalogueTest, HoldsNoTextTheGameNoLongerHas) {
  std::set<std::string> current;
  for (const harness::PoEntry& message : TemplateMessages()) current.insert(message.msgid);
  for (const harness::PoEntry& entry : harness::ReadPoFile(Path())) {
    if (entry.msgid.empty()) continue;
    EXPECT_FALSE(entry.obsolete) << GetParam() << ": \"" << entry.msgid << "\" is obsolete";
    EXPECT_TRUE(current.count(entry.msgid))
        << GetParam() << ": \"" << entry.msgid << "\" is not in the template";
  }
}

TEST_P(CatalogueTest, NamesItsLanguageInUtf8) {
  const auto entries = harness::ReadPoFile(Path());
  ASSERT_FALSE(entries.empty());
  ASSERT_EQ(entries.front().msgid, "");
  const std::string& header = entries.front().msgstr;
  // The line break is part of the search so that a longer code cannot pass for a shorter one, as
  // pt_BR would for pt.
  EXPECT_NE(header.find("Language: " + GetParam() + "\n"), std::string::npos) << header;
  EXPECT_NE(header.find("charset=UTF-8"), std::string::npos) << header;
  EXPECT_NE(header.find("Plural-Forms: "), std::string::npos) << header;
}

TEST_P(CatalogueTest, IsWrittenInLettersTheGamesFontHas) {
  std::string error;
  const auto font = backends::TtfText::Create(MATHDRIFT_FONT, error);
  ASSERT_NE(font, nullptr) << error;
  TTF_Font* face = font->FontAt(20);
  ASSERT_NE(face, nullptr);
  for (const harness::PoEntry& entry : harness::ReadPoFile(Path())) {
    if (entry.msgid.empty()) continue;
    for (const char32_t point : CodePoints(entry.msgstr)) {
      // Checked for each code point, so the message can name the exact character the font lacks.
      EXPECT_TRUE(TTF_GlyphIsProvided32(face, static_cast<Uint32>(point)))
          << GetParam() << ": U+" << std::hex << static_cast<unsigned>(point) << " in \""
          << entry.msgstr << "\"";
    }
  }
}

// The language code serves as the test's name, which works for codes such as pt_BR but would not
// for one with a hyphen.
INSTANTIATE_TEST_SUITE_P(Shipped, CatalogueTest, ::testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param; });

}  // namespace
