/*
 * Pins down the rules of Constants: the ranges for wrong operands, the stored preference keys, the
 * prime test, the choice of a divisor and the flash colours. Tables of cases feed short checks of
 * its static functions, so a new case is mostly a new row. IsPrime and Divide have to agree, as a
 * number that counts as prime has no divisor to pick and makes Divide throw. Divide also logs what
 * it finds, and each case reads that back from a fresh RecordingLog.
 */
#include "core/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestDoubles.h"

namespace core {
namespace {

using fakes::RecordingLog;

constexpr host::Color BLUE{0.0f, 0.0f, 1.0f, 1.0f};
constexpr host::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};
constexpr host::Color RED{1.0f, 0.0f, 0.0f, 1.0f};

TEST(ConstantsTest, EveryLevelCanDrawAWrongOffsetUnlikeTheFirst) {
  // The wrong-operand loop only ends if an offset unlike the first one can be drawn.
  for (const auto& range : Constants::LEVEL_INCORRECTNESS) {
    // A gap of 2 leaves two whole numbers even if the upper end is never drawn: 3..5 still has 3
    // and 4, while 3..4 would have only 3.
    EXPECT_GE(range[1] - range[0], 2) << range[0] << ".." << range[1];
  }
}

// Values are stored under these exact texts, so changing a letter would cut players off from what
// they have saved. Note the capital in "Score".
TEST(ConstantsTest, PreferenceKeysAreTheStoredTexts) {
  const std::pair<std::string_view, std::string_view> keys[] = {
      {PreferenceKeys::GAME_VOLUME, "gameVolume"},
      {PreferenceKeys::SOUND_VOLUME, "soundVolume"},
      {PreferenceKeys::MENU_VOLUME, "menuVolume"},
      {PreferenceKeys::SHOW_INSTRUCTIONS, "showInstructions"},
      {PreferenceKeys::MAX_SCORE, "maxScore"},
      {PreferenceKeys::CURR_SCORE, "currScore"},
      {PreferenceKeys::SCORE, "Score"},
  };
  for (const auto& [field, text] : keys) EXPECT_EQ(field, text);
}

struct PrimeCase {
  int number;
  bool prime;
};

class IsPrimeTest : public ::testing::TestWithParam<PrimeCase> {};

// Prime here means that no divisor lies between 1 and the number, so 1, 0 and negative numbers
// count too. The squares 9 and 49 fail a search that stops short of the root.
TEST_P(IsPrimeTest, CountsNumbersWithoutProperDivisorAsPrime) {
  EXPECT_EQ(Constants::IsPrime(GetParam().number), GetParam().prime);
}

INSTANTIATE_TEST_SUITE_P(Numbers, IsPrimeTest,
                         ::testing::Values(PrimeCase{2, true}, PrimeCase{1, true},
                                           PrimeCase{0, true}, PrimeCase{-12, true},
                                           PrimeCase{3, true}, PrimeCase{13, true},
                                           PrimeCase{97, true}, PrimeCase{4, false},
                                           PrimeCase{9, false}, PrimeCase{15, false},
                                           PrimeCase{49, false}, PrimeCase{100, false}),
                         [](const auto& info) {
                           const int n = info.param.number;
                           // A minus sign isn't allowed in a test name, so -12 becomes "minus12".
                           return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n);
                         });

struct DivideCase {
  int number;
  int level;
  int divisor;
  std::vector<int> allDivisors;
};

class DivideTest : public ::testing::TestWithParam<DivideCase> {};

TEST_P(DivideTest, PicksByLevelAndLogsEveryDivisorAscending) {
  const DivideCase& c = GetParam();
  RecordingLog log;
  EXPECT_EQ(Constants::Divide(c.number, c.level, log), c.divisor);

  std::vector<std::string> expectedLines;
  for (int d : c.allDivisors) expectedLines.push_back("Added: " + std::to_string(d));
  // Compares the whole log, so the order counts and the divisors that weren't picked must be there
  // too.
  EXPECT_EQ(log.lines, expectedLines);
}

// Levels 1 to 4 pick the first to fourth divisor, or the last if there are fewer: 100 at level 4
// gives 10, and 16 at level 4 gives 8. Levels 0 and 5 give the smallest.
INSTANTIATE_TEST_SUITE_P(
    Divisors, DivideTest,
    ::testing::Values(DivideCase{12, 1, 2, {2, 3, 4, 6}}, DivideCase{12, 2, 3, {2, 3, 4, 6}},
                      DivideCase{12, 3, 4, {2, 3, 4, 6}}, DivideCase{12, 4, 6, {2, 3, 4, 6}},
                      DivideCase{9, 4, 3, {3}}, DivideCase{9, 3, 3, {3}}, DivideCase{9, 2, 3, {3}},
                      DivideCase{16, 4, 8, {2, 4, 8}}, DivideCase{16, 3, 8, {2, 4, 8}},
                      DivideCase{16, 2, 4, {2, 4, 8}},
                      DivideCase{100, 4, 10, {2, 4, 5, 10, 20, 25, 50}},
                      DivideCase{100, 3, 5, {2, 4, 5, 10, 20, 25, 50}},
                      DivideCase{100, 5, 2, {2, 4, 5, 10, 20, 25, 50}},
                      DivideCase{100, 0, 2, {2, 4, 5, 10, 20, 25, 50}}, DivideCase{6, 3, 3, {2, 3}},
                      DivideCase{6, 4, 3, {2, 3}}, DivideCase{4, 4, 2, {2}}),
    [](const auto& info) {
      return std::to_string(info.param.number) + "_level" + std::to_string(info.param.level);
    });

TEST(ConstantsTest, DivideRefusesNumbersWithoutProperDivisor) {
  for (int number : {3, 2, 1, 0, -9, 7, 13, 97}) {
    RecordingLog log;
    EXPECT_THROW(Constants::Divide(number, 1, log), std::invalid_argument) << number;
    // The refusal comes before any logging.
    EXPECT_TRUE(log.lines.empty()) << number;
  }
}

struct ClickCase {
  const char* name;
  host::Color body;
  host::Color flash;
};

TEST(ConstantsTest, OnlyLightBlueAndLightGreenFlashInTheirOwnHue) {
  // A colour must match in all four components, alpha included; everything else flashes red, even
  // pure blue.
  const ClickCase cases[] = {
      {"lightBlue", Constants::lightBlue, BLUE},
      {"lightGreen", Constants::lightGreen, GREEN},
      // Another table built from the same literals must match bit for bit.
      {"rebuilt lightBlue", {0.51f, 0.823f, 1.0f, 1.0f}, BLUE},
      {"rebuilt lightGreen", {0.0f, 1.0f, 0.066f, 1.0f}, GREEN},
      {"lightRed", Constants::lightRed, RED},
      {"lightPink", Constants::lightPink, RED},
      {"lightOrange", Constants::lightOrange, RED},
      {"lightGrey", Constants::lightGrey, RED},
      {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}, RED},
      {"blue", BLUE, RED},
      {"translucent lightBlue", {0.51f, 0.823f, 1.0f, 0.5f}, RED},
  };
  for (const ClickCase& c : cases) {
    EXPECT_EQ(Constants::GetColorAfterClick(c.body), c.flash) << c.name;
  }
}

TEST(ConstantsTest, ColourOneBitOffLightBlueFlashesRed) {
  float host::Color::*components[] = {&host::Color::r, &host::Color::g, &host::Color::b,
                                      &host::Color::a};
  for (float host::Color::*component : components) {
    for (float direction : {std::numeric_limits<float>::infinity(), 0.0f}) {
      host::Color colour = Constants::lightBlue;
      // Moves one component to the nearest float above or below it, the smallest change there is,
      // so a comparison with any tolerance would fail here.
      colour.*component = std::nextafter(colour.*component, direction);
      ASSERT_NE(colour, Constants::lightBlue);
      EXPECT_EQ(Constants::GetColorAfterClick(colour), RED);
    }
  }
}

}  // namespace
}  // namespace core
