// Escape and the phone's Back on every screen but the game, and the window's life there: each
// takes the path of the screen's own button, with its click and its flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "support/GameHarness.h"

namespace {

using harness::JsonValue;

class BackKeyTest : public testing::Test {
 protected:
  void Open(const std::string& scene) {
    harness.StartLikeMainMenu(scene);
    harness.RunFrames(2);
    harness.ClearEvents();
  }
  int Clicks(const std::string& source) const {
    int count = 0;
    for (const std::string& line : harness.Events("sound")) {
      count += JsonValue(line, "source") == source && JsonValue(line, "op") == "play";
    }
    return count;
  }
  host::Color ColorOf(const std::string& object) {
    return harness.Host().GetWorld().Find(object)->GetSpriteDrawer()->GetColor();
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
  Open(GetParam().scene);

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
  Open("Instructions");
  harness.Tap(harness.Engine().GetUi().Find("next")->GetPosition());
  harness.Tap(harness.Engine().GetUi().Find("next")->GetPosition());
  ASSERT_TRUE(harness.Engine().GetUi().Find("answerTitle")->IsShown());

  harness.Send(host::AppEvent::Back);
  EXPECT_TRUE(harness.Engine().GetUi().Find("timeTitle")->IsShown());
  EXPECT_FALSE(harness.Engine().GetUi().Find("answerTitle")->IsShown());
  harness.Send(host::AppEvent::Back);
  EXPECT_TRUE(harness.Engine().GetUi().Find("levelTitle")->IsShown());
  EXPECT_EQ(Clicks("sound"), 4);

  harness.Send(host::AppEvent::Back);
  harness.Send(host::AppEvent::Back);
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{"MainMenu"})
      << "a second Back while leaving loads nothing more";
  EXPECT_EQ(Clicks("sound"), 5);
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
