// Over many game ends with an interstitial ready, about one in three shows it.
#include <gtest/gtest.h>

#include <string>

#include "support/GameHarness.h"
#include "support/GameSceneFixture.h"

namespace {

class InterstitialShare : public harness::GameSceneTest {};

TEST_F(InterstitialShare, AReadyInterstitialIsShownAtAboutOneGameEndInThree) {
  harness::HarnessOptions options;
  options.adLoadDelaySeconds = 0.0;
  Open(options);
  constexpr int GAMES = 150;
  int shown = 0, ended = 0;
  for (int game = 0; game < GAMES; ++game) {
    run->ClearEvents();
    // Quarter-second frames, the longest the engine allows, spend a minute in 241 frames.
    while (run->SceneName() == "Game") {
      run->Backend().WaitForNextFrame(4);
      run->Engine().RunFrame();
    }
    for (const std::string& end : run->Events("end")) {
      ++ended;
      if (harness::JsonValue(end, "interstitial") == "true") ++shown;
    }
    engine::HouseAds& ads = run->Engine().GetAds();
    if (ads.IsInterstitialOpen()) {
      const host::Rect close = ads.CloseButtonRect(run->Engine().GetBackend().ScreenSize());
      run->Tap({close.x + close.width / 2, close.y + close.height / 2});
    }
    run->StartScene("Game");
  }
  RecordProperty("shown", shown);
  ASSERT_EQ(ended, GAMES);
  // A third of 150 is 50, with a spread of about 6; a half or a fifth falls outside.
  EXPECT_GE(shown, 35);
  EXPECT_LE(shown, 65);
}

}  // namespace
