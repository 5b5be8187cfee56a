// The countdown and the end of a game: the time label, the stored scores and the
// interstitial's draw, played headless through the real scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/PersistentPlayer.h"
#include "play/Main.h"
#include "play/ShapeScript.h"
#include "support/GameHarness.h"
#include "support/GameSceneFixture.h"

namespace {

using harness::BeginProbe;
using harness::FrameProbe;

// With ads off no interstitial becomes ready, so the end of the game makes no random draw and goes
// straight to the next scene.
harness::HarnessOptions AdsOff() {
  harness::HarnessOptions options;
  options.adsOn = false;
  return options;
}

// The delay decides whether an interstitial is ready by the end of the minute: 1 second is well
// within it, a million seconds far beyond it.
harness::HarnessOptions AdsReadyAfter(double seconds) {
  harness::HarnessOptions options;
  options.adLoadDelaySeconds = seconds;
  return options;
}

// The tests share one course: Start opens the scene, SpendTheMinute stops with exactly zero on the
// clock and the game still running, and one more QuarterSecondFrame ends it. Probes for the last
// frame have to be added between those two steps, because the scene and its Main are gone
// afterwards.
class GameEnd : public harness::GameSceneTest {
 protected:
  void Start(harness::HarnessOptions options = {}, const PrefsSetUp& prefs = {}) {
    Open(options, prefs);
    run->RunFrames(1);
  }

  // A frame of exactly a quarter second: the engine caps a frame there, so the virtual time
  // that tick reads add cannot make it longer, and 240 of them spend the minute exactly.
  void QuarterSecondFrame() {
    // Two frames a second would make a step of half a second, well above the cap, so the step
    // comes out at the full quarter.
    run->Backend().WaitForNextFrame(2);
    run->Engine().RunFrame();
  }

  // Ends at zero and not below it, which leaves the ending frame to the caller. The scene's name
  // is checked first, so that Main is not asked for once another scene has taken over.
  void SpendTheMinute() {
    while (run->SceneName() == "Game" && Main().GetTime() > 0.0f) QuarterSecondFrame();
  }

  std::string TimeLabel() const { return run->Widget<host::Label>("timeLeft").GetText(); }

  // Counts the writes in the event log, because the stored value alone cannot tell a rewrite of
  // the same number from no write.
  std::size_t PrefWrites(const std::string& key) const {
    std::size_t writes = 0;
    for (const std::string& line : run->Events("pref")) {
      if (harness::JsonValue(line, "key") == key) ++writes;
    }
    return writes;
  }
};

TEST_F(GameEnd, TheTimeLabelReadsSixtyAtSetUpAndFiftyNineAfterTheFirstFrame) {
  Open();
  std::string atSetUp;
  // The label is read from a callback at set-up: by the time RunFrame returns, the first countdown
  // step has already replaced the 60.
  run->Host().GetWorld().CreateObject("Probe").AddScript(
      std::make_unique<BeginProbe>([&] { atSetUp = TimeLabel(); }));
  // One frame of a 60 Hz screen.
  run->Backend().WaitForNextFrame(60);
  run->Engine().RunFrame();
  EXPECT_EQ(atSetUp, "60");
  // About 59.98 seconds are left, which the label cuts down to 59 and does not round up to 60.
  EXPECT_EQ(TimeLabel(), "59");
  EXPECT_LT(Main().GetTime(), 60.0f);
}

TEST_F(GameEnd, TheGameEndsOnTheFirstFrameBelowZeroAndNotAtZero) {
  Start(AdsOff());
  while (Main().GetTime() > 1.0f) QuarterSecondFrame();
  // An exact comparison of floats works here because quarters have exact binary values, so
  // repeated subtraction gathers no rounding error.
  EXPECT_EQ(Main().GetTime(), 1.0f);
  EXPECT_EQ(TimeLabel(), "1");
  QuarterSecondFrame();
  EXPECT_EQ(TimeLabel(), "0") << "0.75 s left";
  SpendTheMinute();
  // Zero itself still belongs to the game: no end is logged and no load is asked for until the
  // clock is below it.
  ASSERT_EQ(run->SceneName(), "Game");
  ASSERT_EQ(Main().GetTime(), 0.0f);
  EXPECT_EQ(TimeLabel(), "0");
  EXPECT_TRUE(run->Events("end").empty());
  EXPECT_FALSE(run->Engine().LoadPending());

  // The last frame, read from within: the scene is gone once it is over.
  std::optional<float> lastTime;
  std::string lastLabel;
  const game::Main* main = &Main();
  run->Host().GetWorld().CreateObject("Probe").AddScript(std::make_unique<FrameProbe>([&] {
    lastTime = main->GetTime();
    lastLabel = TimeLabel();
  }));
  QuarterSecondFrame();
  // One more quarter takes the clock from 0 to -0.25, yet the label stays at "0" and shows no
  // negative time.
  EXPECT_EQ(lastTime, -0.25f);
  EXPECT_EQ(lastLabel, "0");
  // The load takes effect at the end of the frame that asked for it.
  EXPECT_EQ(run->SceneName(), "GameOver2");
  const std::vector<std::string> ends = run->Events("end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(harness::JsonValue(ends[0], "score"), "0");
  EXPECT_EQ(harness::JsonValue(ends[0], "interstitial"), "false");
}

TEST_F(GameEnd, TheScreenAfterTheGameIsForeseenOnceInItsLastSeconds) {
  Start(AdsOff());
  // Checked before the test puts its own function in place, since afterwards the scene's hook
  // could no longer be seen.
  ASSERT_TRUE(Main().foreseeEnd) << "the scene hands the game its next screen's foresight";
  // A list and not a flag, so that a second call would show as a second entry. With the mark at 3
  // seconds the one entry is 2.75.
  std::vector<float> foreseenAt;
  const game::Main* main = &Main();
  Main().foreseeEnd = [&](host::Host&) { foreseenAt.push_back(main->GetTime()); };
  SpendTheMinute();
  QuarterSecondFrame();
  ASSERT_EQ(run->SceneName(), "GameOver2");
  // Quarter-second frames: 3 s left is not yet below the mark.
  EXPECT_EQ(foreseenAt, std::vector<float>{game::Main::FORESEE_END_SECONDS - 0.25f});
}

TEST_F(GameEnd, TheGameEndDestroysTheBanner) {
  Start();
  // The handle is kept from before the end, as Main cannot be asked for it later; an empty unit id
  // then means that the banner no longer exists.
  const host::AdHandle banner = Main().GetBanner();
  ASSERT_FALSE(run->Engine().GetAds().BannerUnitId(banner).empty());
  SpendTheMinute();
  QuarterSecondFrame();
  EXPECT_TRUE(run->Engine().GetAds().BannerUnitId(banner).empty());
}

TEST_F(GameEnd, ATapInTheLastFrameIsScoredAfterTheScoresAreStored) {
  Start(AdsOff());
  SpendTheMinute();
  ASSERT_EQ(run->SceneName(), "Game");
  ASSERT_EQ(Main().GetTime(), 0.0f);

  std::optional<int> scoreInTheLastFrame;
  const game::Main* main = &Main();
  run->Host().GetWorld().CreateObject("Probe").AddScript(
      std::make_unique<FrameProbe>([&] { scoreInTheLastFrame = main->GetScore(); }));
  run->ClearEvents();
  // The time a frame of a 60 Hz screen takes passes before the frame with the press.
  run->Backend().WaitForNextFrame(60);
  run->Press(ScreenOf(Pick(true)));
  ASSERT_EQ(run->SceneName(), "GameOver2");

  EXPECT_EQ(scoreInTheLastFrame, 2) << "the tap still counts on the scene's way out";
  const std::vector<std::string> events = run->Events();
  std::vector<std::string> order;
  for (const std::string& line : events) {
    const std::string type = harness::JsonValue(line, "type");
    if (type == "end" || type == "tap")
      order.push_back(type + " " + harness::JsonValue(line, "score"));
  }
  // The end is logged with the score before the tap, and only then does the tap add its 2. This
  // order is why the stored score stays 0.
  EXPECT_EQ(order, (std::vector<std::string>{"end 0", "tap 2"}));
  const host::Preferences& prefs = run->Host().GetPrefs();
  // The odd fallback tells a stored 0 from a missing key, which would read as 12345.
  EXPECT_EQ(prefs.GetInt("currScore", 12345), 0);
  EXPECT_FALSE(prefs.HasKey("maxScore")) << "the tap's 2 came too late to be a best";
}

struct StoredScoreCase {
  const char* name;
  std::optional<int> storedBest;
  std::vector<bool> taps;
  int finalScore;
  std::optional<int> best;  // Afterwards; nullopt: still absent.
  // Needed beside the value: when the score equals the stored best of 4, the key reads 4 whether
  // or not it was written again.
  bool bestWritten;
};

class StoredScores : public GameEnd, public ::testing::WithParamInterface<StoredScoreCase> {};

TEST_P(StoredScores, TheLastScoreIsAlwaysStoredAndTheBestOnlyWhenBeaten) {
  const StoredScoreCase& c = GetParam();
  Start(AdsOff(), [&](host::Preferences& prefs) {
    if (c.storedBest) prefs.SetInt("maxScore", *c.storedBest);
    // Leftovers of an earlier game: the 9 must be back to 0 once the game has started, and the 77
    // must give way to the final score.
    prefs.SetInt("Score", 9);
    prefs.SetInt("currScore", 77);
  });
  EXPECT_EQ(run->Host().GetPrefs().GetInt("Score", -1), 0);
  // Taken as a starting count, so that writes made during set-up are not charged to the end of the
  // game.
  const std::size_t bestWritesBefore = PrefWrites("maxScore");
  // A right tap adds 2 and a wrong one takes 1, so two right taps end at 4 and a single wrong one
  // at -1.
  for (const bool right : c.taps) TapShape(right);
  ASSERT_EQ(Main().GetScore(), c.finalScore);
  SpendTheMinute();
  QuarterSecondFrame();
  ASSERT_EQ(run->SceneName(), "GameOver2");

  const host::Preferences& prefs = run->Host().GetPrefs();
  EXPECT_EQ(prefs.GetInt("currScore", 12345), c.finalScore);
  EXPECT_EQ(prefs.HasKey("maxScore"), c.best.has_value());
  if (c.best) {
    EXPECT_EQ(prefs.GetInt("maxScore", 12345), *c.best);
  }
  EXPECT_EQ(PrefWrites("maxScore") - bestWritesBefore, c.bestWritten ? 1u : 0u);
  EXPECT_EQ(prefs.GetInt("Score", -1), 0);
}

// The last two cases cover a score below zero: -1 beats neither a missing best nor a stored 0, so
// a missing key stays missing.
INSTANTIATE_TEST_SUITE_P(
    GameEnd, StoredScores,
    ::testing::Values(StoredScoreCase{"FirstBest", std::nullopt, {true, true}, 4, 4, true},
                      StoredScoreCase{"BeatsTheBest", 3, {true, true}, 4, 4, true},
                      StoredScoreCase{"EqualsTheBest", 4, {true, true}, 4, 4, false},
                      StoredScoreCase{"BelowTheBest", 10, {true, true}, 4, 10, false},
                      StoredScoreCase{
                          "NegativeWithoutBest", std::nullopt, {false}, -1, std::nullopt, false},
                      StoredScoreCase{"NegativeUnderZeroBest", 0, {false}, -1, 0, false}),
    [](const ::testing::TestParamInfo<StoredScoreCase>& info) {
      return std::string(info.param.name);
    });

// The interstitial's one-in-three draw comes from the game's generator, and only when an
// interstitial is ready. Looked at from a script that runs after the game's in the frame
// that ends it, the generator shows exactly which draws that frame made.
struct DrawCase {
  const char* name;
  harness::HarnessOptions options;
  // Whether the interstitial is ready when the minute is spent; the test asserts it before the
  // deciding frame, so a case cannot pass for the wrong reason.
  bool loaded;
};

class InterstitialDraw : public GameEnd, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(InterstitialDraw, IsMadeOnlyWhenAnInterstitialIsLoaded) {
  const DrawCase& c = GetParam();
  Start(c.options);
  SpendTheMinute();
  ASSERT_EQ(run->Engine().GetAds().IsLoaded(Main().GetInterstitial()), c.loaded);

  // A copy of the generator as it stands before the last frame. Drawing from it foretells the
  // game's draw without disturbing the game's own generator.
  host::Random expected = Main().GetRandom();
  std::optional<host::Random> after;
  const game::Main* main = &Main();
  run->Host().GetWorld().CreateObject("Probe").AddScript(
      std::make_unique<FrameProbe>([&] { after = main->GetRandom(); }));
  run->ClearEvents();
  QuarterSecondFrame();
  ASSERT_EQ(run->SceneName(), "GameOver2");
  ASSERT_TRUE(after.has_value());

  // The order of the operands matters: the copy draws only when an interstitial is loaded, just as
  // the game should. Drawing first would move the copy one step ahead in the other two cases.
  const bool shown = c.loaded && expected.Next(3) == 0;
  // Both generators must now stand at the same point. One draw too many or too few in the game
  // would shift its sequence, and four wide-ranging numbers in a row would hardly agree by chance.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after->Next(1 << 30), expected.Next(1 << 30));
  const std::vector<std::string> ends = run->Events("end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(harness::JsonValue(ends[0], "interstitial"), shown ? "true" : "false");
  EXPECT_EQ(run->Engine().GetAds().IsInterstitialOpen(), shown);
}

INSTANTIATE_TEST_SUITE_P(GameEnd, InterstitialDraw,
                         ::testing::Values(DrawCase{"AdsOff", AdsOff(), false},
                                           DrawCase{"NotLoadedYet", AdsReadyAfter(1.0e6), false},
                                           DrawCase{"Loaded", AdsReadyAfter(1.0), true}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GameEnd, AShownInterstitialHoldsTheMusicAndTheSoundsUntilItIsClosed) {
  Start(AdsReadyAfter(0.0));
  // Even with no delay the ad needs frames to run before it counts as loaded, which is asserted
  // just below.
  run->RunFrames(2);
  engine::HouseAds& ads = run->Engine().GetAds();
  ASSERT_TRUE(ads.IsLoaded(Main().GetInterstitial()));
  const host::SoundSource& music = game::MusicPlayer::Instance()->Sound();
  ASSERT_TRUE(music.IsPlaying());
  // Reads the log afresh at each call, so the events must be cleared before each step. Sources
  // other than these three are left out, while an operation on "menu" would break the expected
  // lists.
  auto soundOps = [&] {
    std::vector<std::string> ops;
    for (const std::string& line : run->Events("sound")) {
      const std::string source = harness::JsonValue(line, "source");
      if (source == "music" || source == "sound" || source == "menu") {
        ops.push_back(source + "." + harness::JsonValue(line, "op"));
      }
    }
    return ops;
  };

  run->ClearEvents();
  // Shown directly and not through a game's end, which avoids the one-in-three draw and keeps the
  // game scene with its sounds in place.
  ads.ShowInterstitial(Main().GetInterstitial());
  run->RunFrames(1);
  EXPECT_EQ(soundOps(), (std::vector<std::string>{"music.pause", "sound.pause"}));
  EXPECT_FALSE(music.IsPlaying());

  run->ClearEvents();
  const host::Rect close = ads.CloseButtonRect(run->Engine().GetBackend().ScreenSize());
  // The middle of the close button: its corner plus half its width and height.
  run->Tap({close.x + close.width / 2, close.y + close.height / 2});
  EXPECT_EQ(soundOps(), (std::vector<std::string>{"music.resume", "sound.resume"}));
  EXPECT_TRUE(music.IsPlaying());
}

}  // namespace
