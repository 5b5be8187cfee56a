// The screens around the history, played headless through the real scenes: the daily
// challenge's button, the game-over screen's review, mode and share, the review itself, the
// progress screen and the practice set-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "menus/PracticeMenu.h"
#include "menus/ProgressMenu.h"
#include "menus/ReviewMenu.h"
#include "support/GameHarness.h"

namespace {

using host::GameMode;
using host::GameRecord;
using host::Operation;
using ::testing::HasSubstr;
using Keys = core::PreferenceKeys;

// Builds a record without wrong rounds or tallies; tests that need those fill them in afterwards.
// The start date is the same for each game, so a daily's own date is held in its mode alone.
GameRecord Game(GameMode mode, int score, int right, int wrong) {
  GameRecord game;
  game.started = {{2026, 12, 25}, 8, 0, 0};
  game.mode = mode;
  game.score = score;
  game.right = right;
  game.wrong = wrong;
  return game;
}

// The fixed 23 right and 2 wrong are the source of "23 of 25 right" in the shared line. With
// `counts` false the game-over tag gains the line "for fun".
GameRecord DailyGame(host::CalendarDate date, int score, bool counts) {
  GameRecord game = Game(GameMode::Daily(date), score, 23, 2);
  game.dailyCounts = counts;
  return game;
}

class ProgressScreensTest : public ::testing::Test {
 protected:
  // Replaces the harness of an earlier call, so references to its widgets or scripts become
  // invalid. The history is filled before the scene starts so that the screen can read it while
  // being built, and the events are cleared last so that start-up does not show in them.
  void Open(const std::string& scene, harness::HarnessOptions options = {}) {
    run = std::make_unique<harness::GameHarness>(options);
    // Lets a tap on play lead straight to the game. A test that wants the instructions must set
    // this to 1 after calling Open.
    Prefs().SetInt(Keys::SHOW_INSTRUCTIONS, 0);
    for (const GameRecord& game : games) run->Host().GetHistory().Record(game);
    run->StartLikeMainMenu(scene);
    run->RunFrames(2);
    run->ClearEvents();
  }

  host::Preferences& Prefs() { return run->Host().GetPrefs(); }
  host::Widget& Widget(const std::string& name) {
    host::Widget* widget = run->Engine().GetUi().Find(name);
    // Names the missing widget in the failure instead of dereferencing null.
    if (widget == nullptr) throw std::runtime_error("no widget " + name);
    return *widget;
  }
  // A missing widget throws, so false means that it exists but is hidden.
  bool Shown(const std::string& name) { return Widget(name).IsShown(); }
  void TapWidget(const std::string& name) { run->Tap(Widget(name).GetPosition()); }
  template <class T>
  T& Script(const std::string& object) {
    // Neither the object nor the script is checked, so both must be in the current scene.
    return *run->Host().GetWorld().Find(object)->GetScript<T>();
  }
  // The mode the game begun since the events were cleared says it has; "classic" for none.
  std::string ModeOfGame() {
    // Returns the latest event as its raw line, which is why the tests search it for a substring.
    // Clear the events before starting a second game, or the mode of the first could be returned.
    const auto modes = run->Events("mode");
    return modes.empty() ? "classic" : modes.back();
  }

  // Open records these in order, so fill the list first; later changes do not reach the running
  // harness.
  std::vector<GameRecord> games;
  std::unique_ptr<harness::GameHarness> run;
};

TEST_F(ProgressScreensTest, TheDailyButtonPlaysTodaysChallengeAndIsForgottenWhenNotPlayed) {
  Open("MainMenu");
  TapWidget("dailyButton");
  ASSERT_TRUE(run->RunUntilScene("Game"));
  run->RunFrames(1);
  // No date was given in the options, so this is the harness's own current date.
  EXPECT_THAT(ModeOfGame(), HasSubstr("\"mode\":\"daily\",\"date\":\"2026-12-25\""));

  // Asked for, then left on the instructions' first page: play starts a classic game again.
  Open("MainMenu");
  // Set after Open, which has just written 0. The daily request now leads to the instructions,
  // where it can be abandoned.
  Prefs().SetInt(Keys::SHOW_INSTRUCTIONS, 1);
  TapWidget("dailyButton");
  ASSERT_TRUE(run->RunUntilScene("Instructions"));
  run->RunFrames(3);
  run->Send(host::AppEvent::Back);
  ASSERT_TRUE(run->RunUntilScene("MainMenu"));
  run->RunFrames(30);
  // With the instructions off again and the events cleared, the tap on play goes directly to the
  // game, and a daily request left over from before would show up as a mode event.
  Prefs().SetInt(Keys::SHOW_INSTRUCTIONS, 0);
  run->ClearEvents();
  run->Tap(run->ScreenPointOf("Circle"));
  ASSERT_TRUE(run->RunUntilScene("Game"));
  run->RunFrames(1);
  EXPECT_EQ(ModeOfGame(), "classic");
}

TEST_F(ProgressScreensTest, TheDailyButtonTakesTheRunsDate) {
  harness::HarnessOptions options;
  // A one-digit month and day, so the expected "2027-03-01" also checks the zero padding.
  options.content.dailyDate = host::CalendarDate{2027, 3, 1};
  Open("MainMenu", options);
  TapWidget("dailyButton");
  ASSERT_TRUE(run->RunUntilScene("Game"));
  run->RunFrames(1);
  EXPECT_THAT(ModeOfGame(), HasSubstr("\"date\":\"2027-03-01\""));
}

// What the game-over screen says of the game just played, by its kind.
TEST_F(ProgressScreensTest, TheGameOverScreenNamesTheKindOfGameAndSharesOnlyADaily) {
  struct Case {
    GameRecord game;
    const char* tag;  ///< Empty: no tag shown.
    bool share;
  };
  host::OperationSet divide;
  divide.Add(Operation::Divide);
  for (const Case& c :
       {Case{Game(GameMode::Classic(), 40, 10, 1), "", false},
        Case{Game(GameMode::Practice(divide, 2, true), 12, 5, 0), "Practice", false},
        Case{DailyGame({2026, 12, 25}, 184, true), "Daily challenge\n2026-12-25", true},
        Case{DailyGame({2026, 12, 25}, 90, false), "Daily challenge\n2026-12-25\nfor fun", true}}) {
    // Replaces the list, so the fresh harness holds this one game. The last case shows that a
    // daily played for fun can still be shared.
    games = {c.game};
    Open("GameOver2");
    EXPECT_EQ(Shown("modeTag"), c.tag[0] != '\0') << c.tag;
    if (c.tag[0] != '\0') {
      EXPECT_EQ(run->LabelText("modeTag"), c.tag);
    }
    EXPECT_EQ(Shown("shareButton"), c.share) << c.tag;
    EXPECT_TRUE(Shown("reviewButton"));
  }
}

TEST_F(ProgressScreensTest, TheShareButtonCopiesTheResultLineAndSaysSo) {
  // Four counting dailies on consecutive days up to the 25th give the streak of 4, while the
  // points and the date in the line belong to the last one.
  games = {DailyGame({2026, 12, 22}, 150, true), DailyGame({2026, 12, 23}, 170, true),
           DailyGame({2026, 12, 24}, 160, true), DailyGame({2026, 12, 25}, 184, true)};
  Open("GameOver2");
  EXPECT_FALSE(Shown("shareNote"));
  TapWidget("shareButton");
  const std::string line = "Mathdrift daily 2026-12-25: 184 points, 23 of 25 right, streak 4";
  // The text is checked twice: as the backend received it and as the event reported it.
  EXPECT_EQ(run->Backend().Shared(), line);
  ASSERT_EQ(run->Events("share").size(), 1u);
  EXPECT_EQ(harness::JsonValue(run->Events("share")[0], "text"), line);
  EXPECT_TRUE(Shown("shareNote"));
  EXPECT_EQ(run->LabelText("shareNote"), "Copied");
  run->RunFrames(150);
  EXPECT_FALSE(Shown("shareNote")) << "the note stays only a moment";
  EXPECT_EQ(run->SceneName(), "GameOver2");
}

TEST_F(ProgressScreensTest, ReplayPlaysTheSameKindOfGameAgain) {
  host::OperationSet roots;
  roots.Add(Operation::Root);
  // Operation, level and clock all have to come back in the new game's mode, so the replay must
  // take them from this record.
  games = {Game(GameMode::Practice(roots, 3, false), 12, 5, 0)};
  Open("GameOver2");
  run->Tap(run->ScreenPointOf("Circle"));
  ASSERT_TRUE(run->RunUntilScene("Game"));
  run->RunFrames(1);
  EXPECT_THAT(
      ModeOfGame(),
      HasSubstr("\"mode\":\"practice\",\"operations\":\"root\",\"level\":3,\"clock\":false"));
}

TEST_F(ProgressScreensTest, TheReviewListsTheWrongRoundsAPageAtATime) {
  GameRecord game = Game(GameMode::Classic(), 30, 15, 9);
  for (int i = 0; i < 9; ++i) {
    // The targets run from 36 to 44, so a row's target tells which round it shows.
    game.wrongRounds.push_back({36 + i, "1205/14", 1205.0 / 14.0, "9*4"});
  }
  game.wrongRounds[0] = {36, "9*5", 45.0, "6*6"};
  games = {game};
  Open("GameOver2");
  TapWidget("reviewButton");
  ASSERT_TRUE(run->RunUntilScene("Review"));
  run->RunFrames(1);
  EXPECT_EQ(run->LabelText("summary"), "15 right, 9 wrong");
  EXPECT_EQ(run->LabelText("target0"), "36");
  EXPECT_EQ(run->LabelText("tapped0"), "9*5 = 45");
  EXPECT_EQ(run->LabelText("right0"), "6*6");
  EXPECT_EQ(run->LabelText("tapped1"), "1205/14 \u2248 86.07");
  EXPECT_FALSE(Shown("praise"));
  EXPECT_EQ(run->LabelText("pageNumber"), "1 / 2");
  EXPECT_FALSE(Shown("previous"));
  TapWidget("next");
  EXPECT_EQ(run->LabelText("pageNumber"), "2 / 2");
  // The second page starts with round number ROWS, counted from 0. Two rows shown and the third
  // hidden mean that nine rounds leave two over, so a change of ROWS also needs another number of
  // rounds here.
  EXPECT_EQ(run->LabelText("target0"), std::to_string(36 + game::ReviewMenu::ROWS));
  EXPECT_TRUE(Shown("target1"));
  EXPECT_FALSE(Shown("target2"));
  EXPECT_FALSE(Shown("next"));
  TapWidget("back");
  EXPECT_TRUE(run->RunUntilScene("GameOver2"));
}

TEST_F(ProgressScreensTest, TheReviewPraisesAGameWithoutMistakesInSchoolSigns) {
  GameRecord clean = Game(GameMode::Classic(), 44, 12, 0);
  games = {clean};
  Open("Review");
  // Without wrong rounds the praise appears, and the captions and page number are hidden.
  EXPECT_TRUE(Shown("praise"));
  EXPECT_EQ(run->LabelText("praise"), "No mistakes. Well done!");
  EXPECT_FALSE(Shown("captions"));
  EXPECT_FALSE(Shown("pageNumber"));

  GameRecord wrong = Game(GameMode::Classic(), 4, 2, 1);
  wrong.wrongRounds = {{12, "36/4", 9.0, "3*4"}};
  games = {wrong};
  harness::HarnessOptions options;
  Open("Review", options);
  EXPECT_EQ(run->LabelText("tapped0"), "36/4 = 9");
  // Open creates the harness and starts the scene in one go, leaving no moment to set the school
  // signs in between, so its steps are repeated by hand.
  run.reset();
  run = std::make_unique<harness::GameHarness>(options);
  Prefs().SetInt(Keys::SCHOOL_SIGNS, 1);
  run->Host().GetHistory().Record(wrong);
  run->StartLikeMainMenu("Review");
  run->RunFrames(2);
  // The record still holds "36/4" and "3*4"; the signs are exchanged for display only.
  EXPECT_EQ(run->LabelText("tapped0"), "36\u00F74 = 9");
  EXPECT_EQ(run->LabelText("right0"), "3\u00D74");
}

TEST_F(ProgressScreensTest, TheBestScoreScreenOpensTheProgressScreen) {
  Open("BestScore");
  TapWidget("progressButton");
  EXPECT_TRUE(run->RunUntilScene("Progress"));
  run->RunFrames(2);
  // Back must return to the best-score screen, from which this one was opened, and not to the main
  // menu.
  run->Send(host::AppEvent::Back);
  EXPECT_TRUE(run->RunUntilScene("BestScore"));
}

TEST_F(ProgressScreensTest, WithoutGamesTheProgressScreenSaysHowToGetSome) {
  Open("Progress");
  EXPECT_TRUE(Shown("empty"));
  // Looking up a missing widget throws, so these must exist without games too, merely hidden.
  for (const char* name : {"plot", "bars", "weakness", "streak", "practiseWeakest", "sign0"}) {
    EXPECT_FALSE(Shown(name)) << name;
  }
  EXPECT_TRUE(Shown("practice"));
  EXPECT_TRUE(Shown("back"));
}

TEST_F(ProgressScreensTest, TheProgressScreenShowsScoresOperationsTheWeakestAndTheStreak) {
  for (int i = 0; i < 35; ++i) {
    // The scores run from 100 to 134 except for a single 400, which must be both the top of the
    // plot and the best.
    GameRecord game = Game(GameMode::Classic(), i == 20 ? 400 : 100 + i, 20, 2);
    // The tallies hold right answers, wrong answers and milliseconds. Addition gives 10 of 10 and
    // 9000/10 = 0.9 s; division gives 5 of 6 = 83% and 15000/6 = 2.5 s, so the time is shared
    // among wrong answers as well. Repeating them over 35 games leaves these ratios unchanged.
    game.Tally(Operation::Add) = {10, 0, 9000};
    game.Tally(Operation::Divide) = {5, 1, 15000};
    games.push_back(game);
  }
  // A practice's score is not plotted, but its answers count.
  games.push_back(Game(GameMode::Practice(host::OperationSet::All(), 1, true), 999, 0, 0));
  // The later day is recorded first, yet both count towards the streak of 2.
  games.push_back(DailyGame({2026, 12, 24}, 150, true));
  games.push_back(DailyGame({2026, 12, 23}, 150, true));
  Open("Progress");
  EXPECT_FALSE(Shown("empty"));
  EXPECT_EQ(run->LabelText("plotHigh"), "400");
  EXPECT_EQ(run->LabelText("plotBest"), "Best: 400");
  EXPECT_EQ(run->LabelText("sign0"), "+");
  EXPECT_EQ(run->LabelText("accuracy0"), "100%");
  EXPECT_EQ(run->LabelText("time0"), "0.9 s");
  EXPECT_EQ(run->LabelText("accuracy3"), "83%");
  EXPECT_EQ(run->LabelText("time3"), "2.5 s");
  // Roots have no answers, so a dash stands in place of a percentage, and such an operation is not
  // named as the weakest.
  EXPECT_EQ(run->LabelText("accuracy4"), "\u2013");
  EXPECT_EQ(run->LabelText("weakness"), "/ is your least accurate: 83% right");
  EXPECT_EQ(run->LabelText("streak"), "Daily streak: 2") << "yesterday's challenge still counts";
  EXPECT_EQ(run->LabelText("practiseWeakestText"), "Practise /");

  // Stored after the screen was built, so the level has to be read when the button is tapped.
  Prefs().SetInt(Keys::PRACTICE_LEVEL, 3);
  TapWidget("practiseWeakest");
  ASSERT_TRUE(run->RunUntilScene("Game"));
  run->RunFrames(1);
  EXPECT_THAT(ModeOfGame(), HasSubstr("\"operations\":\"div\",\"level\":3,\"clock\":true"));
}

TEST_F(ProgressScreensTest, EachPracticeChoiceIsOneTapAndStoredAtOnce) {
  Open("Practice");
  auto& practice = Script<game::PracticeMenu>("Practice");
  EXPECT_EQ(practice.Choices().operations, host::OperationSet::All());
  // Five operations start chosen. Switching off numbers 0 to 3 leaves bit 4, the value 16.
  for (const char* name : {"operation0", "operation1", "operation2", "operation3"}) {
    TapWidget(name);
  }
  EXPECT_EQ(Prefs().GetInt(Keys::PRACTICE_OPERATIONS, 0), 1 << 4) << "only roots left";
  TapWidget("operation4");
  EXPECT_EQ(Prefs().GetInt(Keys::PRACTICE_OPERATIONS, 0), 1 << 4) << "the last one stays";
  // Adds bit 3 again, which gives 8 + 16 = 24 in the check below.
  TapWidget("operation3");
  TapWidget("level4");
  TapWidget("withoutClock");
  TapWidget("schoolSigns");
  EXPECT_EQ(Prefs().GetInt(Keys::PRACTICE_OPERATIONS, 0), (1 << 3) | (1 << 4));
  EXPECT_EQ(Prefs().GetInt(Keys::PRACTICE_LEVEL, 0), 4);
  // The fallback of 1 is the opposite of the expected 0, so a choice that was never stored fails.
  EXPECT_EQ(Prefs().GetInt(Keys::PRACTICE_CLOCK, 1), 0);
  EXPECT_EQ(Prefs().GetInt(Keys::SCHOOL_SIGNS, 0), 1);
  EXPECT_EQ(run->LabelText("operation3Text"), "\u00F7");
  // The seven values are left as they were.
  for (const std::string_view key : {Keys::MAX_SCORE, Keys::CURR_SCORE, Keys::SCORE}) {
    EXPECT_FALSE(Prefs().HasKey(key)) << key;
  }

  run->ClearEvents();
  TapWidget("start");
  ASSERT_TRUE(run->RunUntilScene("Game"));
  run->RunFrames(1);
  EXPECT_THAT(ModeOfGame(), HasSubstr("\"operations\":\"div,root\",\"level\":4,\"clock\":false"));
  EXPECT_EQ(run->ScenesShown(), (std::vector<std::string>{"Loading", "Game"}))
      << "a practice explains nothing first";
}

TEST_F(ProgressScreensTest, StoredChoicesNoBuildWroteReadAsTheDefaults) {
  // Open is not used here because the odd values have to be stored before the scene starts and
  // reads them.
  run = std::make_unique<harness::GameHarness>();
  Prefs().SetInt(Keys::PRACTICE_OPERATIONS, 0);
  Prefs().SetInt(Keys::PRACTICE_LEVEL, 9);
  run->StartLikeMainMenu("Practice");
  run->RunFrames(2);
  const game::PracticeChoices& choices = Script<game::PracticeMenu>("Practice").Choices();
  // No operation chosen reads as all of them, and level 9 falls back to 1, not to the nearest
  // valid level.
  EXPECT_EQ(choices.operations, host::OperationSet::All());
  EXPECT_EQ(choices.level, 1);
}

}  // namespace
