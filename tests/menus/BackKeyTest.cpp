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
  const char* name;
  const char* scene;
  host::AppEvent key;  ///< Back or Escape: on these screens both are the way back.
  const char* button;  ///< The screen's own way back, which the key stands for.
  host::Color flash;
};

class BackLeaves : public BackKeyTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackLeaves, ForTheMainMenuAsTheBackButtonDoes) {
  harness.Open(GetParam().scene, 2);

  harness.Send(GetParam().key);
  EXPECT_EQ(ColorOf(GetParam().button), GetParam().flash);
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  EXPECT_EQ(harness.ScenesShown(), std::vector<std::string>{"MainMenu"});
}

constexpr host::Color BLUE{0.0f, 0.0f, 1.0f, 1.0f};
constexpr host::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr host::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};

INSTANTIATE_TEST_SUITE_P(
    Screens, BackLeaves,
    testing::Values(
        BackCase{"OptionsMenu", "OptionsMenu", host::AppEvent::Back, "Back", BLUE},
        BackCase{"BestScore", "BestScore", host::AppEvent::Back, "Menu", RED},
        BackCase{"GameOver2", "GameOver2", host::AppEvent::Back, "Triangle", GREEN},
        BackCase{"OptionsMenuEscape", "OptionsMenu", host::AppEvent::Escape, "Back", BLUE},
        BackCase{"BestScoreEscape", "BestScore", host::AppEvent::Escape, "Menu", RED},
        BackCase{"GameOver2Escape", "GameOver2", host::AppEvent::Escape, "Triangle", GREEN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackKeyTest, OnTheMainMenuBackQuitsAsTheQuitButtonDoes) {
  harness.StartScene("MainMenu");
  harness.RunFrames(2);
  harness.ClearEvents();

  harness.Send(host::AppEvent::Back);

  EXPECT_TRUE(harness.Engine().QuitRequested());
  EXPECT_EQ(ColorOf("Quit"), (host::Color{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(harness.Events("pref").empty());
}

// Escape on the main menu only asks, with a note in the daily button's place; a second one while
// the note is up quits as the quit button does. The note goes after two seconds, and the next
// Escape asks again. The phone's Back quits at once, as above.
struct EscapeCase {
  const char* name;
  int framesBetween;  ///< Frames of 1/60 s from the first Escape to the second.
  bool quits;
};

class EscapeOnTheMainMenu : public BackKeyTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeOnTheMainMenu, AsksOnceAndQuitsOnlyOnASecondPressSoonAfter) {
  harness.StartScene("MainMenu");
  harness.RunFrames(2);
  host::Widget& note = *harness.Engine().GetUi().Find("quitNote");
  host::Widget& daily = *harness.Engine().GetUi().Find("dailyButton");
  EXPECT_FALSE(note.IsShown());

  harness.Send(host::AppEvent::Escape);
  EXPECT_TRUE(note.IsShown());
  EXPECT_FALSE(daily.IsShown()) << "the note stands in the daily button's place";
  EXPECT_EQ(harness.LabelText("quitNote"), "Press Esc again to quit");
  EXPECT_FALSE(harness.Engine().QuitRequested());
  harness.RunFrames(GetParam().framesBetween);
  EXPECT_EQ(note.IsShown(), GetParam().quits) << "the note waits two seconds";
  EXPECT_EQ(daily.IsShown(), !GetParam().quits);

  harness.Send(host::AppEvent::Escape);
  EXPECT_EQ(harness.Engine().QuitRequested(), GetParam().quits);
  if (GetParam().quits) {
    EXPECT_EQ(ColorOf("Quit"), GREEN) << "the quit button's own path";
  } else {
    EXPECT_TRUE(note.IsShown()) << "asked again";
  }
}

INSTANTIATE_TEST_SUITE_P(Presses, EscapeOnTheMainMenu,
                         testing::Values(EscapeCase{"RightAway", 1, true},
                                         EscapeCase{"WithinTwoSeconds", 110, true},
                                         EscapeCase{"AfterTwoSeconds", 125, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two quick Escapes from the game-over screen lead to the main menu, which then asks.
TEST_F(BackKeyTest, TwoQuickEscapesFromTheGameOverScreenDoNotQuit) {
  harness.Open("GameOver2", 2);
  harness.Send(host::AppEvent::Escape);
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  // A quick second press still comes some frames after the first.
  harness.RunFrames(6);
  harness.Send(host::AppEvent::Escape);
  EXPECT_FALSE(harness.Engine().QuitRequested());
  EXPECT_TRUE(harness.Engine().GetUi().Find("quitNote")->IsShown());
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
