// The kinds of game, played headless through the real scene: the daily challenge's rounds, a
// practice's signs and clock, what a game keeps of itself, and a history that cannot be saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Dealing.h"
#include "core/Operations.h"
#include "core/PreferenceKeys.h"
#include "engine/GuiPass.h"
#include "engine/SqlitePreferences.h"
#include "play/Main.h"
#include "play/ShapeScript.h"
#include "support/GameSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using host::GameMode;
using host::Operation;
using host::OperationSet;

OperationSet Set(std::initializer_list<Operation> operations) {
  OperationSet set;
  for (const Operation operation : operations) set.Add(operation);
  return set;
}

// A round as the event stream tells it, without the frame it came in.
struct Round {
  int level;
  std::string dealt;  ///< The answer and the four shapes.
};

class GameModes : public harness::GameSceneTest {
 protected:
  static harness::HarnessOptions Options(const GameMode& mode) {
    harness::HarnessOptions options;
    options.adsOn = false;
    options.content.playMode = mode;
    return options;
  }

  void Start(const harness::HarnessOptions& options, const PrefsSetUp& prefs = {}) {
    Open(options, prefs);
    run->RunFrames(1);
  }

  std::vector<Round> Rounds() const {
    std::vector<Round> rounds;
    for (const std::string& line : run->Events("round")) {
      rounds.push_back(
          {std::stoi(harness::JsonValue(line, "level")),
           harness::JsonValue(line, "answer") + " " + harness::JsonValue(line, "shapes")});
    }
    return rounds;
  }

  // The texts of the round on show, as the game keeps them.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const game::ShapeScript* shape : Main().GetShapes())
      texts.push_back(shape->eq->ToString());
    return texts;
  }

  // Taps `count` rounds, right or wrong as `right` says for each, `gap` frames apart.
  void Play(int count, int gap, const std::function<bool(int)>& right) {
    for (int i = 0; i < count; ++i) {
      run->RunFrames(gap);
      TapShape(right(i));
    }
  }

  // A frame of a quarter second, as the game-end tests spend the minute.
  void SpendTheMinute() {
    while (run->SceneName() == "Game" && Main().GetTime() > 0.0f) {
      run->Backend().WaitForNextFrame(2);
      run->Engine().RunFrame();
    }
    run->RunFrames(1);
  }
};

// Two players on one date, with other seeds, clocks and speeds, who tap alike.
TEST_F(GameModes, DailyRoundsDependOnTheDateTheRoundAndTheLevelAlone) {
  const GameMode christmas = GameMode::Daily({2026, 12, 25});
  struct Player {
    std::uint32_t seed, startTick;
    int gap;
  };
  std::vector<std::vector<Round>> games;
  for (const Player& player : {Player{7, 1000, 20}, Player{12345, 987654, 7}, Player{3, 55, 61}}) {
    harness::HarnessOptions options = Options(christmas);
    options.seed = player.seed;
    options.startTickMs = player.startTick;
    Start(options);
    Play(12, player.gap, [](int i) { return i % 4 != 3; });
    games.push_back(Rounds());
  }
  ASSERT_EQ(games[0].size(), 13u);
  for (std::size_t g = 1; g < games.size(); ++g) {
    ASSERT_EQ(games[g].size(), games[0].size());
    for (std::size_t n = 0; n < games[0].size(); ++n) {
      EXPECT_EQ(games[g][n].dealt, games[0][n].dealt) << "player " << g << ", round " << n + 1;
    }
  }

  // Another player taps otherwise: wherever a round's number and level are the same, so is it.
  Start(Options(christmas));
  Play(12, 20, [](int i) { return i % 2 == 0; });
  const std::vector<Round> other = Rounds();
  int same = 0;
  for (std::size_t n = 0; n < other.size(); ++n) {
    if (other[n].level != games[0][n].level) continue;
    EXPECT_EQ(other[n].dealt, games[0][n].dealt) << "round " << n + 1;
    ++same;
  }
  EXPECT_GE(same, 3) << "the two games shared too few rounds to tell";

  Start(Options(GameMode::Daily({2026, 12, 26})));
  Play(3, 20, [](int) { return true; });
  const std::vector<Round> nextDay = Rounds();
  int differ = 0;
  for (std::size_t n = 0; n < nextDay.size(); ++n) differ += nextDay[n].dealt != games[0][n].dealt;
  EXPECT_EQ(differ, 4) << "another date dealt the same rounds";
}

TEST_F(GameModes, TheClassicGameSaysNothingOfItsModeAndADailyOneSaysItsDate) {
  Start(Options(GameMode::Classic()));
  EXPECT_TRUE(run->Events("mode").empty());
  Start(Options(GameMode::Daily({2026, 12, 25})));
  ASSERT_EQ(run->Events("mode").size(), 1u);
  EXPECT_EQ(harness::JsonValue(run->Events("mode")[0], "date"), "2026-12-25");
}

// The chosen signs at every level they can start at, where the level has them and where not.
TEST_F(GameModes, APracticeDealsOnlyTheChosenSignsWithTheLevelsNumbers) {
  for (const OperationSet chosen :
       {Set({Operation::Add}), Set({Operation::Divide, Operation::Root}),
        Set({Operation::Multiply}), Set({Operation::Subtract, Operation::Root})}) {
    for (int level = 1; level <= 4; ++level) {
      Start(Options(GameMode::Practice(chosen, level, true)));
      const std::string where =
          core::OperationList(chosen) + " from level " + std::to_string(level);
      EXPECT_EQ(Main().GetLevel(), level) << where;
      const OperationSet dealt = core::SignsToDeal(GameMode::Practice(chosen, level, true), level);
      for (int round = 0; round < 4; ++round) {
        const int answer = std::stoi(Main().GetAnswer());
        EXPECT_GE(answer, core::Constants::LEVEL_MIN_MAX[level - 1][0]) << where;
        EXPECT_LT(answer, core::Constants::LEVEL_MIN_MAX[level - 1][1]) << where;
        for (const game::ShapeScript* shape : Main().GetShapes()) {
          const auto operation = core::OperationOfSign(shape->eq->GetSign());
          ASSERT_TRUE(operation.has_value());
          EXPECT_TRUE(dealt.Has(*operation)) << where << ": " << shape->eq->ToString();
        }
        // Wrong taps, so that the level stays where it started for the rounds checked.
        TapShape(round % 2 == 0);
        run->RunFrames(2);
      }
    }
  }
}

TEST_F(GameModes, APracticeNeverChangesTheBestScoreAndTheGameOverScreenSaysPractice) {
  Start(Options(GameMode::Practice(Set({Operation::Add}), 2, true)), [](host::Preferences& prefs) {
    prefs.SetInt(core::PreferenceKeys::MAX_SCORE, 3);
    prefs.SetInt(core::PreferenceKeys::SHOW_INSTRUCTIONS, 0);
  });
  Play(10, 10, [](int) { return true; });
  const int score = Main().GetScore();
  ASSERT_GT(score, 3);
  SpendTheMinute();
  ASSERT_TRUE(run->RunUntilScene("GameOver2"));
  host::Preferences& prefs = run->Host().GetPrefs();
  EXPECT_EQ(prefs.GetInt(core::PreferenceKeys::MAX_SCORE, 0), 3);
  EXPECT_EQ(prefs.GetInt(core::PreferenceKeys::CURR_SCORE, 0), score);
  EXPECT_EQ(run->LabelText("currentScoreValue"), std::to_string(score));
  EXPECT_EQ(run->LabelText("bestScoreValue"), "3");
  EXPECT_EQ(run->LabelText("modeTag"), "Practice");
  const host::GameRecord* kept = run->Host().GetHistory().LastRecorded();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->mode, GameMode::Practice(Set({Operation::Add}), 2, true));
  EXPECT_EQ(kept->score, score);
}

TEST_F(GameModes, WithoutAClockThePracticeRunsUntilTheFinishButton) {
  Start(Options(GameMode::Practice(OperationSet::All(), 1, false)));
  host::Widget* finish = run->Engine().GetUi().Find("finishButton");
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->IsShown());
  int foreseen = 0;
  Main().foreseeEnd = [&](host::Host&) { ++foreseen; };
  Play(2, 30, [](int) { return true; });
  // Two minutes: no clock runs out.
  run->RunFrames(120 * 60);
  EXPECT_EQ(run->SceneName(), "Game");
  EXPECT_EQ(run->LabelText("timeLeft"), "121") << "the time counts up";
  EXPECT_EQ(foreseen, 0) << "no end to foresee";
  run->Tap(finish->GetPosition());
  ASSERT_TRUE(run->RunUntilScene("GameOver2", 5));
  const host::GameRecord* kept = run->Host().GetHistory().LastRecorded();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->right, 2);
  EXPECT_FALSE(kept->mode.clock);
}

TEST_F(GameModes, AClassicGameHasNoFinishButton) {
  Start(Options(GameMode::Classic()));
  EXPECT_FALSE(run->Engine().GetUi().Find("finishButton")->IsShown());
}

// What the game keeps: the taps by the sign of the shape tapped, and the wrong rounds with the
// target, the tapped expression and its value, and the right one.
TEST_F(GameModes, TheRecordKeepsEveryTapAndEveryWrongRound) {
  Start(Options(GameMode::Classic()));
  std::vector<host::WrongRound> expected;
  std::map<Operation, std::pair<int, int>> taps;
  for (int i = 0; i < 9; ++i) {
    run->RunFrames(12);
    const bool right = i % 3 != 1;
    const game::ShapeScript& tapped = Pick(right);
    const core::Equation equation = *tapped.eq;
    const auto operation = *core::OperationOfSign(equation.GetSign());
    (right ? taps[operation].first : taps[operation].second) += 1;
    if (!right) {
      expected.push_back({std::stoi(Main().GetAnswer()), equation.ToString(), equation.GetValue(),
                          Pick(true).eq->ToString()});
    }
    run->Tap(ScreenOf(tapped));
  }
  const host::GameRecord& record = Main().GetRecord();
  EXPECT_EQ(record.right, 6);
  EXPECT_EQ(record.wrong, 3);
  EXPECT_EQ(record.wrongRounds, expected);
  for (int i = 0; i < host::OPERATION_COUNT; ++i) {
    const auto operation = static_cast<Operation>(i);
    EXPECT_EQ(record.Tally(operation).right, taps[operation].first) << i;
    EXPECT_EQ(record.Tally(operation).wrong, taps[operation].second) << i;
  }
  EXPECT_GE(record.level, Main().GetLevel());
}

TEST_F(GameModes, TimePausedOrHiddenCountsForNothing) {
  Start(Options(GameMode::Classic()));
  auto* pause = dynamic_cast<host::Button*>(run->Engine().GetUi().Find("pauseButton"));
  auto* resume = dynamic_cast<host::Button*>(run->Engine().GetUi().Find("continueGame"));
  run->RunFrames(30);
  pause->Click();
  run->RunFrames(600);
  resume->Click();
  run->RunFrames(30);
  run->Send(host::AppEvent::Hidden);
  run->RunFrames(600);
  run->Send(host::AppEvent::Shown);
  resume->Click();
  run->RunFrames(30);
  const game::ShapeScript& tapped = Pick(true);
  const auto operation = *core::OperationOfSign(tapped.eq->GetSign());
  run->Tap(ScreenOf(tapped));
  const std::int64_t ms = Main().GetRecord().Tally(operation).totalMs;
  // Ninety frames of play and two of taps and events; twenty seconds stood still.
  EXPECT_GT(ms, 1400);
  EXPECT_LT(ms, 1700);
}

TEST_F(GameModes, SchoolSignsChangeTheLabelsButNotTheGamesText) {
  Start(Options(GameMode::Practice(Set({Operation::Multiply, Operation::Divide}), 2, true)),
        [](host::Preferences& prefs) { prefs.SetInt(core::PreferenceKeys::SCHOOL_SIGNS, 1); });
  run->RunFrames(2);
  const auto& commands = dynamic_cast<engine::GuiPass&>(run->Host().GetGui()).Commands();
  std::set<std::string> drawn;
  for (const auto& command : commands) drawn.insert(command.text);
  for (const std::string& text : Texts()) {
    EXPECT_THAT(text, ::testing::ContainsRegex("[*/]"));
    EXPECT_EQ(drawn.count(core::ShownText(text, true)), 1u) << text << " is not shown with × ÷";
    EXPECT_EQ(drawn.count(text), 0u) << text;
  }
  const std::string round = run->Events("round").back();
  EXPECT_THAT(round, ::testing::Not(::testing::HasSubstr("\u00D7")));
  EXPECT_THAT(round, ::testing::Not(::testing::HasSubstr("\u00F7")));
}

// A history that cannot be saved: the best score is saved all the same, and one line says so
// however many games fail.
TEST_F(GameModes, AFailedHistoryWriteLosesNoBestScoreAndSaysSoOnce) {
  std::string dir = "/tmp/mathdrift-modes-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/prefs.sqlite3";
  std::ostringstream warnings;
  harness::HarnessOptions options = Options(GameMode::Classic());
  options.prefsPath = path;
  options.warnings = &warnings;
  Start(options, [&path](host::Preferences& prefs) {
    prefs.SetInt(core::PreferenceKeys::SHOW_INSTRUCTIONS, 0);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TRIGGER full BEFORE INSERT ON history_games "
                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  int best = 0;
  for (int game = 0; game < 2; ++game) {
    ASSERT_TRUE(run->RunUntilScene("Game", 200));
    Play(6 + game, 10, [](int) { return true; });
    const int score = Main().GetScore();
    best = std::max(best, score);
    SpendTheMinute();
    ASSERT_TRUE(run->RunUntilScene("GameOver2"));
    EXPECT_EQ(run->Host().GetPrefs().GetInt(core::PreferenceKeys::MAX_SCORE, 0), best);
    EXPECT_EQ(run->LabelText("currentScoreValue"), std::to_string(score));
    run->RunFrames(5);
    run->Tap(run->ScreenPointOf("Circle"));
  }
  const std::string said = warnings.str();
  EXPECT_THAT(said, ::testing::HasSubstr("could not save the game to the history in " + path));
  EXPECT_EQ(said.find("could not save"), said.rfind("could not save")) << said;
  run.reset();
  // And the best score is on the disk for the next run.
  auto prefs = engine::SqlitePreferences::Open(path, nullptr);
  EXPECT_EQ(prefs->GetInt(core::PreferenceKeys::MAX_SCORE, 0), best);
  fs::remove_all(dir);
}

}  // namespace
