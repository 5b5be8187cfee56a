/*
 * Parses compiled gettext catalogues with engine::MoFile and looks messages up in them. Most are
 * built in memory by MoBytes, which adds a header entry and sorts the messages, and some are then
 * damaged byte by byte. One comes from disk, from the folder that MATHDRIFT_LOCALE_DIR names. A
 * failed parse or load gives an empty result and fills the error string, so each test checks the
 * result before using it.
 */
#include "engine/MoFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "MoBytes.h"

namespace {

using motest::MoBytes;
using motest::MoOptions;

TEST(MoFileTest, FindsEachTranslationInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    MoOptions options;
    options.bigEndian = bigEndian;
    const std::string bytes = MoBytes(
        {{"Level", "Stufe"}, {"Paused", "Pause"}, {"Your score: %d", "Deine Punkte: %d"}}, options);
    std::string error;
    const auto file = engine::MoFile::Parse(bytes, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->Size(), 3u) << "the header is no message";
    ASSERT_NE(file->Find("Level"), nullptr);
    EXPECT_EQ(*file->Find("Level"), "Stufe");
    EXPECT_EQ(*file->Find("Your score: %d"), "Deine Punkte: %d");
    EXPECT_EQ(file->Find("Time"), nullptr);
    // The header is stored under the empty msgid, but a lookup must not hand it out as a
    // translation.
    EXPECT_EQ(file->Find(""), nullptr);
  }
}

TEST(MoFileTest, PluralEntriesAnswerWithTheSingularAndContextsKeepTheirKey) {
  // The lengths are spelled out because a plain literal would end at the NUL between singular and
  // plural: 5 + 1 + 6 is 12. The split literals keep a hex escape from swallowing the letters
  // after it, as B and c are hex digits too.
  const std::string bytes =
      MoBytes({{std::string("shape\0shapes", 12), std::string("Form\0Formen", 11)},
               {"menu\x04"
                "Back",
                "Zur\xC3\xBC"
                "ck"}});
  std::string error;
  const auto file = engine::MoFile::Parse(bytes, error);
  ASSERT_TRUE(file) << error;
  ASSERT_NE(file->Find("shape"), nullptr);
  EXPECT_EQ(*file->Find("shape"), "Form");
  ASSERT_NE(file->Find("menu\x04"
                       "Back"),
            nullptr);
  EXPECT_EQ(file->Find("Back"), nullptr);
}

TEST(MoFileTest, EmptyTranslationsCountAsMissing) {
  std::string error;
  const auto file = engine::MoFile::Parse(MoBytes({{"Level", ""}, {"Time", "Zeit"}}), error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->Find("Level"), nullptr);
  EXPECT_NE(file->Find("Time"), nullptr);
}

TEST(MoFileTest, RefusesWhatIsNoUsableCatalogue) {
  const std::string good = MoBytes({{"Level", "Stufe"}});
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string outside = good;
  // The first original's offset, pointed past the end.
  outside[28 + 4] = '\xff';
  // The table of originals starts at byte 28 with a length, so the offset fills bytes 32 to 35,
  // low byte first. These two bytes make it at least 65535.
  outside[28 + 5] = '\xff';
  std::string unterminated = good;
  unterminated.back() = 'x';
  MoOptions latin1;
  latin1.header = "Content-Type: text/plain; charset=ISO-8859-1\n";
  MoOptions revision2;
  // The major revision sits in the upper 16 bits.
  revision2.revision = 2u << 16;
  // With the header there are two entries, so the originals table covers bytes 28 to 43 and a cut
  // at 40 falls inside it.
  const Case cases[] = {
      {"empty", "", "too short"},
      {"a text file", "msgid \"Level\"\nmsgstr \"Stufe\"\n", "not a compiled gettext catalogue"},
      {"bad magic", badMagic, "not a compiled gettext catalogue"},
      {"cut short", good.substr(0, 40), "outside the file"},
      {"offset outside", outside, "outside the file"},
      {"no final NUL", unterminated, "outside the file"},
      {"latin-1", MoBytes({{"Level", "Stufe"}}, latin1), "iso-8859-1 is not UTF-8"},
      {"new major revision", MoBytes({{"Level", "Stufe"}}, revision2), "revision"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::MoFile::Parse(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(MoFileTest, ReadsACatalogueThatMsgfmtWrote) {
  std::string error;
  const auto file = engine::MoFile::Load(
      std::string(MATHDRIFT_LOCALE_DIR) + "/de/LC_MESSAGES/mathdrift.mo", error);
  ASSERT_TRUE(file) << error;
  ASSERT_NE(file->Find("Your score: %d"), nullptr);
  EXPECT_EQ(*file->Find("Your score: %d"), "Deine Punkte: %d");
}

TEST(MoFileTest, AMissingFileIsAnErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(engine::MoFile::Load("/nonexistent/de.mo", error));
  EXPECT_NE(error.find("/nonexistent/de.mo"), std::string::npos) << error;
}

}  // namespace
