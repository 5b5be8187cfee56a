/*
 * Walks through the five instruction pages by tapping the screen's widgets and checks which page
 * is on show, how many clicks sound, and how closing leads through the loading screen into the
 * game. The fixture's helpers turn widget visibility into a list of page indices and count the
 * close lines in the log. Most tests open the screen, tap to a starting page, clear the recorded
 * events and then check the effect of the taps that follow. The last test checks the music
 * instead, starting from an empty scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "support/GameHarness.h"

namespace {

constexpr std::array<const char*, 5> PAGES{"level", "time", "answer", "score", "shape"};
// Matched to PAGES by index, so both arrays must keep the same order. The names can't be built
// from PAGES, as the last icon is "shapesImage" for the page "shape".
constexpr std::array<const char*, 5> ICONS{"levelImage", "timeImage", "answerImage", "scoreImage",
                                           "shapesImage"};

class InstructionsTest : public testing::Test {
 protected:
  void TapButton(const std::string& name) { harness.Tap(harness.Widget(name).GetPosition()); }
  /// The pages whose three widgets are all shown; any page partly shown fails the test.
  std::vector<int> ShownPages() {
    std::vector<int> shown;
    for (std::size_t page = 0; page < PAGES.size(); ++page) {
      const std::string name = PAGES[page];
      const bool title = harness.Widget(name + "Title").IsShown();
      const bool text = harness.Widget(name + "Text").IsShown();
      const bool icon = harness.Widget(ICONS[page]).IsShown();
      // A non-fatal check, because gtest's ASSERT macros can't be used in a function that returns
      // a value.
      EXPECT_TRUE(title == text && text == icon) << name << " is half shown";
      if (title) shown.push_back(static_cast<int>(page));
    }
    return shown;
  }
  int CloseLines() const {
    int count = 0;
    // Each comparison adds 0 or 1, so only lines that match the text exactly are counted.
    for (const std::string& line : harness.LogLines()) count += line == "Clicked on close";
    return count;
  }

  harness::GameHarness harness;
};

TEST_F(InstructionsTest, OpensOnTheLevelPageAlone) {
  harness.Open("Instructions");

  EXPECT_EQ(ShownPages(), std::vector<int>{0});
  EXPECT_EQ(harness.LabelText("levelText"),
            "You start at level\u00A01. Three right answers in a row take you up a level, three "
            "wrong ones down. Level\u00A04 is the top.")
      << "the whole text goes with the page";
}

TEST_F(InstructionsTest, PreviousOnTheFirstPageOnlyClicks) {
  harness.Open("Instructions");

  TapButton("previous");

  // The button still clicks although there is no page before the first.
  EXPECT_EQ(harness.Clicks(), 1);
  EXPECT_EQ(ShownPages(), std::vector<int>{0});
}

TEST_F(InstructionsTest, NextWalksForwardAndPreviousBackOnePageAtATime) {
  harness.Open("Instructions");

  for (int page = 1; page < 5; ++page) {
    TapButton("next");
    EXPECT_EQ(ShownPages(), std::vector<int>{page});
  }
  for (int page = 3; page >= 0; --page) {
    TapButton("previous");
    EXPECT_EQ(ShownPages(), std::vector<int>{page});
  }
  // Four taps forward and four back make 8 clicks, and none of them may close the screen.
  EXPECT_EQ(harness.Clicks(), 8);
  EXPECT_EQ(CloseLines(), 0);
  EXPECT_EQ(harness.SceneName(), "Instructions");
}

class CloseFromPageTest : public InstructionsTest, public testing::WithParamInterface<int> {};

TEST_P(CloseFromPageTest, ClosingStartsTheGameThroughTheLoadingScreen) {
  harness.Open("Instructions");
  for (int page = 0; page < GetParam(); ++page) TapButton("next");
  // Drops the clicks made while walking to the starting page, so that the count below is the close
  // button's alone.
  harness.ClearEvents();

  TapButton("closeModal");

  EXPECT_EQ(CloseLines(), 1);
  EXPECT_EQ(harness.Clicks(), 1);
  ASSERT_TRUE(harness.RunUntilScene("Game"));
  EXPECT_EQ(harness.ScenesShown(), (std::vector<std::string>{"Loading", "Game"}));
}

// Range leaves out its upper end, so the starting pages are 0 to 4.
INSTANTIATE_TEST_SUITE_P(EveryPage, CloseFromPageTest, testing::Range(0, 5));

TEST_F(InstructionsTest, NextOnTheLastPageClosesAndTheLastPageStaysMeanwhile) {
  harness.Open("Instructions");
  for (int page = 0; page < 4; ++page) TapButton("next");
  harness.ClearEvents();

  TapButton("next");

  EXPECT_EQ(CloseLines(), 1);
  EXPECT_EQ(harness.Clicks(), 2) << "the next button's click, then the close's";
  EXPECT_EQ(ShownPages(), std::vector<int>{4});
  ASSERT_TRUE(harness.RunUntilScene("Game"));
  EXPECT_EQ(harness.ScenesShown(), (std::vector<std::string>{"Loading", "Game"}));
}

TEST_F(InstructionsTest, OnceTheGameIsLoadingNextAndPreviousOnlyClick) {
  harness.Open("Instructions");
  // Four taps reach the last page and the fifth closes it, so the game is already loading when the
  // next taps come.
  for (int page = 0; page < 5; ++page) TapButton("next");
  harness.ClearEvents();

  TapButton("next");
  TapButton("previous");
  TapButton("next");

  EXPECT_EQ(harness.SceneName(), "Instructions") << "the taps came before the loading screen";
  EXPECT_EQ(harness.Clicks(), 3);
  // The close was logged before ClearEvents and is still counted, so clearing the events leaves
  // the log lines in place. Clicks, in contrast, start again from 0.
  EXPECT_EQ(CloseLines(), 1) << "only the close that started the game";
  EXPECT_EQ(ShownPages(), std::vector<int>{4});
  ASSERT_TRUE(harness.RunUntilScene("Game"));
  harness.RunFrames(60);
  EXPECT_EQ(harness.ScenesShown(), (std::vector<std::string>{"Loading", "Game"}));
}

TEST_F(InstructionsTest, ClosingLeavesTheSwitchOn) {
  harness.Host().GetPrefs().SetInt("showInstructions", 1);
  harness.Open("Instructions");

  TapButton("closeModal");
  ASSERT_TRUE(harness.RunUntilScene("Game"));

  // The fallback of -1 tells a removed key from one that still holds 1.
  EXPECT_EQ(harness.Host().GetPrefs().GetInt("showInstructions", -1), 1);
}

class InstructionsMusicTest : public InstructionsTest, public testing::WithParamInterface<bool> {};

TEST_P(InstructionsMusicTest, TheGameMusicPlaysWithoutRestartingAndTheMenuMusicStops) {
  const bool gameMusicAlreadyPlaying = GetParam();
  // A scene with no content of its own, so that the music playing before the instructions open is
  // just what the test starts.
  harness.Host().GetScenes().RegisterScene("Test.Empty", [](host::Host&) {});
  harness.StartLikeMainMenu("Test.Empty");
  game::MenuPlayer::Instance()->Sound().Play();
  if (gameMusicAlreadyPlaying) game::MusicPlayer::Instance()->Sound().Play();
  // Forgets the plays made during the setup; the count below then shows whether opening the screen
  // started the music again.
  harness.ClearEvents();

  harness.StartScene("Instructions");
  harness.RunFrames(1);

  // Music that was already running must carry on, giving 0 new plays; otherwise the screen starts
  // it once.
  EXPECT_EQ(harness.SoundPlays("music"), gameMusicAlreadyPlaying ? 0 : 1);
  EXPECT_TRUE(game::MusicPlayer::Instance()->Sound().IsPlaying());
  EXPECT_FALSE(game::MenuPlayer::Instance()->Sound().IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(GameMusicAlreadyPlaying, InstructionsMusicTest, testing::Bool());

}  // namespace
