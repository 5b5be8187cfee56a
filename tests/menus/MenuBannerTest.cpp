/*
 * Checks how the screens handle their ad banners, by reading the recorded ad calls and the
 * engine's count of live banners. The fixture picks out the calls made under one screen's name and
 * counts a given operation among them. The tests then cover a single way out of each screen, a
 * double tap during a load, the two screens without ads, and a second visit to the menu. The rule
 * behind them is that a screen with a banner creates its own and closes it when left, so that two
 * are not up at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace {

using harness::JsonValue;

// A screen and one button that leaves it.
struct LeaveCase {
  const char* scene;
  const char* button;
};

// A screen started as the run would reach it, and what its ads did.
class ScreenTest : public testing::Test {
 protected:
  /// The ad calls made while `scene` was on show, in order.
  std::vector<std::string> AdCalls(const std::string& scene) const {
    std::vector<std::string> ops;
    for (const std::string& line : harness.Events("ad")) {
      // Each ad line names the screen it was made on, so calls from earlier or later screens are
      // left out.
      if (JsonValue(line, "screen") == scene) ops.push_back(JsonValue(line, "op"));
    }
    return ops;
  }
  int Count(const std::vector<std::string>& ops, const std::string& op) const {
    int count = 0;
    for (const std::string& o : ops) count += o == op;
    return count;
  }

  harness::GameHarness harness;
};

class BannerTest : public ScreenTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(BannerTest, TheScreenShowsItsOwnBannerAndEveryWayOutClosesIt) {
  const LeaveCase& c = GetParam();
  // Sends the play and replay buttons towards the game and not the instructions.
  harness.Host().GetPrefs().SetInt("showInstructions", 0);
  harness.Open(c.scene);

  const std::vector<std::string> opening = AdCalls(c.scene);
  const std::vector<std::string> expected{"initialize", "create_banner", "load_banner",
                                          "show_banner"};
  // Must be fatal: with fewer than four calls, begin() + 4 below would run past the end of the
  // vector.
  ASSERT_GE(opening.size(), expected.size());
  // Only the first four calls are fixed in order; a screen may make more after them.
  EXPECT_EQ(std::vector<std::string>(opening.begin(), opening.begin() + 4), expected);
  engine::HouseAds& ads = harness.Engine().GetAds();
  ASSERT_EQ(ads.LiveBannerCount(), 1u);
  const std::string& unit = ads.Identifiers().BannerFor(c.scene);
  EXPECT_FALSE(unit.empty());
  ASSERT_EQ(ads.LiveBanners().size(), 1u);
  // Compares the live banner's unit with the one configured for this scene, so a banner borrowed
  // from another screen fails.
  EXPECT_EQ(ads.BannerUnitId(ads.LiveBanners()[0]), unit);

  harness.Tap(harness.ScreenPointOf(c.button));
  // One frame after the tap is enough for the old banner to be gone, and the next screen must not
  // have put up its own yet.
  harness.RunFrames(1);

  EXPECT_EQ(Count(AdCalls(c.scene), "destroy_banner"), 1);
  EXPECT_EQ(ads.LiveBannerCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ScreensAndButtons, BannerTest,
    testing::Values(LeaveCase{"MainMenu", "Circle"}, LeaveCase{"MainMenu", "Square"},
                    LeaveCase{"MainMenu", "Stats"}, LeaveCase{"MainMenu", "Quit"},
                    LeaveCase{"OptionsMenu", "Back"}, LeaveCase{"BestScore", "Menu"},
                    LeaveCase{"BestScore", "Play"}, LeaveCase{"GameOver2", "Circle"},
                    LeaveCase{"GameOver2", "Triangle"}),
    [](const auto& info) {
      return std::string(info.param.scene) + "_" + std::string(info.param.button);
    });

// A quick second tap lands while the first one's load is under way.
struct DoubleTapCase {
  const char* name;
  const char* scene;
  const char* button;  ///< A menu shape's object name, or a widget's name.
  bool widget;
  int showInstructions;
  const char* destination;
  // How many banners the destination should have once it has settled: 0 for the instructions, 1
  // for the others in the table.
  std::size_t bannersThere;
};

class DoubleTapTest : public ScreenTest, public testing::WithParamInterface<DoubleTapCase> {};

TEST_P(DoubleTapTest, LoadsTheNextScreenOnceAndLeavesNoBannerBehind) {
  const DoubleTapCase& c = GetParam();
  harness.Host().GetPrefs().SetInt("showInstructions", c.showInstructions);
  harness.Open(c.scene);
  // Lets the opening screen settle, so that the taps meet a screen that is fully running.
  harness.RunFrames(30);
  harness.ClearEvents();
  const host::Vec2 at =
      c.widget ? harness.Widget(c.button).GetPosition() : harness.ScreenPointOf(c.button);
  engine::HouseAds& ads = harness.Engine().GetAds();

  std::size_t mostBanners = 0;
  // Steps one frame at a time and keeps the highest count, so that two banners overlapping for a
  // single frame are noticed even if one is gone by the end.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      harness.RunFrames(1);
      mostBanners = std::max(mostBanners, ads.LiveBannerCount());
    }
  };
  // Both taps go to the same point with no frames requested between them, before the first one's
  // load can finish.
  harness.Press(at);
  harness.Release(at);
  harness.Press(at);
  harness.Release(at);
  frames(180);

  const std::vector<std::string> scenes = harness.ScenesShown();
  // Counts the destination alone, because routes into the game also pass the loading screen. A
  // second load would make the count 2.
  EXPECT_EQ(std::count(scenes.begin(), scenes.end(), c.destination), 1)
      << testing::PrintToString(scenes);
  EXPECT_EQ(harness.SceneName(), c.destination);
  EXPECT_LE(mostBanners, 1u);
  EXPECT_EQ(ads.LiveBannerCount(), c.bannersThere);
}

INSTANTIATE_TEST_SUITE_P(
    MenusAndButtons, DoubleTapTest,
    testing::Values(
        DoubleTapCase{"Options", "MainMenu", "Square", false, 1, "OptionsMenu", 1},
        DoubleTapCase{"BestScore", "MainMenu", "Stats", false, 1, "BestScore", 1},
        DoubleTapCase{"PlayThroughInstructions", "MainMenu", "Circle", false, 1, "Instructions", 0},
        DoubleTapCase{"PlayStraightIn", "MainMenu", "Circle", false, 0, "Game", 1},
        DoubleTapCase{"OptionsBack", "OptionsMenu", "Back", false, 1, "MainMenu", 1},
        DoubleTapCase{"BestScoreMenu", "BestScore", "Menu", false, 1, "MainMenu", 1},
        DoubleTapCase{"BestScorePlay", "BestScore", "Play", false, 1, "Game", 1},
        DoubleTapCase{"Replay", "GameOver2", "Circle", false, 0, "Game", 1},
        DoubleTapCase{"GameOverMenu", "GameOver2", "Triangle", false, 1, "MainMenu", 1},
        DoubleTapCase{"InstructionsClose", "Instructions", "closeModal", true, 1, "Game", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoBannerTest, TheInstructionsAndTheLoadingScreenLeaveTheAdsAlone) {
  harness::GameHarness harness;
  harness.StartLikeMainMenu("Instructions");
  harness.RunFrames(30);
  auto* close = harness.Engine().GetUi().Find("closeModal");
  ASSERT_NE(close, nullptr);
  harness.Tap(close->GetPosition());
  // Waiting for the loading screen first proves that the route really passed through it; otherwise
  // the check for its name below would prove nothing.
  ASSERT_TRUE(harness.RunUntilScene("Loading"));
  ASSERT_TRUE(harness.RunUntilScene("Game"));

  for (const std::string& line : harness.Events("ad")) {
    const std::string screen = JsonValue(line, "screen");
    EXPECT_NE(screen, "Instructions") << line;
    EXPECT_NE(screen, "Loading") << line;
  }
}

// The path is main menu, options, main menu, so the recorded events hold two visits to the main
// menu with another screen's banner between them.
TEST(BannerRevisitTest, EachVisitInitialisesAgainAndRequestsAFreshBanner) {
  harness::GameHarness harness;
  harness.Open("MainMenu");
  harness.Tap(harness.ScreenPointOf("Square"));
  ASSERT_TRUE(harness.RunUntilScene("OptionsMenu"));
  harness.RunFrames(1);
  harness.Tap(harness.ScreenPointOf("Back"));
  ASSERT_TRUE(harness.RunUntilScene("MainMenu"));
  harness.RunFrames(1);

  int initialised = 0, created = 0, destroyed = 0;
  for (const std::string& line : harness.Events("ad")) {
    // The options screen makes ad calls of its own, which must not enter these totals.
    if (JsonValue(line, "screen") != "MainMenu") continue;
    initialised += JsonValue(line, "op") == "initialize";
    created += JsonValue(line, "op") == "create_banner";
    destroyed += JsonValue(line, "op") == "destroy_banner";
  }
  EXPECT_EQ(initialised, 2);
  EXPECT_EQ(created, 2);
  EXPECT_EQ(destroyed, 1) << "the second visit's banner is still up";
}

}  // namespace
