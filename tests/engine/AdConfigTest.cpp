/*
 * Checks the reading and judging of the ad identifier file, from text in memory and from files on
 * disk. ReadAdConfig splits text into numbered key and value entries; ParseAdConfig also judges
 * them against the screens the caller names; LoadAdConfig does the same for a path. Most cases
 * start from GOOD_LINES and spoil one line through Replacing or add one through Join, so the line
 * number in the message is known beforehand. A failure comes back as an empty optional with the
 * reason in error.
 */
#include "engine/AdConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#ifndef MATHDRIFT_SOURCE_DIR
// Falls back to the working directory. The macro has to be a string literal, because it is joined
// to "/" at compile time below.
#define MATHDRIFT_SOURCE_DIR "."
#endif

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The screens these files give banners for; the game's own list is its content's.
constexpr std::array<std::string_view, 5> SCREENS = {"MainMenu", "Game", "OptionsMenu", "BestScore",
                                                     "GameOver2"};

// One line per key, in this order, so a case can swap or drop a line by its number.
constexpr std::array<std::string_view, 7> GOOD_LINES = {
    "application = ca-app-pub-4417302958861045~5520193847",
    "banner.MainMenu = ca-app-pub-4417302958861045/1000000011",
    "banner.Game = ca-app-pub-4417302958861045/1000000022",
    "banner.OptionsMenu = ca-app-pub-4417302958861045/1000000033",
    "banner.BestScore = ca-app-pub-4417302958861045/1000000044",
    "banner.GameOver2 = ca-app-pub-4417302958861045/1000000055",
    "interstitial = ca-app-pub-4417302958861045/1000000066",
};

std::string Join(const std::array<std::string_view, 7>& lines, std::string_view extra = {}) {
  std::string text;
  for (std::string_view line : lines) {
    // An empty entry is left out altogether, not written as a blank line, so the lines after it
    // move up by one.
    if (!line.empty()) (text += line) += "\n";
  }
  text += extra;
  return text;
}

std::string Replacing(std::size_t index, std::string_view line) {
  std::array<std::string_view, 7> lines = GOOD_LINES;
  lines[index] = line;
  return Join(lines);
}

TEST(AdConfigTest, ShippedConfigIsComplete) {
  std::string error;
  const auto identifiers = LoadAdConfig(
      std::string(MATHDRIFT_SOURCE_DIR "/") + std::string(AD_CONFIG_FILE), SCREENS, error);
  ASSERT_TRUE(identifiers.has_value()) << error;
  EXPECT_TRUE(IsApplicationId(identifiers->application));
  // A set drops repeats, so five entries mean five different banners. The form check below is
  // still needed, as one screen without a banner would add an empty string and leave the count at
  // five.
  std::set<std::string> banners;
  for (std::string_view screen : SCREENS) banners.insert(identifiers->BannerFor(screen));
  EXPECT_EQ(banners.size(), 5u);
  for (const std::string& banner : banners) EXPECT_TRUE(IsAdUnitId(banner)) << banner;
  EXPECT_TRUE(IsAdUnitId(identifiers->interstitial));
}

TEST(AdConfigTest, EachKeyFillsItsOwnField) {
  // Comments, blank lines, CRLF endings and loose spacing are all tolerated.
  const std::string text =
      "# identifiers\r\n\r\n; another comment\r\n"
      "  interstitial=ca-app-pub-4417302958861045/1000000066  \r\n" +
      Join({GOOD_LINES[0], GOOD_LINES[1], GOOD_LINES[2], GOOD_LINES[3], GOOD_LINES[4],
            GOOD_LINES[5], ""});
  // Starts with old text to show that a successful parse clears it. The input above puts
  // interstitial first and leaves it out of its usual place, so the order of the keys is shown not
  // to matter.
  std::string error = "stale";
  const auto identifiers = ParseAdConfig(text, SCREENS, error);
  ASSERT_TRUE(identifiers.has_value()) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(identifiers->application, "ca-app-pub-4417302958861045~5520193847");
  const std::map<std::string, std::string, std::less<>> banners = {
      {"MainMenu", "ca-app-pub-4417302958861045/1000000011"},
      {"Game", "ca-app-pub-4417302958861045/1000000022"},
      {"OptionsMenu", "ca-app-pub-4417302958861045/1000000033"},
      {"BestScore", "ca-app-pub-4417302958861045/1000000044"},
      {"GameOver2", "ca-app-pub-4417302958861045/1000000055"}};
  EXPECT_EQ(identifiers->banners, banners);
  EXPECT_EQ(identifiers->interstitial, "ca-app-pub-4417302958861045/1000000066");
  // Asking for an unlisted screen gives an empty string and is not an error.
  EXPECT_EQ(identifiers->BannerFor("Instructions"), "") << "a screen without a banner";
}

// Reading takes the lines as they stand; only checking knows which keys there are.
TEST(AdConfigTest, ReadingKeepsEveryLineAndItsNumber) {
  std::string error = "stale";
  const auto entries = ReadAdConfig(
      "\xEF\xBB\xBF# ads\r\n banner.Shop =  unit  \r\n\n;\nodd key=\n", error, "ads.ini");
  ASSERT_TRUE(entries.has_value()) << error;
  EXPECT_EQ(error, "");
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].key, "banner.Shop");
  EXPECT_EQ((*entries)[0].value, "unit");
  EXPECT_EQ((*entries)[0].line, 2);
  // Spaces around a key are trimmed but one inside it stays, and an empty value is accepted at
  // this stage.
  EXPECT_EQ((*entries)[1].key, "odd key");
  EXPECT_EQ((*entries)[1].value, "");
  EXPECT_EQ((*entries)[1].line, 5);
}

// The screens come from whoever calls: a file for other screens is judged by their names.
TEST(AdConfigTest, TheScreensGivenAreTheBannerKeys) {
  const std::string shop =
      "application = ca-app-pub-4417302958861045~5520193847\n"
      "banner.Shop = ca-app-pub-4417302958861045/1000000077\n"
      "interstitial = ca-app-pub-4417302958861045/1000000066\n";
  const std::array<std::string_view, 1> shopOnly = {"Shop"};
  std::string error;
  const auto identifiers = ParseAdConfig(shop, shopOnly, error);
  ASSERT_TRUE(identifiers.has_value()) << error;
  EXPECT_EQ(identifiers->BannerFor("Shop"), "ca-app-pub-4417302958861045/1000000077");
  EXPECT_EQ(identifiers->banners.size(), 1u);

  EXPECT_FALSE(ParseAdConfig(Join(GOOD_LINES), shopOnly, error).has_value());
  EXPECT_EQ(error,
            "ads.ini:2: banner.MainMenu: unknown key; the keys are application, banner.Shop, "
            "interstitial");
  // This text also lacks all five banners of SCREENS, yet the unknown key is told first, before
  // any missing one.
  EXPECT_FALSE(ParseAdConfig(shop, SCREENS, error).has_value());
  EXPECT_THAT(error, StartsWith("ads.ini:2: banner.Shop: unknown key"));
}

// Every line's form is read before any key is judged, so a file with both kinds of fault is
// told about the line that is not `key = value`.
TEST(AdConfigTest, AMalformedLineIsToldBeforeAnUnknownKey) {
  std::string error;
  EXPECT_FALSE(ParseAdConfig(Replacing(1, "banner.Shop = x") + "no equals sign\n", SCREENS, error));
  EXPECT_EQ(error, "ads.ini:8: expected 'key = value', got 'no equals sign'");
}

struct MalformedCase {
  // Used as the name of the test, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string text;
  std::string messageStart;  ///< "<origin>:<line>: <key>: " of the fault.
  std::string detail;        ///< Something the message must also say.
};

class AdConfigMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Compares the start of the message and one telling part of it, which leaves the rest of the
// wording free to change.
TEST_P(AdConfigMalformedTest, IsRejectedNamingTheKey) {
  std::string error;
  EXPECT_FALSE(ParseAdConfig(GetParam().text, SCREENS, error).has_value());
  EXPECT_THAT(error, StartsWith(GetParam().messageStart));
  EXPECT_THAT(error, HasSubstr(GetParam().detail));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdConfigMalformedTest,
    ::testing::Values(
        MalformedCase{"BadPrefix", Replacing(2, "banner.Game = ca-app-pup-4417302958861045/100"),
                      "ads.ini:3: banner.Game: ",
                      "expected ca-app-pub-<16 digits>/<10 digits>, got "
                      "'ca-app-pup-4417302958861045/100'"},
        MalformedCase{"FifteenDigitAccount",
                      Replacing(3, "banner.OptionsMenu = ca-app-pub-441730295886104/1000000033"),
                      "ads.ini:4: banner.OptionsMenu: ", "ca-app-pub-441730295886104/1000000033"},
        MalformedCase{"NineDigitUnit",
                      Replacing(6, "interstitial = ca-app-pub-4417302958861045/100000006"),
                      "ads.ini:7: interstitial: ", "<10 digits>"},
        MalformedCase{"ElevenDigitUnit",
                      Replacing(4, "banner.BestScore = ca-app-pub-4417302958861045/10000000444"),
                      "ads.ini:5: banner.BestScore: ", "<10 digits>"},
        MalformedCase{"TildeInAdUnit",
                      Replacing(1, "banner.MainMenu = ca-app-pub-4417302958861045~1000000011"),
                      "ads.ini:2: banner.MainMenu: ", "application identifier"},
        MalformedCase{"SlashInApplication",
                      Replacing(0, "application = ca-app-pub-4417302958861045/5520193847"),
                      "ads.ini:1: application: ", "ca-app-pub-<16 digits>~<10 digits>"},
        MalformedCase{"EmptyValue", Replacing(5, "banner.GameOver2 ="),
                      "ads.ini:6: banner.GameOver2: ", "got ''"},
        MalformedCase{"AccountMismatch",
                      Replacing(4, "banner.BestScore = ca-app-pub-9417302958861045/1000000044"),
                      "ads.ini:5: banner.BestScore: ", "4417302958861045"},
        MalformedCase{"SameBannerOnTwoScreens",
                      Replacing(5, "banner.GameOver2 = ca-app-pub-4417302958861045/1000000011"),
                      "ads.ini:6: banner.GameOver2: ", "same identifier as banner.MainMenu"},
        MalformedCase{"InterstitialReusesABanner",
                      Replacing(6, "interstitial = ca-app-pub-4417302958861045/1000000022"),
                      "ads.ini:7: interstitial: ", "same identifier as banner.Game"},
        MalformedCase{"MissingKey", Replacing(3, ""), "ads.ini: banner.OptionsMenu: ", "missing"},
        MalformedCase{"UnknownKey",
                      Join(GOOD_LINES, "banner.Shop = ca-app-pub-4417302958861045/1000000077\n"),
                      "ads.ini:8: banner.Shop: ", "unknown key"},
        MalformedCase{"DuplicateKey",
                      Join(GOOD_LINES, "banner.Game = ca-app-pub-4417302958861045/1000000088\n"),
                      "ads.ini:8: banner.Game: ", "first given on line 3"},
        MalformedCase{"LineWithoutEquals", Join(GOOD_LINES, "interstitial\n"),
                      "ads.ini:8: ", "expected 'key = value', got 'interstitial'"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The message is one line on a terminal: what it quotes of the file is short, and bytes a
// terminal would act on are written out as escapes.
struct QuotedCase {
  const char* name;
  std::string text;
  std::string quoted;  ///< What the message must show of the file.
};

class AdConfigQuoteTest : public ::testing::TestWithParam<QuotedCase> {};

// Checks the length and every byte of the message as well as the excerpt, so an unescaped byte
// anywhere in it fails.
TEST_P(AdConfigQuoteTest, QuotesAShortEscapedExcerpt) {
  std::string error;
  ASSERT_FALSE(ParseAdConfig(GetParam().text, SCREENS, error).has_value());
  EXPECT_THAT(error, HasSubstr(GetParam().quoted));
  // The failure output is cut to 400 bytes, or a message that did quote the 3 MiB line would flood
  // the test log.
  EXPECT_LE(error.size(), 200u) << error.substr(0, 400);
  for (char c : error) {
    // Plain char may be signed, which would make a byte such as 0xff negative and spoil both the
    // comparison and the number printed.
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII only, which rules out line breaks and DEL too.
    EXPECT_TRUE(byte >= 0x20 && byte < 0x7F)
        << "byte " << static_cast<int>(byte) << " in " << error.substr(0, 400);
  }
}

// The carriage return ending the first value is taken as part of the line ending and is not
// quoted. A value of 5000 digits is cut short and its full length given instead. The binary text
// is built with an explicit length, because it begins with a NUL and a plain C string would end
// there; its first line stops at the first newline, so the excerpt does too.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdConfigQuoteTest,
    ::testing::Values(QuotedCase{"ControlBytesInAValue",
                                 Replacing(2, "banner.Game = \x1b[2J\x07zap\xff\r"),
                                 "got '\\x1b[2J\\x07zap\\xff'"},
                      QuotedCase{"ControlBytesInAKey", Join(GOOD_LINES, "bell\x07\x01 = 1\n"),
                                 "ads.ini:8: bell\\x07\\x01: unknown key"},
                      QuotedCase{"AHugeLine", Join(GOOD_LINES, std::string(3 << 20, 'Q') + "\n"),
                                 "got 'QQQQQQQQ"},
                      QuotedCase{"ALongValue",
                                 Replacing(6, "interstitial = " + std::string(5000, '7')),
                                 "(5000 bytes)"},
                      QuotedCase{"BinaryJunk", std::string("\0\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                                 "ads.ini:1: expected 'key = value', got '\\x00\\x89PNG'"}),
    [](const ::testing::TestParamInfo<QuotedCase>& info) { return info.param.name; });

TEST(AdConfigTest, ADirectoryIsNamedAsOne) {
  const std::string path = ::testing::TempDir() + "ads_config_dir.ini";
  // Does nothing when the directory is already there from an earlier run.
  std::filesystem::create_directories(path);
  std::string error;
  EXPECT_FALSE(LoadAdConfig(path, SCREENS, error).has_value());
  EXPECT_EQ(error, path + ": is a directory, not an ad identifier file");
}

TEST(AdConfigTest, FileMessagesNameThePath) {
  const std::string path = ::testing::TempDir() + "ads_config_test.ini";
  {
    // The inner block closes the file, so its text is on disk before LoadAdConfig reads it.
    std::ofstream file(path);
    file << Replacing(2, "banner.Game = xyz");
  }
  std::string error;
  EXPECT_FALSE(LoadAdConfig(path, SCREENS, error).has_value());
  // The path stands where text from memory has ads.ini; the line number and key follow as before.
  EXPECT_THAT(error, StartsWith(path + ":3: banner.Game: "));
  EXPECT_THAT(error, HasSubstr("got 'xyz'"));
}

TEST(AdConfigTest, AnOversizedFileIsRefusedUnread) {
  const std::string path = ::testing::TempDir() + "ads_config_huge.ini";
  {
    std::ofstream file(path);
    file << Replacing(2, "banner.Game = xyz");
  }
  // Grows the file to 3 GiB without writing the data out. The wide type matters, since 3 shifted
  // by 30 does not fit a 32-bit int.
  std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
  std::string error;
  EXPECT_FALSE(LoadAdConfig(path, SCREENS, error).has_value());
  // Removed before the message is checked, so the huge file does not stay behind whatever the
  // result.
  std::filesystem::remove(path);
  EXPECT_EQ(error, path + ": the ad identifier file is larger than 16 MiB");
}

TEST(AdConfigTest, MissingFileIsAnError) {
  // The folder is missing as well as the file, so nothing left by another test can make this load
  // succeed.
  const std::string path = ::testing::TempDir() + "no_such_dir/ads.ini";
  std::string error;
  EXPECT_FALSE(LoadAdConfig(path, SCREENS, error).has_value());
  // Just the path is compared; the reason after it is left open.
  EXPECT_THAT(error, StartsWith(path + ": "));
}

}  // namespace
}  // namespace engine
