/*
 * Checks how texts are looked up in gettext catalogues for an ordered list of languages. A fixture
 * test first writes its catalogues into a temporary folder, then loads them and compares the
 * texts, the language reported and the warnings collected in the fixture. Loading has to come
 * after writing. The last test needs no files and checks the names under which a locale is tried.
 */
#include "engine/Translations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "MoBytes.h"

namespace {

namespace fs = std::filesystem;

// A locale folder of its own for each test, with the catalogues it writes.
class TranslationsTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep parallel runs out of each other's files. The folder is
  // only named and cleared of leftovers here, not created, so a test that writes nothing loads
  // from a folder that does not exist.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mathdrift-translations-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Catalogue(const std::string& language,
                 std::vector<std::pair<std::string, std::string>> messages) {
    motest::WriteFile(dir_ / language / "LC_MESSAGES" / "mathdrift.mo",
                      motest::MoBytes(std::move(messages)));
  }
  engine::Translations Load(const std::vector<std::string>& languages) {
    return engine::Translations(languages, dir_.string(), "mathdrift", warnings_);
  }

  fs::path dir_;
  std::vector<std::string> warnings_;
};

TEST_F(TranslationsTest, WithoutCataloguesTheGameIsEnglish) {
  const engine::Translations none = Load({"de", "fr"});
  EXPECT_EQ(none.Translate("Paused"), "Paused");
  EXPECT_EQ(none.Language(), "en");
  const engine::Translations english;
  EXPECT_EQ(english.Translate("Your score: %d"), "Your score: %d");
  EXPECT_TRUE(warnings_.empty());
}

// The search goes text by text: "Level" falls through German to French, while Language() still
// names German, the first in the list with a catalogue.
TEST_F(TranslationsTest, TheFirstLanguageWithATextGivesIt) {
  Catalogue("de", {{"Paused", "Pause"}});
  Catalogue("fr", {{"Paused", "Pause!"}, {"Level", "Niveau"}});

  const engine::Translations texts = Load({"es", "de", "fr"});

  EXPECT_EQ(texts.Language(), "de") << "Spanish has no catalogue";
  EXPECT_EQ(texts.Translate("Paused"), "Pause");
  EXPECT_EQ(texts.Translate("Level"), "Niveau") << "German lacks it, French has it";
  EXPECT_EQ(texts.Translate("Time"), "Time") << "neither has it";
}

// The keys are themselves English, so an English entry stops the search and the German catalogue
// behind it is not used.
TEST_F(TranslationsTest, EnglishEndsTheList) {
  Catalogue("de", {{"Paused", "Pause"}});
  for (const char* english : {"en", "en_GB", "en_US.UTF-8", "C", "POSIX"}) {
    const engine::Translations texts = Load({english, "de"});
    EXPECT_EQ(texts.Translate("Paused"), "Paused") << english;
    EXPECT_EQ(texts.Language(), "en") << english;
  }
}

TEST_F(TranslationsTest, ALocaleFindsItsLanguagesCatalogue) {
  Catalogue("de", {{"Paused", "Pause"}});
  Catalogue("pt_BR", {{"Paused", "Pausado"}});
  Catalogue("pt", {{"Paused", "Em pausa"}});
  const struct {
    const char* locale;
    const char* text;
  } cases[] = {
      {"de_AT.UTF-8@euro", "Pause"},
      {"de_CH", "Pause"},
      {"pt_BR.UTF-8", "Pausado"},
      {"pt_PT", "Em pausa"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load({c.locale}).Translate("Paused"), c.text) << c.locale;
  }
}

TEST_F(TranslationsTest, AnUnreadableCatalogueIsPassedOverWithAWarning) {
  // This is the readable source form of a catalogue under the compiled file's name, so the file is
  // found but its format is wrong.
  motest::WriteFile(dir_ / "de" / "LC_MESSAGES" / "mathdrift.mo",
                    "msgid \"Paused\"\nmsgstr \"Pause\"\n");
  Catalogue("fr", {{"Paused", "Pause !"}});

  const engine::Translations texts = Load({"de", "fr"});

  EXPECT_EQ(texts.Translate("Paused"), "Pause !");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("de"), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find("not a compiled gettext catalogue"), std::string::npos);
}

// A catalogue of gigabytes would cost as much memory and many seconds at every start.
TEST_F(TranslationsTest, AnOversizedCatalogueIsPassedOverUnread) {
  const fs::path huge = dir_ / "de" / "LC_MESSAGES" / "mathdrift.mo";
  motest::WriteFile(huge, motest::MoBytes({{"Paused", "Pause"}}));
  // The file begins as a valid catalogue, so only its size can be the reason for refusing it. The
  // wide type is needed because 3 << 30 overflows a 32-bit int.
  fs::resize_file(huge, std::uintmax_t{3} << 30);
  Catalogue("fr", {{"Paused", "Pause !"}});

  const engine::Translations texts = Load({"de", "fr"});

  EXPECT_EQ(texts.Translate("Paused"), "Pause !");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0],
            "cannot read the de texts: " + huge.string() + ": the catalogue is larger than 16 MiB");
}

TEST_F(TranslationsTest, NamesThatLeaveTheFolderAreNoLanguage) {
  Catalogue("de", {{"Paused", "Pause"}});
  // A valid catalogue beside the test's folder: if the "../" name were followed, "Paused" would
  // come back as "outside".
  motest::WriteFile(
      dir_.parent_path() / (dir_.filename().string() + "-outside") / "LC_MESSAGES" / "mathdrift.mo",
      motest::MoBytes({{"Paused", "outside"}}));
  const std::string outside = "../" + dir_.filename().string() + "-outside";

  const engine::Translations texts = Load({outside, "..", "", "de"});

  EXPECT_EQ(texts.Translate("Paused"), "Pause");
  // TearDown removes only dir_, so the sibling folder has to go here.
  fs::remove_all(dir_.parent_path() / (dir_.filename().string() + "-outside"));
}

TEST(TranslationsVariantsTest, GoFromTheMostToTheLeastSpecific) {
  using V = std::vector<std::string>;
  // The encoding is dropped before the modifier, and the territory before the modifier too, so
  // "de@euro" comes ahead of "de_AT.UTF-8".
  EXPECT_EQ(engine::Translations::Variants("de_AT.UTF-8@euro"),
            (V{"de_AT.UTF-8@euro", "de_AT@euro", "de@euro", "de_AT.UTF-8", "de_AT", "de"}));
  EXPECT_EQ(engine::Translations::Variants("sr@latin"), (V{"sr@latin", "sr"}));
  EXPECT_EQ(engine::Translations::Variants("fr_CA"), (V{"fr_CA", "fr"}));
  EXPECT_EQ(engine::Translations::Variants("ru.UTF-8"), (V{"ru.UTF-8", "ru"}));
  EXPECT_EQ(engine::Translations::Variants("el"), (V{"el"}));
  EXPECT_EQ(engine::Translations::Variants(""), V{});
}

}  // namespace
