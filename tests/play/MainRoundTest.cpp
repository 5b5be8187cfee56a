// Rounds, taps and scoring of the game scene, played headless through the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "play/Main.h"
#include "play/ShapeScript.h"
#include "support/GameHarness.h"
#include "support/GameSceneFixture.h"

namespace {

using harness::FrameProbe;

// What a right equation of each sign works out to; the round builder promises one per round.
int Evaluate(const core::Equation& e) {
  switch (e.GetSign()) {
    case u'+':
      return e.GetFirst() + e.GetSecond();
    case u'-':
      return e.GetFirst() - e.GetSecond();
    case u'*':
      return e.GetFirst() * e.GetSecond();
    case u'/':
      return e.GetSecond() != 0 && e.GetFirst() % e.GetSecond() == 0 ? e.GetFirst() / e.GetSecond()
                                                                     : -1;
    default: {
      const int root = static_cast<int>(std::lround(std::sqrt(e.GetFirst())));
      return root * root == e.GetFirst() ? root : -1;
    }
  }
}

class GameRound : public harness::GameSceneTest {
 protected:
  void Start(harness::HarnessOptions options = {}) {
    Open(options);
    run->RunFrames(1);
  }

  std::string LabelText(const std::string& name) const {
    return run->Widget<host::Label>(name).GetText();
  }

  std::vector<host::ObjectId> ShapeIds() const {
    std::vector<host::ObjectId> ids;
    for (host::GameObject* o : run->Host().GetWorld().FindAllWithTag("Shape")) {
      ids.push_back(o->Id());
    }
    return ids;
  }
};

TEST_F(GameRound, EveryRoundHasFourPairwiseUnequalShapesAndOneRightOne) {
  Start();
  // Right and wrong taps mixed, so that rounds are dealt at more than one level.
  const bool pattern[] = {true, true, true, false, true, false, false, false, true, true};
  for (int round = 0; round < 60; ++round) {
    const std::vector<game::ShapeScript*>& shapes = Main().GetShapes();
    ASSERT_EQ(shapes.size(), 4u) << "round " << round;
    ASSERT_EQ(run->Host().GetWorld().FindAllWithTag("Shape").size(), 4u);
    const int answer = std::stoi(Main().GetAnswer());
    int right = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const core::Equation& e = shapes[i]->GetEquation();
      EXPECT_EQ(e.GetAnswer(), answer);
      EXPECT_EQ(e.GetLevel(), Main().GetLevel());
      if (shapes[i]->IsCorrect()) {
        ++right;
        EXPECT_EQ(Evaluate(e), answer) << e.ToString();
      }
      for (std::size_t j = i + 1; j < shapes.size(); ++j) {
        EXPECT_FALSE(e.Equals(&shapes[j]->GetEquation()))
            << "round " << round << ": " << e.ToString() << " twice";
      }
    }
    EXPECT_EQ(right, 1) << "round " << round;
    TapShape(pattern[round % std::size(pattern)]);
  }
}

// Level 4 deals roots, whose second operand is not shown: there, equations that differ only
// in what is hidden would put one label on two shapes.
TEST_F(GameRound, NoLabelIsShownTwiceInALevelFourRound) {
  Start();
  for (int i = 0; i < 9; ++i) TapShape(true);
  ASSERT_EQ(Main().GetLevel(), 4);
  run->ClearEvents();
  int levelFourRounds = 0;
  int roots = 0;
  while (run->SceneName() == "Game" && levelFourRounds < 600) {
    std::set<std::string> labels;
    for (const game::ShapeScript* shape : Main().GetShapes()) {
      const std::string text = shape->GetEquation().ToString();
      roots += shape->GetEquation().GetSign() == core::Constants::ROOT ? 1 : 0;
      EXPECT_TRUE(labels.insert(text).second) << "round " << levelFourRounds << ": " << text;
    }
    ++levelFourRounds;
    TapShape(true);
  }
  EXPECT_EQ(levelFourRounds, 600);
  EXPECT_GT(roots, 400) << "too few roots dealt to show anything";
}

TEST_F(GameRound, AnswersAreCompositeAndInTheRangeOfTheirLevel) {
  Start();
  // Nine right taps climb to level 4; the rest keep it there.
  for (int i = 0; i < 24; ++i) TapShape(true);
  std::set<int> levelsSeen;
  const std::set<int> levelOne = {6, 8, 9, 10, 12, 14, 15};
  for (const std::string& line : run->Events("round")) {
    const int level = std::stoi(harness::JsonValue(line, "level"));
    const int answer = std::stoi(harness::JsonValue(line, "answer"));
    levelsSeen.insert(level);
    EXPECT_GE(answer, core::Constants::LEVEL_MIN_MAX[level - 1][0]) << line;
    EXPECT_LT(answer, core::Constants::LEVEL_MIN_MAX[level - 1][1]) << line;
    EXPECT_FALSE(core::Constants::IsPrime(answer)) << line;
    if (level == 1) {
      EXPECT_TRUE(levelOne.count(answer)) << line;
    }
  }
  EXPECT_EQ(levelsSeen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(GameRound, ARoundIsDealtInOrderOnTheCentreLineAndReported) {
  Start();
  // The round's draws, in the order it makes them, from a copy of the game's generator.
  host::Random draws = Main().GetRandom();
  // Only the press: the new round is looked at before any physics step has moved it.
  run->Press(ScreenOf(Pick(false)));
  const std::vector<game::ShapeScript*>& shapes = Main().GetShapes();
  ASSERT_EQ(shapes.size(), 4u);
  const float w = core::Constants::screenWidth, h = core::Constants::screenHeight;
  const std::string round = run->Events("round").back();
  EXPECT_EQ(harness::JsonValue(round, "answer"), Main().GetAnswer());
  EXPECT_EQ(harness::JsonValue(round, "level"), std::to_string(Main().GetLevel()));
  const std::string listed = harness::JsonValue(round, "shapes");
  const std::regex entry(R"re(\{"text":"([^"]*)","correct":(true|false),"sprite":"([^"]*)"\})re");
  std::vector<std::smatch> entries;
  for (auto it = std::sregex_iterator(listed.begin(), listed.end(), entry);
       it != std::sregex_iterator(); ++it) {
    entries.push_back(*it);
  }
  ASSERT_EQ(entries.size(), 4u) << listed;

  const int level = Main().GetLevel();
  int answer = 0;
  do {
    answer = draws.Range(core::Constants::LEVEL_MIN_MAX[level - 1][0],
                         core::Constants::LEVEL_MIN_MAX[level - 1][1]);
  } while (core::Constants::IsPrime(answer));
  EXPECT_EQ(Main().GetAnswer(), std::to_string(answer));
  const int correctIndex = draws.Next(4);
  const std::array<host::Color, 7> palette = {
      core::Constants::lightBlue, core::Constants::lightGreen,
      core::Constants::lightRed,  host::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f},
      core::Constants::lightPink, core::Constants::lightOrange,
      core::Constants::lightGrey};
  for (std::size_t a = 0; a < shapes.size(); ++a) {
    const game::ShapeScript& shape = *shapes[a];
    host::GameObject& object = shape.GetGameObject();
    SCOPED_TRACE("shape " + std::to_string(a));
    const host::Vec2 start = ScreenOf(shape);
    EXPECT_NEAR(start.x, 0.5f * w, 0.01f);
    EXPECT_NEAR(start.y, static_cast<float>(a + 1) / 5.0f * h, 0.01f);
    EXPECT_EQ(entries[a][1].str(), shape.GetEquation().ToString());
    EXPECT_EQ(entries[a][2].str() == "true", shape.IsCorrect());
    EXPECT_EQ(entries[a][3].str(), object.GetSpriteDrawer()->GetSprite()->Name());
    EXPECT_EQ(shape.IsCorrect(), static_cast<int>(a) == correctIndex);
    EXPECT_EQ(shape.GetColor(), palette[static_cast<std::size_t>(draws.Next(7))]);
    EXPECT_EQ(object.GetSpriteDrawer()->GetSprite()->Name(),
              core::Constants::SPRITE_NAMES[static_cast<std::size_t>(draws.Next(3))]);
    EXPECT_EQ(shape.GetColorAfterClick(), core::Constants::GetColorAfterClick(shape.GetColor()));
    EXPECT_EQ(object.GetSpriteDrawer()->GetColor(), shape.GetColor());
  }
  // The outermost shapes head for the middle.
  EXPECT_FALSE(shapes.front()->IsGoingUp());
  EXPECT_TRUE(shapes.back()->IsGoingUp());
  run->Release(ScreenOf(*shapes.front()));
}

TEST_F(GameRound, OnlyTheOutermostShapesAreToldWhereToGo) {
  Start();
  // Each shape draws its own directions when it is made; only the first and the last are then
  // turned toward the middle, so over many rounds the middle ones head every way.
  std::array<std::set<std::pair<bool, bool>>, 4> seen;
  for (int round = 0; round < 40; ++round) {
    // Looked at before any physics step, whose edge test could turn them.
    run->Press(ScreenOf(Pick(false)));
    const std::vector<game::ShapeScript*>& shapes = Main().GetShapes();
    ASSERT_EQ(shapes.size(), 4u);
    for (std::size_t a = 0; a < shapes.size(); ++a) {
      seen[a].insert({shapes[a]->IsGoingRight(), shapes[a]->IsGoingUp()});
    }
    run->Release(ScreenOf(*shapes.front()));
  }
  for (const auto& [right, up] : seen.front()) EXPECT_FALSE(up);
  for (const auto& [right, up] : seen.back()) EXPECT_TRUE(up);
  for (std::size_t a = 1; a < 3; ++a) {
    SCOPED_TRACE("shape " + std::to_string(a));
    EXPECT_EQ(seen[a].size(), 4u) << "both ways on both axes";
  }
}

TEST_F(GameRound, ATapShowsTheFlashColourAndPlaysTheClickOfItsKind) {
  struct Case {
    bool correct;
    const char* click;
  };
  for (const Case c : {Case{true, "correctClicked"}, Case{false, "incorrectClicked"}}) {
    SCOPED_TRACE(c.click);
    Start();
    game::ShapeScript& tapped = Pick(c.correct);
    const host::ObjectId id = tapped.GetGameObject().Id();
    const host::Color flash = tapped.GetColorAfterClick();
    ASSERT_NE(flash, tapped.GetColor());
    // The tapped shape lives, dying, to the end of its frame: look at it within the frame.
    std::optional<host::Color> shown;
    run->Host().GetWorld().CreateObject("Probe").AddScript(std::make_unique<FrameProbe>([&] {
      if (host::GameObject* o = run->Host().GetWorld().Get(id)) {
        shown = o->GetSpriteDrawer()->GetColor();
      }
    }));
    run->Press(ScreenOf(tapped));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, flash);
    const std::vector<std::string> sounds = run->Events("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(harness::JsonValue(sounds.back(), "source"), c.click);
    EXPECT_EQ(harness::JsonValue(sounds.back(), "op"), "play");
  }
}

TEST_F(GameRound, ATapOnNothingOrOnAnUntaggedObjectChangesNothing) {
  struct Case {
    const char* name;
    host::Vec3 world;
    bool placeRock;
  };
  const Case cases[] = {{"empty spot", {1.0f, -1.6f, 0}, false},
                        {"untagged body", {-1.0f, -1.6f, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    TapShape(true);
    host::GameObject* rock = nullptr;
    if (c.placeRock) {
      rock = &run->Host().GetWorld().CreateObject("Rock");
      host::BodyDef def;
      def.type = host::BodyType::Static;
      def.collider.radius = 0.2f;
      rock->AddBody(def);
      rock->GetBody()->SetPosition({c.world.x, c.world.y});
    }
    // The spot really is what the case says it is.
    EXPECT_EQ(run->Host().GetPhysics().Raycast({c.world.x, c.world.y}, {0, 0}), rock);

    const int score = Main().GetScore(), level = Main().GetLevel();
    const int consecutive = Main().GetConsecutive();
    const std::string answer = Main().GetAnswer();
    const std::vector<host::ObjectId> shapes = ShapeIds();
    const std::size_t taps = run->Events("tap").size();
    run->TapWorld(c.world);
    EXPECT_EQ(Main().GetScore(), score);
    EXPECT_EQ(Main().GetLevel(), level);
    EXPECT_EQ(Main().GetConsecutive(), consecutive);
    EXPECT_EQ(Main().GetAnswer(), answer);
    EXPECT_EQ(ShapeIds(), shapes);
    EXPECT_EQ(run->Events("tap").size(), taps);
  }
}

// A run of taps from a fresh game, and what each tap leaves behind.
struct TapRun {
  const char* name;
  int rightTapsFirst;  // Played before the taps below, to reach a level.
  std::vector<bool> taps;
  std::vector<int> scores;
  std::vector<int> levels;
  std::vector<int> consecutives;
};

class LevelRuns : public GameRound, public ::testing::WithParamInterface<TapRun> {};

TEST_P(LevelRuns, TapsMoveScoreLevelAndRunCounter) {
  const TapRun& r = GetParam();
  Start();
  for (int i = 0; i < r.rightTapsFirst; ++i) TapShape(true);
  for (std::size_t i = 0; i < r.taps.size(); ++i) {
    SCOPED_TRACE("tap " + std::to_string(i));
    TapShape(r.taps[i]);
    EXPECT_EQ(Main().GetScore(), r.scores[i]);
    EXPECT_EQ(Main().GetLevel(), r.levels[i]);
    EXPECT_EQ(Main().GetConsecutive(), r.consecutives[i]);
    EXPECT_EQ(LabelText("currScore"), std::to_string(r.scores[i]));
    EXPECT_EQ(LabelText("currLevel"), std::to_string(r.levels[i]));
    const std::string tap = run->Events("tap").back();
    EXPECT_EQ(harness::JsonValue(tap, "correct"), r.taps[i] ? "true" : "false");
    EXPECT_EQ(harness::JsonValue(tap, "score"), std::to_string(r.scores[i]));
    EXPECT_EQ(harness::JsonValue(tap, "level"), std::to_string(r.levels[i]));
    EXPECT_EQ(harness::JsonValue(tap, "consecutive"), std::to_string(r.consecutives[i]));
    // The next round is dealt at the level the tap left.
    EXPECT_EQ(harness::JsonValue(run->Events("round").back(), "level"),
              std::to_string(r.levels[i]));
  }
}

// Right taps from a fresh game score 2, 4, (level 2) 8, 12, 16, (level 3) 22, 28, 34,
// (level 4) 42.
INSTANTIATE_TEST_SUITE_P(
    GameRound, LevelRuns,
    ::testing::Values(
        TapRun{"ThreeRightFromFresh", 0, {true, true, true}, {2, 4, 8}, {1, 1, 2}, {1, 2, 0}},
        TapRun{"RightRightWrong", 0, {true, true, false}, {2, 4, 3}, {1, 1, 1}, {1, 2, -1}},
        TapRun{
            "ThreeWrongAtLevelOne", 0, {false, false, false}, {-1, -2, -3}, {1, 1, 1}, {-1, -2, 0}},
        TapRun{"ThreeWrongFromLevelThree",
               6,
               {false, false, false},
               {19, 16, 14},
               {3, 3, 2},
               {-1, -2, 0}},
        TapRun{"CapAtLevelFour",
               9,
               {true, true, true, true, true, true},
               {50, 58, 66, 74, 82, 90},
               {4, 4, 4, 4, 4, 4},
               {1, 2, 0, 1, 2, 0}},
        TapRun{"WrongThenRightStartsAfresh",
               0,
               {false, true, true},
               {-1, 1, 3},
               {1, 1, 1},
               {-1, 1, 2}}),
    [](const ::testing::TestParamInfo<TapRun>& info) { return std::string(info.param.name); });

TEST_F(GameRound, AFullMinuteOfTapsFollowsTheRulesToTheGameOverScreen) {
  Start();
  const bool pattern[] = {true, true, true, false, true, true, false, false, false, true, true};
  int taps = 0;
  while (run->SceneName() == "Game" && taps < 400) {
    TapShape(pattern[taps % std::size(pattern)]);
    ++taps;
    run->RunFrames(20);
  }
  ASSERT_TRUE(run->RunUntilScene("GameOver2", 120));
  EXPECT_GT(taps, 50);

  // How each tap is scored is LevelRuns' and how the end is stored StoredScores'; over a whole
  // minute, every tap is taken, answered by one round at the level it left, and the game ends
  // once with the score of the last tap before it.
  int tapsSeen = 0, ends = 0;
  std::string level = "1", score = "0", endScore;
  std::set<std::string> levels;
  bool roundDue = true;
  for (const std::string& line : run->Events()) {
    const std::string type = harness::JsonValue(line, "type");
    if (type == "round") {
      EXPECT_TRUE(roundDue) << line;
      roundDue = false;
      EXPECT_EQ(harness::JsonValue(line, "level"), level) << line;
      levels.insert(level);
      int right = 0;
      const nlohmann::json round = nlohmann::json::parse(line);
      for (const auto& shape : round.at("shapes")) {
        right += shape.at("correct").get<bool>() ? 1 : 0;
      }
      EXPECT_EQ(right, 1) << line;
    } else if (type == "tap") {
      EXPECT_FALSE(roundDue) << line;
      ++tapsSeen;
      level = harness::JsonValue(line, "level");
      score = harness::JsonValue(line, "score");
      roundDue = true;
    } else if (type == "end") {
      ++ends;
      endScore = harness::JsonValue(line, "score");
      EXPECT_EQ(endScore, score) << line;
    }
  }
  EXPECT_EQ(tapsSeen, taps);
  EXPECT_EQ(ends, 1);
  EXPECT_GT(levels.size(), 1u) << "the pattern's runs of three move the level";
  EXPECT_EQ(std::to_string(run->Host().GetPrefs().GetInt("currScore", 12345)), endScore);
}

}  // namespace
