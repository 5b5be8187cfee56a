// Escape and the phone's Back on every screen but the game, and the window's life there: each
// takes the path of the screen's own button, with its click and its flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "support/GameHarness.h"

namespace {

class BackKeyTest : public testing::Test {
 protected:
  host::Color ColorOf(const std::string& object) {
    return harness.Object(object).GetSpriteDrawer()->GetColor();
  }

  harness::GameHarness harness;
};

struct BackCase {
  const char* scene;
  const char* button;  ///< The screen's own way back, which Back stands for.
  host::Color flash;
};

class BackLeaves : public BackKeyTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackLeaves, ForTheMainMenuAsTheBackButtonDoes) {
  harness.Open(GetParam().scene, 2);

  harness.Send(host::AppEvent::Back);
  EXPECT_EQ(ColorOf(GetParam().button), GetParam().flash);
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{"MainMenu"});
}

INSTANTIATE_TEST_SUITE_P(Screens, BackLeaves,
                         testing::Values(BackCase{"OptionsMenu", "Back", {0.0f, 0.0f, 1.0f, 1.0f}},
                                         BackCase{"BestScore", "Menu", {1.0f, 0.0f, 0.0f, 1.0f}},
                                         BackCase{
                                             "GameOver2", "Triangle", {0.0f, 1.0f, 0.0f, 1.0f}}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(BackKeyTest, OnTheMainMenuBackQuitsAsTheQuitButtonDoes) {
  harness.StartScene("MainMenu");
  harness.RunFrames(2);
  harness.ClearEvents();

  harness.Send(host::AppEvent::Back);

  EXPECT_TRUE(harness.Engine().QuitRequested());
  EXPECT_EQ(ColorOf("Quit"), (host::Color{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(harness.Events("pref").empty());
}

TEST_F(BackKeyTest, InTheInstructionsBackTurnsBackAPageAndLeavesFromTheFirst) {
  harness.Open("Instructions", 2);
  harness.Tap(harness.Widget("next").GetPosition());
  harness.Tap(harness.Widget("next").GetPosition());
  ASSERT_TRUE(harness.Widget("answerTitle").IsShown());

  harness.Send(host::AppEvent::Back);
  EXPECT_TRUE(harness.Widget("timeTitle").IsShown());
  EXPECT_FALSE(harness.Widget("answerTitle").IsShown());
  harness.Send(host::AppEvent::Back);
  EXPECT_TRUE(harness.Widget("levelTitle").IsShown());
  EXPECT_EQ(harness.Clicks(), 4);

  harness.Send(host::AppEvent::Back);
  harness.Send(host::AppEvent::Back);
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{"MainMenu"})
      << "a second Back while leaving loads nothing more";
  EXPECT_EQ(harness.Clicks(), 5);
}

TEST_F(BackKeyTest, AHiddenWindowHoldsTheMenuMusicWhateverTheScreen) {
  harness.StartScene("MainMenu");
  harness.RunFrames(2);
  host::SoundSource& music = game::MenuPlayer::Instance()->Sound();
  ASSERT_TRUE(music.IsPlaying());

  harness.Send(host::AppEvent::Hidden);
  EXPECT_TRUE(harness.Backend().Audio().IsSuspended());
  EXPECT_EQ(harness.SceneName(), "MainMenu") << "the menus have nothing to pause";
  harness.Send(host::AppEvent::Shown);
  EXPECT_FALSE(harness.Backend().Audio().IsSuspended());
  EXPECT_TRUE(music.IsPlaying());
}

}  // namespace
