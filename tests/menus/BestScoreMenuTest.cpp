/*
 * Opens the best-score screen in a game harness and checks what a player meets there: the stored
 * number, where the two buttons lead, their tint on a press, and taps that hit neither.
 * Preferences are written before the screen opens; labels, colours and the list of scenes shown
 * are read back afterwards. Two small case tables feed the parameterised tests, and gtest builds a
 * new fixture, with its own harness, for each case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "support/GameHarness.h"

namespace {

constexpr host::Color YELLOW{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr host::Color RED{1.0f, 0.0f, 0.0f, 1.0f};

class BestScoreMenuTest : public testing::Test {
 protected:
  harness::GameHarness harness;
};

struct ValueCase {
  const char* description;
  std::optional<int> maxScore;
  const char* shown;
};

class BestScoreValueTest : public BestScoreMenuTest,
                           public testing::WithParamInterface<ValueCase> {};

TEST_P(BestScoreValueTest, ShowsTheStoredBestScore) {
  if (GetParam().maxScore) harness.Host().GetPrefs().SetInt("maxScore", *GetParam().maxScore);
  // A decoy: 3 is neither "0" nor "58", so a screen that showed the last score in place of the
  // best would fail both cases.
  harness.Host().GetPrefs().SetInt("currScore", 3);
  harness.Open("BestScore");

  EXPECT_EQ(harness.LabelText("bestScoreValue"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Stored, BestScoreValueTest,
                         testing::Values(ValueCase{"Absent", std::nullopt, "0"},
                                         ValueCase{"Stored", 58, "58"}),
                         [](const auto& info) { return std::string(info.param.description); });

TEST_F(BestScoreMenuTest, ThePlayButtonGoesStraightIntoTheGame) {
  // On the game-over screen a switch of 1 sends a replay to the instructions. Play here must
  // ignore it, so the expected list holds the game alone.
  harness.Host().GetPrefs().SetInt("showInstructions", 1);
  harness.Open("BestScore");

  harness.Tap(harness.ScreenPointOf("Play"));
  ASSERT_TRUE(harness.RunUntilScene("Game"));
  // Thirty more frames give any further scene change time to enter the list.
  harness.RunFrames(30);

  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{"Game"});
}

TEST_F(BestScoreMenuTest, TheMenuButtonReturnsToTheMainMenu) {
  harness.Open("BestScore");

  harness.Tap(harness.ScreenPointOf("Menu"));
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));

  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{"MainMenu"});
}

struct TintCase {
  const char* button;
  host::Color resting;
};

class BestScoreTintTest : public BestScoreMenuTest, public testing::WithParamInterface<TintCase> {};

TEST_P(BestScoreTintTest, AFlashLastsOneFrame) {
  harness.Open("BestScore");
  host::SpriteDrawer& drawer = *harness.Object(GetParam().button).GetSpriteDrawer();
  EXPECT_EQ(drawer.GetColor(), GetParam().resting);

  // The colour is read straight after the press, then again one frame later, when the flash must
  // already be over.
  harness.Press(harness.ScreenPointOf(GetParam().button));
  EXPECT_EQ(drawer.GetColor(), RED);
  harness.RunFrames(1);
  EXPECT_EQ(drawer.GetColor(), GetParam().resting);
}

INSTANTIATE_TEST_SUITE_P(Buttons, BestScoreTintTest,
                         testing::Values(TintCase{"Menu", core::Constants::lightPink},
                                         TintCase{"Play", YELLOW}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(BestScoreMenuTest, ATapOutsideBothButtonsDoesNothing) {
  harness.Open("BestScore");

  harness.Tap({270.0f, 0.42f * 960.0f});
  harness.Tap({30.0f, 700.0f});
  // A scene change may take some frames to appear, so the list is read only after 60 of them.
  harness.RunFrames(60);

  EXPECT_TRUE(harness.ScenesShown().empty());
}

}  // namespace
