// The instructions open from the main menu without a long frame in a big window: the menu's
// slack between frames has made their card at the size shown, so their first frame does not,
// and shows what it showed before.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "backends/sdl/SurfaceRenderer.h"
#include "core/SceneNames.h"
#include "support/GameHarness.h"

namespace {

// Pixels of copies that the instructions' first frame made, after `menuFrames` frames of the
// main menu, each followed by the window's work ahead when `ahead` is true.
struct Opened {
  std::uint64_t copiedInFirstFrame = 0;
  std::vector<std::uint8_t> firstFrame;
};

Opened OpenInstructions(harness::GameHarness& game, int menuFrames, bool ahead) {
  game.Open(std::string(core::SceneNames::MAIN_MENU));
  for (int i = 1; i < menuFrames; ++i) {
    game.RunFrames(1);
    if (ahead) game.Engine().DrawAhead();
  }
  game.Tap(game.ScreenPointOf("Circle"));
  if (!game.RunUntilScene(std::string(core::SceneNames::INSTRUCTIONS))) {
    throw std::runtime_error("the play button did not open the instructions");
  }
  Opened opened;
  const std::uint64_t before = game.Drawing().Sprites().CopiedPixels();
  game.RunFrames(1);
  opened.copiedInFirstFrame = game.Drawing().Sprites().CopiedPixels() - before;
  opened.firstFrame = game.Drawing().ReadRgba();
  return opened;
}

TEST(InstructionsAheadTest, TheMenusSlackMakesTheInstructionsCardSoTheirFirstFrameDoesNot) {
  harness::HarnessOptions options;
  // The window that a 1080 x 1920 display gives, where the card is 894 x 1071 pixels.
  options.width = 972;
  options.height = 1728;
  options.render = true;
  harness::GameHarness ahead(options), asItComes(options);
  // Enough frames for every picture to be made ahead, one a frame, and then the card.
  constexpr int MENU_FRAMES = 60;
  const Opened withSlack = OpenInstructions(ahead, MENU_FRAMES, true);
  const Opened without = OpenInstructions(asItComes, MENU_FRAMES, false);
  constexpr std::uint64_t CARD = std::uint64_t{894} * 1071;
  EXPECT_GE(without.copiedInFirstFrame, CARD) << "the card is made in the first frame";
  EXPECT_LT(withSlack.copiedInFirstFrame, CARD / 10) << "only the small icons are left to make";
  EXPECT_FALSE(ahead.Engine().DrawAhead()) << "nothing foreseen is left over";
  EXPECT_EQ(withSlack.firstFrame, without.firstFrame);
}

}  // namespace
