/*
 * Checks the game-over screen through the harness: the two scores it shows, the replay button's
 * route, the return to the main menu with its change of music, the one-frame tints and taps that
 * miss. Each test stores the preferences it needs first, opens the screen, then taps or presses
 * and reads the result. The music test also relies on the persistent players, which are reached
 * through their static instances and outlive the change of screen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "core/Constants.h"
#include "support/GameHarness.h"

namespace {

constexpr host::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr host::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};

class GameOverMenuTest : public testing::Test {
 protected:
  host::Preferences& Prefs() { return harness.Host().GetPrefs(); }

  harness::GameHarness harness;
};

// An empty optional leaves its key unset, which is a different case from storing 0.
struct ScoresCase {
  const char* description;
  std::optional<int> currScore;
  std::optional<int> maxScore;
  const char* current;
  const char* best;
};

class GameOverScoresTest : public GameOverMenuTest,
                           public testing::WithParamInterface<ScoresCase> {};

TEST_P(GameOverScoresTest, ShowsTheLastAndTheBestScore) {
  const ScoresCase& c = GetParam();
  if (c.currScore) Prefs().SetInt("currScore", *c.currScore);
  if (c.maxScore) Prefs().SetInt("maxScore", *c.maxScore);
  // A decoy under a third key: 99 is in no expected text, so reading the wrong key fails in all
  // three cases.
  Prefs().SetInt("Score", 99);
  harness.Open("GameOver2");

  EXPECT_EQ(harness.LabelText("currentScoreValue"), c.current);
  EXPECT_EQ(harness.LabelText("bestScoreValue"), c.best);
}

// An absent score shows as 0. A negative last score is shown as it is and does not count as a
// best: -6 with no stored best gives "-6" and "0".
INSTANTIATE_TEST_SUITE_P(
    Stored, GameOverScoresTest,
    testing::Values(ScoresCase{"NothingStored", std::nullopt, std::nullopt, "0", "0"},
                    ScoresCase{"NegativeLastScore", -6, std::nullopt, "-6", "0"},
                    ScoresCase{"Both", 14, 40, "14", "40"}),
    [](const auto& info) { return std::string(info.param.description); });

struct ReplayCase {
  const char* description;
  std::optional<int> showInstructions;
  std::vector<std::string> scenes;
};

class GameOverReplayTest : public GameOverMenuTest,
                           public testing::WithParamInterface<ReplayCase> {};

TEST_P(GameOverReplayTest, GoesThroughTheInstructionsOnlyWhenTheSwitchIsOne) {
  if (GetParam().showInstructions) Prefs().SetInt("showInstructions", *GetParam().showInstructions);
  harness.Open("GameOver2");

  harness.Tap(harness.ScreenPointOf("Circle"));
  // The last expected scene is the one to wait for. With the switch off that is the game, reached
  // through the loading screen.
  ASSERT_TRUE(harness.RunUntilScene(GetParam().scenes.back()));
  // The extra 60 frames catch a scene that follows the expected last one, for example instructions
  // that move on by themselves.
  harness.RunFrames(60);

  EXPECT_EQ(harness.ScenesShown(), GetParam().scenes);
}

// An absent switch acts like 0 here. The main menu differs because it stores 1 in a fresh store
// before its play button is used, while these tests open the game-over screen directly.
INSTANTIATE_TEST_SUITE_P(Switch, GameOverReplayTest,
                         testing::Values(ReplayCase{"On", 1, {"Instructions"}},
                                         ReplayCase{"Off", 0, {"Loading", "Game"}},
                                         ReplayCase{"Absent", std::nullopt, {"Loading", "Game"}}),
                         [](const auto& info) { return std::string(info.param.description); });

TEST_F(GameOverMenuTest, TheMenuButtonReturnsToTheMainMenuWhereTheMenuMusicTakesOver) {
  harness.Open("GameOver2");
  // The game's music is still running when its game-over screen comes.
  game::MusicPlayer::Instance()->Sound().Play();

  harness.Tap(harness.ScreenPointOf("Triangle"));
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  // The new screen gets one frame to run before the players are checked for the handover.
  harness.RunFrames(1);

  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{"MainMenu"});
  EXPECT_FALSE(game::MusicPlayer::Instance()->Sound().IsPlaying());
  EXPECT_TRUE(game::MenuPlayer::Instance()->Sound().IsPlaying());
}

// The flash colour is part of the case because the two buttons differ: red over light pink, green
// over light green.
struct TintCase {
  const char* button;
  host::Color resting;
  host::Color flash;
};

class GameOverTintTest : public GameOverMenuTest, public testing::WithParamInterface<TintCase> {};

TEST_P(GameOverTintTest, AFlashLastsOneFrame) {
  harness.Open("GameOver2");
  host::SpriteDrawer& drawer = *harness.Object(GetParam().button).GetSpriteDrawer();
  EXPECT_EQ(drawer.GetColor(), GetParam().resting);

  // Only a press is sent, since the flash starts with the touch itself and is compared before
  // another frame runs.
  harness.Press(harness.ScreenPointOf(GetParam().button));
  EXPECT_EQ(drawer.GetColor(), GetParam().flash);
  harness.RunFrames(1);
  EXPECT_EQ(drawer.GetColor(), GetParam().resting);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverTintTest,
                         testing::Values(TintCase{"Circle", core::Constants::lightPink, RED},
                                         TintCase{"Triangle", core::Constants::lightGreen, GREEN}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(GameOverMenuTest, ATapOnNeitherButtonDoesNothing) {
  harness.Open("GameOver2");

  // On the 540 by 960 screen this is the point (270, 883.2).
  harness.Tap({270.0f, 0.92f * 960.0f});
  harness.Tap({30.0f, 380.0f});
  harness.RunFrames(60);

  EXPECT_TRUE(harness.ScenesShown().empty());
}

}  // namespace
