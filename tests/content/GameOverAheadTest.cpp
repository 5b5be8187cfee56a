// The game-over screen opens without a long frame in a big window: in the game's last seconds
// the slack between frames has made its buttons' pictures, turned and tinted, and its icons, so
// that its first two frames make none of them, and show what they showed before.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/sdl/SurfaceRenderer.h"
#include "core/SceneNames.h"
#include "play/Main.h"
#include "support/GameHarness.h"

namespace {

struct Opened {
  std::uint64_t copied = 0;  ///< Pixels of copies the screen's first two frames made.
  std::uint64_t tinted = 0;  ///< Pixels of tinted pictures they made.
  std::vector<std::uint8_t> secondFrame;
};

// Plays a game that nobody taps to its end in quarter-second frames, each followed by the
// window's work ahead when `ahead` is true, and opens the game-over screen.
Opened PlayToTheEnd(harness::GameHarness& game, bool ahead) {
  game.StartLikeMainMenu(std::string(core::SceneNames::GAME));
  const std::string over(core::SceneNames::GAME_OVER);
  for (int frame = 0; game.SceneName() != over; ++frame) {
    if (frame > 300) throw std::runtime_error("the game did not end");
    game.Backend().WaitForNextFrame(4);
    game.Engine().RunFrame();
    // A window's slack does what it can; a few calls are room enough for a share each.
    for (int share = 0; ahead && share < 8 && game.Engine().DrawAhead(); ++share) {
    }
  }
  const backends::SpriteCache& cache = game.Drawing().Sprites();
  const std::uint64_t copied = cache.CopiedPixels(), tinted = cache.TintedPixels();
  game.RunFrames(2);
  return {cache.CopiedPixels() - copied, cache.TintedPixels() - tinted, game.Drawing().ReadRgba()};
}

TEST(GameOverAheadTest, TheGamesLastSecondsMakeTheGameOverPicturesSoItsFirstFramesDoNot) {
  harness::HarnessOptions options;
  // The window a 1080 x 1920 display gives: the two buttons are 389 and 321 pixels across.
  options.width = 972;
  options.height = 1728;
  options.render = true;
  options.adsOn = false;
  harness::GameHarness ahead(options), asItComes(options);
  const Opened withSlack = PlayToTheEnd(ahead, true);
  const Opened without = PlayToTheEnd(asItComes, false);
  constexpr std::uint64_t BUTTONS = std::uint64_t{300} * 300;
  EXPECT_GE(without.copied, BUTTONS) << "the buttons are made as the screen opens";
  EXPECT_GE(without.tinted, BUTTONS) << "and tinted to turn in its second frame";
  EXPECT_LT(withSlack.copied, BUTTONS / 10) << "the game's last seconds made them";
  EXPECT_LT(withSlack.tinted, BUTTONS / 10);
  EXPECT_EQ(withSlack.secondFrame, without.secondFrame);
}

}  // namespace
